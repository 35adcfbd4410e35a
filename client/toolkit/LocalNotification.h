#pragma once

#include <QString>
#include <QVariant>

// What one local notification says and how it alerts. The manager sends it to the
// desktop's notification service; `data` stays with the manager and comes back when
// the user opens the notification, so it may be anything a QVariant holds (a
// std::shared_ptr keeps a record alive until then).
struct LocalNotification
{
    // How a notification alerts while another one under the same code is still shown.
    enum AlertPolicy { AlertEachTime, AlertFirstOnly };

    // The freedesktop icon of a notification that asks for attention.
    static inline const QString ALERT_ICON = QStringLiteral("dialog-warning");

    QString title;
    QString body; // plain text, whatever the service makes of markup
    QString tickerText; // short text for status lines; sent as the "x-ticker-text" hint
    QString actionLabel = QStringLiteral("Open");
    bool hasAction = true;
    // The defaults are those of a reminder, the one kind the program raises.
    QString iconKind = ALERT_ICON; // a freedesktop icon name or a file
    AlertPolicy alertPolicy = AlertFirstOnly;
    bool playSound = true;
    bool vibrate = true;
    bool ongoing = false; // stays until the program removes it
    bool repeatAlertUntilAcknowledged = false; // shown as critical: stays until the user acts
    bool cancelOnSelect = true; // leaves the list once opened
    int numberAnnotation = 0; // a count to show on the notification; 0: none
    // Under one code, a notification with the tag of one still shown takes that one's place
    // in the list instead of standing beside it; without a tag each one is new.
    QString tag;
    QVariant data;
};
