#include "utility/DeviceHandOver.h"

#include "toolkit/UrlHandOver.h"
#include "util/MobileAlert.h"

#include <QCoreApplication>

bool DeviceHandOver::open(const QUrl &url)
{
    // A phone number with nothing to dial in it: no number at all is better than a wrong one.
    if ((url.scheme() == u"tel" || url.scheme() == u"sms") && url.path().isEmpty()) {
        MobileAlert::openAlertBox(notDialable());
        return false;
    }
    if (UrlHandOver::open(url))
        return true;
    MobileAlert::openAlertBox(refusal(url.scheme()));
    return false;
}

QString DeviceHandOver::refusal(const QString &scheme)
{
    if (scheme == u"tel")
        return QCoreApplication::translate(
            "DeviceHandOver", "No phone application on this device can make the call.");
    if (scheme == u"sms")
        return QCoreApplication::translate(
            "DeviceHandOver", "No messaging application on this device can send the SMS.");
    if (scheme == u"mailto")
        return QCoreApplication::translate(
            "DeviceHandOver", "No e-mail application on this device can send the e-mail.");
    return QCoreApplication::translate("DeviceHandOver", "No application on this device can open the page.");
}

QString DeviceHandOver::notDialable()
{
    return QCoreApplication::translate("DeviceHandOver", "This phone number cannot be dialled.");
}
