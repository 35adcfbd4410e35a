#pragma once

#include <QSqlQuery>
#include <QString>

class ReplyWriter;

// Writes stored rows as the reply records the client reads, one element per reply key. Each
// select list below names the columns its writer reads.
class RecordXml
{
public:
    static const QString groupColumns;
    static const QString userColumns;
    static const QString companyColumns;
    static const QString employeeColumns;
    static const QString productColumns;
    static const QString callbackColumns;

    static void writeGroup(ReplyWriter &writer, const QSqlQuery &row);
    // The user's elements, never a password.
    static void writeUser(ReplyWriter &writer, const QSqlQuery &row);
    static void writeCompany(ReplyWriter &writer, const QSqlQuery &row);
    static void writeEmployee(ReplyWriter &writer, const QSqlQuery &row);
    static void writeProduct(ReplyWriter &writer, const QSqlQuery &row);
    // A callback, with USER_ID naming the user who recorded its outcome (0 while none has).
    static void writeCallback(ReplyWriter &writer, const QSqlQuery &row);
};
