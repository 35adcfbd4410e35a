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
        return u"Dear Customer ,\n"_qs;
    return u"Dear "_qs + contact->name() + u" ,\n"_qs;
}

// The offer of the callback's product, ending with its description; nothing without one.
QString productOffer(const CallBackVo &callback)
{
    const std::shared_ptr<ProductVo> product = RecordLookup::product(callback.product_id());
    if (!product)
        return {};
    return u"Here we bring you a - "_qs + product->product_name() + u" at a special price of "_qs
        + priceText(product->pricePerUnit()) + u". The product details are as follows-\n "_qs
        + product->description();
}
} // namespace

QString CustomerMessages::emailSignature()
{
    const Sender s = sender();
    return u"Thanks and Regards\n"_qs + s.name + u'\n' + s.company + u'|' + s.groupName + u'\n'
        + u"Phone : "_qs + s.phone + u'\n' + u"Email : "_qs + s.email + u'\n' + u"Website : "_qs + s.website
        + u'\n';
}

QString CustomerMessages::emailBody(const CallBackVo &callback)
{
    const Sender s = sender();
    return greeting(callback) + u"My name is "_qs + s.name + u" and i reperesent "_qs + s.company
        + u". We hope that you will be well and doing great at your end.\n "_qs + productOffer(callback)
        + u"You can visit our website"_qs + s.website
        + u" and check out on the wide spectrum we offer.  By ordering online, you can not only get to shop "
          u"at "
          u"your convenience but also avail a special discount."_qs;
}

QString CustomerMessages::smsText(const CallBackVo &callback)
{
    const Sender s = sender();
    return greeting(callback) + productOffer(callback) + u'\n' + s.name + u'\n' + u"Phone : "_qs + s.phone
        + u'\n' + u"Email : "_qs + s.email + u'\n' + u"Website : "_qs + s.website + u'\n';
}

void CustomerMessages::showDocumentation()
{
    QDesktopServices::openUrl(QUrl(ClientSettings::documentationUrl()));
}
