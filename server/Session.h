#pragma once

#include <QString>

// The signed-in user a request acts for, read afresh from storage on every request.
struct Session
{
    qint64 userId = 0;
    qint64 groupId = 0;
    qint64 reportingManagerId = 0;
    QString role;
    QString name;
};
