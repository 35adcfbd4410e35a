#pragma once

#include "toolkit/Callout.h"

class QLabel;

// A message bubble next to a control (a warning by a field). It closes as soon as it
// loses the focus.
class VelquorCallout : public Callout
{
    Q_OBJECT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    explicit VelquorCallout(QWidget *parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString &message);

    // The text area; callers may restyle it (a red warning, say).
    QLabel *displayArea() const { return m_displayArea; }

    // The width the message wraps at, where the window has room for it; in a narrower window
    // (a phone) the bubble is as wide as the window and the message takes more lines.
    int textWidth() const { return m_textWidth; }
    void setTextWidth(int width);

protected:
    void place() override;

Q_SIGNALS:
    void messageChanged(const QString &message);

private:
    QString m_message;
    QLabel *m_displayArea;
    int m_textWidth = 240;
};
