#pragma once

#include <QObject>

class QWidget;

// Keeps the on-screen keyboard away from one control (a pick box, a read-only field).
// The control stops taking input-method text; plain key presses still arrive.
class SoftKeyboard : public QObject
{
    Q_OBJECT

public:
    // Suppresses (or allows again) the on-screen keyboard for `control`.
    static void setSuppressed(QWidget *control, bool suppressed = true);
    static bool isSuppressed(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SoftKeyboard(QWidget *control);
};
