#pragma once

#include <QMetaType>
#include <QString>

// One entry of the home list: what it shows, the message it sends when tapped, and the
// name of its icon.
struct HomeAction
{
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    QString label;
    QString message;
    QString icon;

    bool operator==(const HomeAction &) const = default;
};

Q_DECLARE_METATYPE(HomeAction)
