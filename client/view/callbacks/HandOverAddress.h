#pragma once

#include <QString>
#include <QUrl>

// The sms:, tel: and mailto: addresses a callback hands to the device. Texts are
// percent-encoded but for the unreserved characters (an address's "@" stays), so line breaks,
// "&", "?" and text in any script reach the other program whole.
//
// A phone number is free text as the user typed it ("+47 22 33 44 55", "(030) 123-4567
// ext. 12"), and is stored and shown so; what the dialer and messaging get is its dialable
// form, which strict readers of tel: and sms: addresses accept: digits (of any script, as
// 0-9), a leading "+", "*" and "#", and the visual separators - . ( ); blanks and "/" are
// dropped, and an extension ("ext. 12", "x12", "extension 12", ";ext=12") is written
// ";ext=12". A number holding anything else (letters, say) or no digit at all has no
// dialable form: its address is the bare scheme ("tel:"), which DeviceHandOver refuses with
// an alert instead of handing a wrong number over.
class HandOverAddress
{
public:
    // "sms:NUMBER", with "?body=TEXT" when a text is given. An extension is left out: a text
    // goes to the number, an extension is only reached by a call.
    static QUrl sms(const QString &phoneNo, const QString &body = {});
    // "tel:NUMBER", with ";ext=DIGITS" for an extension.
    static QUrl tel(const QString &phoneNo);
    // The dialable form of a typed number, as it goes into a tel: address (a "#" not yet
    // encoded); a null text when it has none.
    static QString dialable(const QString &phoneNo, bool withExtension = true);
    // "mailto:ADDRESS" (without the blanks around it), with "?subject=...&body=..." when a
    // subject or a body is given. The subject is one header line: its line breaks (in a
    // company or product name written by another program, say) become blanks, so a mail
    // program that writes it as it comes starts no header of another's making.
    static QUrl mailto(const QString &address, const QString &subject = {}, const QString &body = {});

    HandOverAddress() = delete;

private:
    static QString oneLine(const QString &text);
};
