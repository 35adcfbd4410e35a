#pragma once

#include <QString>

class CallBackVo;

// The texts sent to a callback's contact and the documentation page.
//
// Composed from the callback's contact and product (looked up by identifier), the signed-in
// user and the group details. A value that is none (a missing user, group key, description
// or price) is written as nothing; a price is written in its shortest decimal form (12.5, 100).
class CustomerMessages
{
public:
    // Six lines, each ended by a line feed: greeting, user name, company|group, phone,
    // e-mail and web site.
    static QString emailSignature();
    // The e-mail body for a callback's contact; it ends without a line feed.
    static QString emailBody(const CallBackVo &callback);
    // The SMS text for a callback's contact; it ends with a line feed.
    static QString smsText(const CallBackVo &callback);
    // Hands the documentation page (the documentation/url setting) to the device.
    static void showDocumentation();

    CustomerMessages() = delete;
};
