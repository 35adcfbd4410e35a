#include "RecordXml.h"

#include "ReplyWriter.h"
#include "WireDate.h"

#include <QVariant>

#include <optional>

namespace {

std::optional<QString> text(const QSqlQuery &row, const char *column)
{
    const QVariant value = row.value(QLatin1String(column));
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

qint64 number(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toLongLong();
}

std::optional<QString> date(const QSqlQuery &row, const char *column)
{
    const auto stored = text(row, column);
    if (!stored)
        return std::nullopt;
    const auto value = WireDate::fromStorage(*stored);
    if (!value)
        return std::nullopt;
    return WireDate::toWire(*value);
}

QString trueFalse(const QSqlQuery &row, const char *column)
{
    return number(row, column) == 1 ? QStringLiteral("true") : QStringLiteral("false");
}

QString oneZero(const QSqlQuery &row, const char *column)
{
    return number(row, column) == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

void writeAudit(ReplyWriter &writer, const QSqlQuery &row)
{
    writer.field(QStringLiteral("CREATED_BY"), number(row, "created_by"));
    writer.field(QStringLiteral("CREATED_ON"), date(row, "created_on"));
    writer.field(QStringLiteral("MODIFIED_BY"), number(row, "modified_by"));
    writer.field(QStringLiteral("MODIFIED_ON"), date(row, "modified_on"));
}

} // namespace

const QString RecordXml::groupColumns
    = QStringLiteral("id, group_name, company, contact_no, group_owner, primary_email, website, is_active, "
                     "created_by, created_on, modified_by, modified_on");
const QString RecordXml::userColumns
    = QStringLiteral("id, group_id, name, user_name, email, role, phone_no, reporting_manager_id, is_active, "
                     "created_by, created_on, modified_by, modified_on");
const QString RecordXml::companyColumns = QStringLiteral(
    "id, group_id, company_name, address, website, registration_no, country, primary_email, primary_phone, "
    "category, is_active, created_by, created_on, modified_by, modified_on");
const QString RecordXml::employeeColumns
    = QStringLiteral("id, company_id, name, email, phone_no, position, is_dnd_active, is_active, "
                     "created_by, created_on, modified_by, modified_on");
const QString RecordXml::productColumns = QStringLiteral(
    "id, group_id, product_name, description, comments, is_open_for_sale, price_per_unit, is_active, "
    "created_by, created_on, modified_by, modified_on");
const QString RecordXml::callbackColumns = QStringLiteral(
    "id, employee_id, callback_date, potential, action, details, product_id, comments, assigned_to, "
    "assigned_on, caller_id, is_active, created_by, created_on, modified_by, modified_on");

void RecordXml::writeGroup(ReplyWriter &writer, const QSqlQuery &row)
{
    writer.field(QStringLiteral("GROUP_ID"), number(row, "id"));
    writer.field(QStringLiteral("GROUP_NAME"), text(row, "group_name"));
    writer.field(QStringLiteral("COMPANY"), text(row, "company"));
    writer.field(QStringLiteral("CONTACT_NO"), text(row, "contact_no"));
    writer.field(QStringLiteral("GROUP_OWNER"), text(row, "group_owner"));
    writer.field(QStringLiteral("PRIMARY_EMAIL"), text(row, "primary_email"));
    writer.field(QStringLiteral("WEBSITE"), text(row, "website"));
    writer.field(QStringLiteral("IS_ACTIVE"), trueFalse(row, "is_active"));
    writeAudit(writer, row);
}

void RecordXml::writeUser(ReplyWriter &writer, const QSqlQuery &row)
{
    writer.field(QStringLiteral("ID"), number(row, "id"));
    writer.field(QStringLiteral("NAME"), text(row, "name"));
    writer.field(QStringLiteral("USER_NAME"), text(row, "user_name"));
    writer.field(QStringLiteral("EMAIL"), text(row, "email"));
    writer.field(QStringLiteral("ROLE"), text(row, "role"));
    writer.field(QStringLiteral("PHONE_NO"), text(row, "phone_no"));
    writer.field(QStringLiteral("GROUP_ID"), number(row, "group_id"));
    writer.field(QStringLiteral("REPORTING_MANAGER_ID"), number(row, "reporting_manager_id"));
    writer.field(QStringLiteral("IS_ACTIVE"), trueFalse(row, "is_active"));
    writeAudit(writer, row);
}

void RecordXml::writeCompany(ReplyWriter &writer, const QSqlQuery &row)
{
    writer.field(QStringLiteral("COMPANY_ID"), number(row, "id"));
    writer.field(QStringLiteral("COMPANY_NAME"), text(row, "company_name"));
    writer.field(QStringLiteral("ADDRESS"), text(row, "address"));
    writer.field(QStringLiteral("WEBSITE"), text(row, "website"));
    writer.field(QStringLiteral("REGISTRATION_NO"), text(row, "registration_no"));
    writer.field(QStringLiteral("COUNTRY"), text(row, "country"));
    writer.field(QStringLiteral("PRIMARY_EMAIL"), text(row, "primary_email"));
    writer.field(QStringLiteral("PRIMARY_PHONE"), text(row, "primary_phone"));
    writer.field(QStringLiteral("CATEGORY"), text(row, "category"));
    writer.field(QStringLiteral("GROUP_ID"), number(row, "group_id"));
    writer.field(QStringLiteral("IS_ACTIVE"), trueFalse(row, "is_active"));
    writeAudit(writer, row);
}

void RecordXml::writeEmployee(ReplyWriter &writer, const QSqlQuery &row)
{
    writer.field(QStringLiteral("EMPLOYEE_ID"), number(row, "id"));
    writer.field(QStringLiteral("NAME"), text(row, "name"));
    writer.field(QStringLiteral("EMAIL"), text(row, "email"));
    writer.field(QStringLiteral("PHONE_NO"), text(row, "phone_no"));
    writer.field(QStringLiteral("COMPANY_ID"), number(row, "company_id"));
    writer.field(QStringLiteral("POSITION"), text(row, "position"));
    writer.field(QStringLiteral("IS_ACTIVE"), trueFalse(row, "is_active"));
    writeAudit(writer, row);
    writer.field(QStringLiteral("IS_DND_ACTIVE"), oneZero(row, "is_dnd_active"));
}

void RecordXml::writeProduct(ReplyWriter &writer, const QSqlQuery &row)
{
    writer.field(QStringLiteral("PRODUCT_ID"), number(row, "id"));
    writer.field(QStringLiteral("PRODUCT_NAME"), text(row, "product_name"));
    writer.field(QStringLiteral("DESCRIPTION"), text(row, "description"));
    writer.field(QStringLiteral("COMMENTS"), text(row, "comments"));
    writer.field(QStringLiteral("GROUP_ID"), number(row, "group_id"));
    writer.field(QStringLiteral("IS_OPEN_FOR_SALE"), oneZero(row, "is_open_for_sale"));
    const QVariant price = row.value(QStringLiteral("price_per_unit"));
    if (!price.isNull())
        writer.field(QStringLiteral("PRICE_PER_UNIT_KG"), QString::number(price.toDouble(), 'g', 15));
    writer.field(QStringLiteral("IS_ACTIVE"), trueFalse(row, "is_active"));
    writeAudit(writer, row);
}

void RecordXml::writeCallback(ReplyWriter &writer, const QSqlQuery &row)
{
    writer.field(QStringLiteral("CALLBACK_DETAILS_ID"), number(row, "id"));
    writer.field(QStringLiteral("EMPLOYEE_ID"), number(row, "employee_id"));
    writer.field(QStringLiteral("CALL_BACK_DATE"), date(row, "callback_date"));
    writer.field(QStringLiteral("POTENTIAL"), number(row, "potential"));
    writer.field(QStringLiteral("ACTION"), text(row, "action"));
    writer.field(QStringLiteral("DETAILS"), text(row, "details"));
    writer.field(QStringLiteral("PRODUCT_ID"), number(row, "product_id"));
    writer.field(QStringLiteral("COMMENTS"), text(row, "comments"));
    writer.field(QStringLiteral("ASSIGNED_TO"), number(row, "assigned_to"));
    writer.field(QStringLiteral("ASSIGNED_ON"), date(row, "assigned_on"));
    writer.field(QStringLiteral("USER_ID"), number(row, "caller_id"));
    writer.field(QStringLiteral("IS_ACTIVE"), trueFalse(row, "is_active"));
    writeAudit(writer, row);
}
