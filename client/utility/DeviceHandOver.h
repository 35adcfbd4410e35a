#pragma once

#include <QString>
#include <QUrl>

// Hands an address to the application of the device that serves it, and tells the user when
// none takes it: a tap on Call that opens nothing must not leave them waiting for a call.
class DeviceHandOver
{
public:
    // False, after an alert that says what could not be done, when nothing took the address.
    static bool open(const QUrl &url);
    // What the alert says when nothing on the device takes an address of this scheme.
    static QString refusal(const QString &scheme);
    // What the alert says when nothing took an address longer than a device's launcher takes
    // (a message with a very long text), rather than that nothing could take it.
    static QString tooLong();
    // What the alert says for a tel: or sms: address without a number (HandOverAddress found
    // nothing dialable in what was typed).
    static QString notDialable();

    DeviceHandOver() = delete;
};
