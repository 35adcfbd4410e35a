#pragma once

#include <QObject>

// Swallows the device's back key (press and release) for the whole application, so it
// never pops a view or leaves the program. Install it once on the application:
//   qApp->installEventFilter(new BackKeyFilter(qApp));
class BackKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit BackKeyFilter(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
