#pragma once

#include <QString>
#include <QUrl>

// Hands an address to the application of the device that serves it: "tel:" to the
// dialer, "sms:" to messaging, "mailto:" to e-mail, "http(s):" to the browser.
class UrlHandOver
{
public:
    // False when the address is empty or malformed, or nothing on the device takes it.
    static bool open(const QUrl &url);
    // Reads the address tolerantly: blanks, line breaks and other characters that an
    // address may not hold as they are (a message body, say) are encoded.
    static bool open(const QString &address);

    UrlHandOver() = delete;
};
