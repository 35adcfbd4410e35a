#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One row of the callback report: an action text and how many callbacks it counts.
// A plain record; it notifies nothing.
struct ReportVo
{
    Q_GADGET
    Q_PROPERTY(QString actionType MEMBER actionType)
    Q_PROPERTY(QDateTime callbackdate MEMBER callbackdate)
    Q_PROPERTY(int noOfActionType MEMBER noOfActionType)

public:
    QString actionType;
    QDateTime callbackdate; // no operation sets it
    int noOfActionType = 0;
};

Q_DECLARE_METATYPE(ReportVo)
