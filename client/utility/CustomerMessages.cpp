/*
 * Builds e-mail and SMS texts by joining translated fragments with values read from the model anew
 * on each call. The bodies share one greeting and one product offer, found through the callback's
 * identifiers; a failed lookup gives a general greeting or no offer, and the rest of the text is
 * still built. The texts go back to the caller as plain strings, while the documentation page is
 * handed straight to the device.
 */
#include "utility/CustomerMessages.h"

#include "model/VelquorModel.h"
#include "services/ClientSettings.h"
#include "utility/DeviceHandOver.h"
#include "utility/RecordLookup.h"

#include <QCoreApplication>
#include <QLocale>
#include <QUrl>

#include <cmath>

namespace {
// What the texts need of the signed-in user and the group; none reads as nothing.
struct Sender
{
    QString name;
    QString phone;
    QString email;
    QString company;
    QString groupName;
    QString website;
};

// Copies the values out, so the text is built from one reading of the model. With nobody signed
// in, the name, phone and e-mail stay empty but the group's values are still read.
Sender sender()
{
    const VelquorModel *model = VelquorModel::getInstance();
    Sender s;
    if (const std::shared_ptr<UserVO> &user = model->logedInUserInfo()) {
        s.name = user->name();
        s.phone = user->phone_no();
        s.email = user->email();
    }
    const ReplyValue &group = model->groupDetails();
    s.company = group[u"COMPANY"].text();
    s.groupName = group[u"GROUP_NAME"].text();
    s.website = group[u"WEBSITE"].text();
    return s;
}

QString priceText(double price)
{
    if (std::isnan(price))
        return {};
    // The 'f' format keeps a large price out of exponent notation: 2500000 gives "2500000".
    return QString::number(price, 'f', QLocale::FloatingPointShortest);
}

// "Dear <contact> ," or "Dear Customer ,", then a line feed.
QString greeting(const CallBackVo &callback)
{
    const std::shared_ptr<EmployeeVo> contact = RecordLookup::contact(callback.employee_id());
    if (!contact)
        return QCoreApplication::translate("CustomerMessages", "Dear Customer ,\n");
    return QCoreApplication::translate("CustomerMessages", "Dear ") + contact->name()
        + QCoreApplication::translate("CustomerMessages", " ,\n");
}

// The offer of the callback's product, ending with its description; nothing without one.
QString productOffer(const CallBackVo &callback)
{
    const std::shared_ptr<ProductVo> product = RecordLookup::product(callback.product_id());
    if (!product)
        return {};
    return QCoreApplication::translate("CustomerMessages", "Here we bring you a - ") + product->product_name()
        + QCoreApplication::translate("CustomerMessages", " at a special price of ")
        + priceText(product->pricePerUnit())
        + QCoreApplication::translate("CustomerMessages", ". The product details are as follows-\n ")
        + product->description();
}
} // namespace

QString CustomerMessages::emailSignature()
{
    const Sender s = sender();
    // Labels and separators are written whatever the values hold, so the line count stays the
    // same: with no company and no group name the third line is just "|".
    return QCoreApplication::translate("CustomerMessages", "Thanks and Regards\n") + s.name + u'\n'
        + s.company + u'|' + s.groupName + u'\n' + QCoreApplication::translate("CustomerMessages", "Phone : ")
        + s.phone + u'\n' + QCoreApplication::translate("CustomerMessages", "Email : ") + s.email + u'\n'
        + QCoreApplication::translate("CustomerMessages", "Website : ") + s.website + u'\n';
}

QString CustomerMessages::emailBody(const CallBackVo &callback)
{
    const Sender s = sender();
    // The greeting brings its own line feed. Without a product the offer is empty, and the website
    // sentence follows the introduction directly.
    return greeting(callback) + QCoreApplication::translate("CustomerMessages", "My name is ") + s.name
        + QCoreApplication::translate("CustomerMessages", " and i reperesent ") + s.company
        + QCoreApplication::translate(
            "CustomerMessages", ". We hope that you will be well and doing great at your end.\n ")
        + productOffer(callback)
        + QCoreApplication::translate("CustomerMessages", "You can visit our website") + s.website
        + QCoreApplication::translate("CustomerMessages",
            " and check out on the wide spectrum we offer.  By ordering online, you can not only get to shop "
            "at "
            "your convenience but also avail a special discount.");
}

QString CustomerMessages::smsText(const CallBackVo &callback)
{
    const Sender s = sender();
    // The offer adds no line feed after the description, so one is written here; without a product
    // it leaves an empty line between greeting and name.
    return greeting(callback) + productOffer(callback) + u'\n' + s.name + u'\n'
        + QCoreApplication::translate("CustomerMessages", "Phone : ") + s.phone + u'\n'
        + QCoreApplication::translate("CustomerMessages", "Email : ") + s.email + u'\n'
        + QCoreApplication::translate("CustomerMessages", "Website : ") + s.website + u'\n';
}

void CustomerMessages::showDocumentation()
{
    // The result can be ignored: open() itself alerts the user on failure.
    DeviceHandOver::open(QUrl(ClientSettings::documentationUrl()));
}
