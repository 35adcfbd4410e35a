#pragma once

#include <QByteArray>
#include <QObject>

// Start-up timing: watches the application's events and, at the first paint of a widget
// whose class inherits `className`, prints "first paint" on standard output and quits the
// application. Started by `velquor --quit-after-first-paint` (and by the start-up benchmark
// for its reference window), so the time from process start to a screen a user sees can be
// measured from outside without touching the screens.
class FirstPaintProbe : public QObject
{
    Q_OBJECT

public:
    explicit FirstPaintProbe(QByteArray className, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QByteArray m_className;
    bool m_seen = false;
};
