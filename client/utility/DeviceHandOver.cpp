#include "utility/DeviceHandOver.h"

#include "toolkit/UrlHandOver.h"
#include "util/MobileAlert.h"

#include <QCoreApplication>

namespace {
// A desktop hands the address to its launcher as one program argument, and Linux refuses an
// argument of 128 KiB or more: a message that long (a long product description, text in a
// script whose letters take nine bytes each once encoded) fails to start a mail program that
// is there all the same.
constexpr qsizetype longestLaunchedAddress = 128 * 1024 - 1;
} // namespace

bool DeviceHandOver::open(const QUrl &url)
{
    // A phone number with nothing to dial in it: no number at all is better than a wrong one.
    if ((url.scheme() == u"tel" || url.scheme() == u"sms") && url.path().isEmpty()) {
        MobileAlert::openAlertBox(notDialable());
        return false;
    }
    if (UrlHandOver::open(url))
        return true;
    MobileAlert::openAlertBox(
        url.toEncoded().size() > longestLaunchedAddress ? tooLong() : refusal(url.scheme()));
    return false;
}

QString DeviceHandOver::refusal(const QString &scheme)
{
    // QUrl gives schemes in lower case, so these exact comparisons suffice; other schemes get the
    // page text.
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

QString DeviceHandOver::tooLong()
{
    return QCoreApplication::translate(
        "DeviceHandOver", "The message is too long to hand over to another application.");
}

QString DeviceHandOver::notDialable()
{
    return QCoreApplication::translate("DeviceHandOver", "This phone number cannot be dialled.");
}
