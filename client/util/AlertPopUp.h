#pragma once

#include "toolkit/PopUp.h"

class QLabel;
class QPushButton;

// The program's one alert: a small titled window with the message and an OK button.
// Closing it (the button or the window's close control) is the only way it goes.
class AlertPopUp : public PopUp
{
    Q_OBJECT
    Q_PROPERTY(QString alertMessage READ alertMessage WRITE setAlertMessage NOTIFY alertMessageChanged)

public:
    explicit AlertPopUp(QWidget *parent = nullptr);

    QString alertMessage() const { return m_alertMessage; }
    void setAlertMessage(const QString &message);

Q_SIGNALS:
    void alertMessageChanged(const QString &message);

private:
    QString m_alertMessage;
    QLabel *m_text;
};
