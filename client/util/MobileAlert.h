#pragma once

#include <QString>

class AlertPopUp;

// Tells the user something, one message at a time: the shared alert over the active
// screen. A message that comes while the alert is open is dropped.
class MobileAlert
{
public:
    static void openAlertBox(const QString &message);

    // The one alert pop-up of the program (made on first use).
    static AlertPopUp *alertPopUp();

    MobileAlert() = delete;
};
