#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Marks the control that has the focus while the user works with a keyboard (a tablet in its
// keyboard case, a desktop): the focused widget carries the style property
// keyboardFocus="true", which the touch style sheet draws as an amber ring. A tap or a click
// gives no mark, so a finger on a button leaves no ring behind; the next key brings it back.
// Theme::apply installs one for the application.
class FocusMark : public QObject
{
    Q_OBJECT

public:
    explicit FocusMark(QObject *parent = nullptr);

    static bool isMarked(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mark(QWidget *widget);
    void unmark();

    QPointer<QWidget> m_marked;
    bool m_keyboard = false;
};
