#pragma once

#include "toolkit/Callout.h"

class QLabel;
class QPushButton;

// A yes-or-no question next to a control, 300 by 200. The caller sets the question,
// opens it, and on closed() reads isConfirmed(): the label of the button pressed in
// this opening, or none when the callout lost the focus. Only "Yes" is consent.
class VelquorConfirmationCallout : public Callout
{
    Q_OBJECT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    static inline const QString yesLabel = QStringLiteral("Yes");
    static inline const QString noLabel = QStringLiteral("No");
    // A finger's width: the smallest height a button of the callout takes.
    static constexpr int minimumButtonHeight = 44;
    static constexpr int buttonGap = 12;

    explicit VelquorConfirmationCallout(QWidget *parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString &message);

    // Opens on `control` (not modal by default) and forgets the previous answer.
    void openOn(QWidget *control, bool modal = false);

    // The pressed button's label; a null text until one is pressed in this opening.
    QString isConfirmed() const { return m_isConfirmed; }
    // Whether the answer of this opening is "Yes".
    bool isConsent() const { return m_isConfirmed == yesLabel; }

Q_SIGNALS:
    void messageChanged(const QString &message);

private:
    void answer(const QString &label);

    QString m_message;
    QString m_isConfirmed;
    QLabel *m_text;
};
