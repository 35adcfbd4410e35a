#pragma once

#include <QString>
#include <QUrl>

// The sms:, tel: and mailto: addresses a callback hands to the device. Everything but the
// unreserved characters is percent-encoded (a number's "+" and an address's "@" stay), so
// blanks, line breaks, "&", "?" and text in any script reach the other program whole.
class HandOverAddress
{
public:
    // "sms:NUMBER", with "?body=TEXT" when a text is given.
    static QUrl sms(const QString &phoneNo, const QString &body = {});
    static QUrl tel(const QString &phoneNo);
    // "mailto:ADDRESS", with "?subject=...&body=..." when a subject or a body is given. The
    // subject is one header line: its line breaks (in a company or product name written by
    // another program, say) become blanks, so a mail program that writes it as it comes
    // starts no header of another's making.
    static QUrl mailto(const QString &address, const QString &subject = {}, const QString &body = {});

    HandOverAddress() = delete;

private:
    static QString oneLine(const QString &text);
};
