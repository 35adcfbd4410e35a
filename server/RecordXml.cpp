/*
 * Turns the row a query stands on into reply elements. Each writer splits its own select list,
 * wraps query and list in a Row and asks for columns by name; Row finds the position and its
 * getters choose the text form. The query must already be on a valid row and must have selected
 * the list's columns first and in that order, since only a position reaches it. The writers begin
 * and end no record, which is left to the caller.
 */
#include "RecordXml.h"

#include "ReplyWriter.h"
#include "WireDate.h"

#include <QVariant>

#include <optional>

namespace {

// Reads a row by the position of each column in its writer's select list: looking a column up
// by name would rebuild the row's field list for every value.
class Row
{
public:
    // Query and list are held by reference, so both must outlive the Row, and the query must stay
    // on the same row while it is read.
    Row(const QSqlQuery &query, const QStringList &columns) : m_query(query), m_columns(columns) { }

    // The writers read the columns in their select order, so the search starts past the
    // column read last and almost always ends at once.
    QVariant value(const char *column) const
    {
        const QLatin1StringView wanted(column);
        const qsizetype count = m_columns.size();
        // Looks at each position once, starting at m_next and wrapping at the end, so a column
        // asked for out of order is still found. In writeUser, phone_no at 6 leaves m_next at 7;
        // group_id at 1 is then met on the eighth comparison, after 7 to 12 and 0.
        for (qsizetype step = 0; step < count; ++step) {
            qsizetype i = m_next + step;
            if (i >= count)
                i -= count;
            if (m_columns.at(i) == wanted) {
                // Past the last column the next search starts at 0, which keeps m_next a valid
                // index.
                m_next = i + 1 < count ? i + 1 : 0;
                return m_query.value(int(i));
            }
        }
        // A name not in the list gives an invalid value: text() and date() then report none, and
        // number() gives 0.
        return m_query.value(-1);
    }

    std::optional<QString> text(const char *column) const
    {
        const QVariant v = value(column);
        if (v.isNull())
            return std::nullopt;
        return v.toString();
    }
    // NULL converts to 0, so a number's element is written even when the column holds nothing,
    // unlike a text or date.
    qint64 number(const char *column) const { return value(column).toLongLong(); }
    std::optional<QString> date(const char *column) const
    {
        const QVariant v = value(column);
        if (v.isNull())
            return std::nullopt;
        return WireDate::storageToWire(v.toString());
    }
    // Only a stored 1 counts as true; 0, NULL and other numbers come out as false.
    QString trueFalse(const char *column) const
    {
        return number(column) == 1 ? QStringLiteral("true") : QStringLiteral("false");
    }
    // The same test as trueFalse(), for the keys that are sent as a digit instead of a word.
    QString oneZero(const char *column) const
    {
        return number(column) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    }

private:
    const QSqlQuery &m_query;
    const QStringList &m_columns;
    mutable qsizetype m_next = 0;
};

// Goes on from the caller's search position. In each select list created_by comes right after
// is_active, which each writer reads just before this call, so these four columns are found at the
// first comparison.
void writeAudit(ReplyWriter &writer, const Row &row)
{
    writer.field("CREATED_BY", row.number("created_by"));
    writer.field("CREATED_ON", row.date("created_on"));
    writer.field("MODIFIED_BY", row.number("modified_by"));
    writer.field("MODIFIED_ON", row.date("modified_on"));
}

} // namespace

// The writers split these lists on a comma followed by one blank, so the gaps must stay exactly
// that; another gap would leave a name that no lookup matches. A column may be added or moved
// freely only if the query is built from the same constant.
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

void RecordXml::writeGroup(ReplyWriter &writer, const QSqlQuery &query)
{
    // Split once, on the first call, and kept for later rows. Being static, it also outlives the
    // Row that refers to it.
    static const QStringList columns = groupColumns.split(QStringLiteral(", "));
    const Row row(query, columns);
    writer.field("GROUP_ID", row.number("id"));
    writer.field("GROUP_NAME", row.text("group_name"));
    writer.field("COMPANY", row.text("company"));
    writer.field("CONTACT_NO", row.text("contact_no"));
    writer.field("GROUP_OWNER", row.text("group_owner"));
    writer.field("PRIMARY_EMAIL", row.text("primary_email"));
    writer.field("WEBSITE", row.text("website"));
    writer.field("IS_ACTIVE", row.trueFalse("is_active"));
    writeAudit(writer, row);
}

void RecordXml::writeUser(ReplyWriter &writer, const QSqlQuery &query)
{
    static const QStringList columns = userColumns.split(QStringLiteral(", "));
    const Row row(query, columns);
    writer.field("ID", row.number("id"));
    writer.field("NAME", row.text("name"));
    writer.field("USER_NAME", row.text("user_name"));
    writer.field("EMAIL", row.text("email"));
    writer.field("ROLE", row.text("role"));
    writer.field("PHONE_NO", row.text("phone_no"));
    writer.field("GROUP_ID", row.number("group_id"));
    // A user without a manager has NULL here, which is written as 0.
    writer.field("REPORTING_MANAGER_ID", row.number("reporting_manager_id"));
    writer.field("IS_ACTIVE", row.trueFalse("is_active"));
    writeAudit(writer, row);
}

void RecordXml::writeCompany(ReplyWriter &writer, const QSqlQuery &query)
{
    static const QStringList columns = companyColumns.split(QStringLiteral(", "));
    const Row row(query, columns);
    writer.field("COMPANY_ID", row.number("id"));
    writer.field("COMPANY_NAME", row.text("company_name"));
    writer.field("ADDRESS", row.text("address"));
    writer.field("WEBSITE", row.text("website"));
    writer.field("REGISTRATION_NO", row.text("registration_no"));
    writer.field("COUNTRY", row.text("country"));
    writer.field("PRIMARY_EMAIL", row.text("primary_email"));
    writer.field("PRIMARY_PHONE", row.text("primary_phone"));
    writer.field("CATEGORY", row.text("category"));
    writer.field("GROUP_ID", row.number("group_id"));
    writer.field("IS_ACTIVE", row.trueFalse("is_active"));
    writeAudit(writer, row);
}

void RecordXml::writeEmployee(ReplyWriter &writer, const QSqlQuery &query)
{
    static const QStringList columns = employeeColumns.split(QStringLiteral(", "));
    const Row row(query, columns);
    writer.field("EMPLOYEE_ID", row.number("id"));
    writer.field("NAME", row.text("name"));
    writer.field("EMAIL", row.text("email"));
    writer.field("PHONE_NO", row.text("phone_no"));
    writer.field("COMPANY_ID", row.number("company_id"));
    writer.field("POSITION", row.text("position"));
    writer.field("IS_ACTIVE", row.trueFalse("is_active"));
    writeAudit(writer, row);
    // Read after the audit columns, which left the search at 0, so it is found at position 6 on
    // the seventh comparison.
    writer.field("IS_DND_ACTIVE", row.oneZero("is_dnd_active"));
}

void RecordXml::writeProduct(ReplyWriter &writer, const QSqlQuery &query)
{
    static const QStringList columns = productColumns.split(QStringLiteral(", "));
    const Row row(query, columns);
    writer.field("PRODUCT_ID", row.number("id"));
    writer.field("PRODUCT_NAME", row.text("product_name"));
    writer.field("DESCRIPTION", row.text("description"));
    writer.field("COMMENTS", row.text("comments"));
    writer.field("GROUP_ID", row.number("group_id"));
    writer.field("IS_OPEN_FOR_SALE", row.oneZero("is_open_for_sale"));
    const QVariant price = row.value("price_per_unit");
    // A product without a price gets no element, so that it is not mistaken for a price of 0.
    // Fifteen significant digits drop binary rounding noise: a sum of 0.1 and 0.2 is written as
    // 0.3, not 0.30000000000000004.
    if (!price.isNull())
        writer.field("PRICE_PER_UNIT_KG", QString::number(price.toDouble(), 'g', 15));
    writer.field("IS_ACTIVE", row.trueFalse("is_active"));
    writeAudit(writer, row);
}

void RecordXml::writeCallback(ReplyWriter &writer, const QSqlQuery &query)
{
    static const QStringList columns = callbackColumns.split(QStringLiteral(", "));
    const Row row(query, columns);
    writer.field("CALLBACK_DETAILS_ID", row.number("id"));
    writer.field("EMPLOYEE_ID", row.number("employee_id"));
    writer.field("CALL_BACK_DATE", row.date("callback_date"));
    writer.field("POTENTIAL", row.number("potential"));
    writer.field("ACTION", row.text("action"));
    writer.field("DETAILS", row.text("details"));
    // The product, assignee and caller may each be NULL in storage and are then written as 0,
    // while a NULL assigned_on writes no element.
    writer.field("PRODUCT_ID", row.number("product_id"));
    writer.field("COMMENTS", row.text("comments"));
    writer.field("ASSIGNED_TO", row.number("assigned_to"));
    writer.field("ASSIGNED_ON", row.date("assigned_on"));
    writer.field("USER_ID", row.number("caller_id"));
    writer.field("IS_ACTIVE", row.trueFalse("is_active"));
    writeAudit(writer, row);
}
