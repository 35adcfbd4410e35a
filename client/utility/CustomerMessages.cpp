#include "utility/CustomerMessages.h"

#include "model/VelquorModel.h"
#include "services/ClientSettings.h"
#include "utility/RecordLookup.h"

#include <QDesktopServices>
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
    return QString::number(price, 'f', QLocale::FloatingPointShortest);
}

// "Dear <contact> ," or "Dear Customer ,", then a line feed.
QString greeting(const CallBackVo &callback)
{
    const std::shared_ptr<EmployeeVo> contact = RecordLookup::contact(callback.employee_id());
    if (!contact)
        return QStringLiteral("Dear Customer ,\n");
    return QStringLiteral("Dear ") + contact->name() + QStringLiteral(" ,\n");
}

// The offer of the callback's product, ending with its description; nothing without one.
QString productOffer(const CallBackVo &callback)
{
    const std::shared_ptr<ProductVo> product = RecordLookup::product(callback.product_id());
    if (!product)
        return {};
    return QStringLiteral("Here we bring you a - ") + product->product_name()
        + QStringLiteral(" at a special price of ") + priceText(product->pricePerUnit())
        + QStringLiteral(". The product details are as follows-\n ") + product->description();
}
} // namespace

QString CustomerMessages::emailSignature()
{
    const Sender s = sender();
    return QStringLiteral("Thanks and Regards\n") + s.name + u'\n' + s.company + u'|' + s.groupName + u'\n'
        + QStringLiteral("Phone : ") + s.phone + u'\n' + QStringLiteral("Email : ") + s.email + u'\n'
        + QStringLiteral("Website : ") + s.website + u'\n';
}

QString CustomerMessages::emailBody(const CallBackVo &callback)
{
    const Sender s = sender();
    return greeting(callback) + QStringLiteral("My name is ") + s.name + QStringLiteral(" and i reperesent ")
        + s.company + QStringLiteral(". We hope that you will be well and doing great at your end.\n ")
        + productOffer(callback) + QStringLiteral("You can visit our website") + s.website
        + QStringLiteral(
            " and check out on the wide spectrum we offer.  By ordering online, you can not only get to shop "
            "at "
            "your convenience but also avail a special discount.");
}

QString CustomerMessages::smsText(const CallBackVo &callback)
{
    const Sender s = sender();
    return greeting(callback) + productOffer(callback) + u'\n' + s.name + u'\n' + QStringLiteral("Phone : ")
        + s.phone + u'\n' + QStringLiteral("Email : ") + s.email + u'\n' + QStringLiteral("Website : ")
        + s.website + u'\n';
}

void CustomerMessages::showDocumentation()
{
    QDesktopServices::openUrl(QUrl(ClientSettings::documentationUrl()));
}
