/*
 * Answers the requests about a group's callbacks: it lists them, stores and changes them, records
 * how a call went and reports on them. A request's values come from m_fields, m_access decides
 * whether the signed-in user may touch the records they name, and only then does SQL run through
 * m_database. The open-callback lists and the contact history share one SELECT in list(), while
 * report() builds a narrower one. save() and the follow-up in feedback() share one insert.
 * Refusals are thrown as OperationError, so a method that returns has passed its checks. Changes
 * that take several statements run inside a Transaction, which must reach commit().
 */
#include "CallbackOperations.h"

#include "Database.h"
#include "GroupAccess.h"
#include "OperationError.h"
#include "RecordXml.h"
#include "ReplyWriter.h"
#include "RequestFields.h"
#include "Roles.h"
#include "Transaction.h"
#include "WireDate.h"

namespace {

// An absent value is bound as a typed null from Database, so optional columns such as details or
// status hold NULL when the request left the key out.
QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : Database::nullText();
}

// The methods below read a missing id as 0, and this turns it into NULL for the column: 7 stays 7,
// while 0 or a negative number becomes NULL. "Unassigned" is therefore stored as NULL, which is
// what callbacksToAssign() tests for.
QVariant idOrNull(qint64 id)
{
    return id > 0 ? QVariant(id) : Database::nullInteger();
}

// The condition for a callback without an outcome, counting NULL and the empty string alike. It is
// appended after other conditions joined by AND, so the outer parentheses must stay: without them
// the OR would let rows through that fail those conditions.
const QString open = QStringLiteral("(action IS NULL OR action = '')");

// Shared by the two places in feedback() that find an outcome already present, so the caller gets
// the same refusal whether the early check or the UPDATE noticed it.
OperationError alreadyRecorded()
{
    return OperationError::refusal(QStringLiteral("The outcome of this callback has already been recorded."));
}

} // namespace

// Only references are kept, so the database, the request's fields and the access object must
// outlive this one.
CallbackOperations::CallbackOperations(
    Database &database, const RequestFields &fields, const GroupAccess &access)
    : m_database(database), m_fields(fields), m_access(access)
{ }

// `where` and `order` become part of the SQL text, so they must be fixed fragments from this
// class; anything taken from the request belongs in `values`, in the order of the question marks
// in `where`.
OperationReply CallbackOperations::list(
    const QString &where, std::initializer_list<QVariant> values, const QString &order)
{
    // The group's filter is part of the statement itself, so no list can leave it out.
    QVariantList bound{m_access.session().groupId};
    // The group id is already first in the list because its question mark comes first in the
    // statement. For myCallbacks() of user 7 in group 3 the bound values are 3, 7.
    bound.append(QVariantList(values));
    QSqlQuery query
        = m_database.run(QStringLiteral("SELECT %1 FROM callbacks WHERE group_id = ? AND %2 ORDER BY %3")
                             .arg(RecordXml::callbackColumns, where, order),
            bound);
    ReplyWriter writer(QStringLiteral("CallBacks"));
    while (query.next()) {
        writer.beginRecord(QStringLiteral("CALLBACK"));
        RecordXml::writeCallback(writer, query);
        writer.endRecord();
    }
    return OperationReply::xml(writer.finish());
}

OperationReply CallbackOperations::myCallbacks()
{
    // Without ASSIGNED_TO the caller gets their own list. The id goes through the access check
    // either way, before anything is read.
    const qint64 user = m_fields.integer(QStringLiteral("ASSIGNED_TO")).value_or(m_access.session().userId);
    m_access.requireMayViewCallbacksOf(user);
    return list(QStringLiteral("assigned_to = ? AND is_active = 1 AND ") + open, {user},
        QStringLiteral("callback_date, id"));
}

OperationReply CallbackOperations::callbacksToAssign()
{
    // A missing ASSIGNED_TO counts as the caller's own id and passes; any other id is refused,
    // even for an admin.
    const qint64 me = m_access.session().userId;
    if (m_fields.integer(QStringLiteral("ASSIGNED_TO")).value_or(me) != me)
        throw OperationError::forbidden(QStringLiteral("You may only list the callbacks you assign."));
    // Admins and managers hand out the group's unassigned callbacks, and those of users who are no
    // longer active (nobody would call them otherwise); a team member hands out none, so their
    // list holds only what is already theirs.
    // The users who have left are found once for the statement: a subquery naming the
    // callback's own row ran again for every callback of the group, and the sign-in of an
    // admin of a group of 500,000 callbacks waited 15 s for this list on SQLite.
    if (m_access.isAdmin() || m_access.isManager())
        return list(
            QStringLiteral("is_active = 1 AND (assigned_to IS NULL OR assigned_to = ? OR assigned_to IN "
                           "(SELECT id FROM users WHERE group_id = ? AND is_active = 0)) AND ")
                + open,
            {me, m_access.session().groupId}, QStringLiteral("callback_date, id"));
    return list(QStringLiteral("is_active = 1 AND assigned_to = ? AND ") + open, {me},
        QStringLiteral("callback_date, id"));
}

OperationReply CallbackOperations::employeeHistory()
{
    // The history has no filter on is_active or on the outcome, so it also holds deactivated and
    // finished callbacks, newest first. The id settles the order of callbacks due at the same
    // moment.
    const qint64 employee = m_fields.requiredInteger(QStringLiteral("EMPLOYEE_ID"));
    m_access.requireEmployee(employee);
    return list(QStringLiteral("employee_id = ?"), {employee}, QStringLiteral("callback_date DESC, id DESC"));
}

OperationReply CallbackOperations::report()
{
    const auto user = m_fields.integer(QStringLiteral("USER_ID"));
    const auto manager = m_fields.integer(QStringLiteral("RO_MANAGER"));
    const auto start = m_fields.date(QStringLiteral("START_DATE"));
    auto end = m_fields.date(QStringLiteral("END_DATE"));
    // Equal means both keys were sent or neither was; exactly one must choose whose callbacks are
    // counted.
    if (user.has_value() == manager.has_value())
        throw OperationError::badRequest(QStringLiteral("Send either USER_ID or RO_MANAGER."));

    QString where = QStringLiteral("c.is_active = 1");
    // Values are appended in step with the conditions added to `where`, after the group id that
    // the statement's first question mark takes. A new condition must add its text and its value
    // at the same point, or later values shift onto the wrong question marks.
    QVariantList values{m_access.session().groupId};
    if (user) {
        m_access.requireMayViewCallbacksOf(*user);
        where += QStringLiteral(" AND c.assigned_to = ?");
        values.append(*user);
    } else {
        // The manager must first pass requireUser; after that an admin may report on any such
        // manager, anyone else only with their own id as RO_MANAGER.
        m_access.requireUser(*manager);
        if (!m_access.isAdmin() && *manager != m_access.session().userId)
            throw OperationError::forbidden(QStringLiteral("You may only report on your own team."));
        where += QStringLiteral(" AND c.assigned_to IN (SELECT id FROM users WHERE group_id = ? AND "
                                "reporting_manager_id = ?)");
        // The subquery has its own group filter, so the group id is bound a second time here. For
        // group 3 and manager 7 the values so far are 3, 3, 7.
        values << m_access.session().groupId << *manager;
    }
    if (start) {
        where += QStringLiteral(" AND c.callback_date >= ?");
        values.append(WireDate::toStorage(*start));
    }
    // The limit is inclusive. An end of 5 March 00:00 becomes 5 March 23:59:59, whereas 5 March
    // 14:30 is used as it stands.
    if (end) {
        // An end given as a bare day (midnight) includes that whole day.
        if (end->time() == QTime(0, 0))
            end = end->addDays(1).addSecs(-1);
        where += QStringLiteral(" AND c.callback_date <= ?");
        values.append(WireDate::toStorage(*end));
    }
    // A report is counted, not read: each callback carries only what the counting and a caller
    // looking for it need, so a reply of 100,000 callbacks stays a few megabytes.
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT c.id, c.callback_date, c.action, c.assigned_to FROM callbacks c "
                       "WHERE c.group_id = ? AND %1 ORDER BY c.callback_date, c.id")
            .arg(where),
        values);
    ReplyWriter writer(QStringLiteral("CallBacks"));
    while (rows.next()) {
        writer.beginRecord(QStringLiteral("CALLBACK"));
        // Columns are read by position, so these indexes must follow the order of the SELECT
        // above.
        writer.field(QStringLiteral("CALLBACK_DETAILS_ID"), rows.value(0).toLongLong());
        writer.field(QStringLiteral("CALL_BACK_DATE"), WireDate::storageToWire(rows.value(1).toString()));
        // NULL and the empty string both arrive here as an empty text and are written as no value,
        // matching what `open` treats as undecided.
        const QString action = rows.value(2).toString();
        writer.field(
            QStringLiteral("ACTION"), action.isEmpty() ? std::nullopt : std::optional<QString>(action));
        // Both kinds of report filter on assigned_to, so a row without an assignee never gets this
        // far.
        writer.field(QStringLiteral("ASSIGNED_TO"), rows.value(3).toLongLong());
        writer.endRecord();
    }
    return OperationReply::xml(writer.finish());
}

std::optional<QDateTime> CallbackOperations::dueDate() const
{
    // The order matters: value[0] to value[5] are filled from it and passed to fromParts by
    // position.
    static const QStringList parts{QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DATE"),
        QStringLiteral("HOUR"), QStringLiteral("MINUTE"), QStringLiteral("SECOND")};
    bool anyPart = false;
    for (const QString &key : parts)
        anyPart = anyPart || m_fields.trimmed(key).has_value();
    // One filled split key is enough to leave CALL_BACK_DATE unread; all six are then required, so
    // a time on the hour still has to send its minute and second as 0.
    if (anyPart) {
        int value[6];
        for (int i = 0; i < 6; ++i)
            value[i] = int(m_fields.requiredInteger(parts[i]));
        const auto due = WireDate::fromParts(value[0], value[1], value[2], value[3], value[4], value[5]);
        if (!due)
            throw OperationError::badRequest(QStringLiteral("The split callback date names no real moment."));
        return due;
    }
    return m_fields.date(QStringLiteral("CALL_BACK_DATE"));
}

// A missing outcome gives nullopt, which each caller judges for itself: feedback() insists on one,
// update() leaves the stored outcome alone, and an insert stores NULL. A text outside
// Roles::actions() is refused.
std::optional<QString> CallbackOperations::action(const QString &key) const
{
    const auto value = m_fields.trimmed(key);
    if (!value)
        return std::nullopt;
    if (!Roles::actions().contains(*value))
        throw OperationError::refusal(QStringLiteral("Please choose one of the listed outcomes."));
    return value;
}

// An id of 0 stands for a key that was not sent. That is refused for the contact but allowed for
// the product. Callers dereference `due` after this call, relying on the refusal of an empty one.
void CallbackOperations::requireCallTargets(
    qint64 employee, qint64 product, const std::optional<QDateTime> &due) const
{
    if (employee == 0)
        throw OperationError::refusal(QStringLiteral("Please choose the contact to call."));
    m_access.requireEmployee(employee);
    if (product != 0)
        m_access.requireProduct(product);
    if (!due)
        throw OperationError::refusal(QStringLiteral("Please give the callback a date and time."));
}

// Everything is read and checked before the INSERT, so a refusal here writes no row. feedback()
// calls this inside its own transaction, so it must not commit anything itself.
void CallbackOperations::insertFromFields()
{
    const qint64 employee = m_fields.integer(QStringLiteral("EMPLOYEE_ID")).value_or(0);
    const qint64 product = m_fields.integer(QStringLiteral("PRODUCT_ID")).value_or(0);
    const qint64 assignee = m_fields.integer(QStringLiteral("ASSIGNED_TO")).value_or(0);
    const auto due = dueDate();
    const auto assignedOn = m_fields.date(QStringLiteral("ASSIGNED_ON"));
    const auto createdOn = m_fields.date(QStringLiteral("CREATED_ON"));
    const auto modifiedOn = m_fields.date(QStringLiteral("MODIFIED_ON"));
    const qint64 potential = m_fields.integer(QStringLiteral("POTENTIAL")).value_or(0);
    const auto outcome = action(QStringLiteral("ACTION"));
    const bool active = m_fields.truth(QStringLiteral("IS_ACTIVE")).value_or(true);
    requireCallTargets(employee, product, due);
    if (assignee != 0)
        m_access.requireMayAssignTo(assignee);

    // Taken once, so the dates the request leaves out all get the same moment.
    const QDateTime now = WireDate::now();
    const qint64 me = m_access.session().userId;
    m_database.insert(
        QStringLiteral(
            "INSERT INTO callbacks (group_id, employee_id, product_id, callback_date, potential, action, "
            "details, comments, assigned_to, assigned_on, is_active, created_by, created_on, "
            "modified_by, modified_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        {m_access.session().groupId, employee, idOrNull(product), WireDate::toStorage(*due), potential,
            textOrNull(outcome), textOrNull(m_fields.text(QStringLiteral("DETAILS"))),
            textOrNull(m_fields.text(QStringLiteral("COMMENTS"))), idOrNull(assignee),
            assignee != 0 ? QVariant(WireDate::toStorage(assignedOn.value_or(now))) : Database::nullText(),
            active ? 1 : 0, me, WireDate::toStorage(createdOn.value_or(now)), me,
            WireDate::toStorage(modifiedOn.value_or(now))});
}

OperationReply CallbackOperations::save()
{
    insertFromFields();
    return OperationReply::text(QStringLiteral("Saved sucessfully"));
}

OperationReply CallbackOperations::update()
{
    // The stored callback is loaded first, because the right to change it depends on that record
    // and not on what the request says about it.
    const qint64 id = m_fields.requiredInteger(QStringLiteral("CALLBACK_DETAILS_ID"));
    const GroupAccess::Callback before = m_access.requireCallback(id);
    m_access.requireMayChange(before);
    const qint64 employee = m_fields.integer(QStringLiteral("EMPLOYEE_ID")).value_or(0);
    const qint64 product = m_fields.integer(QStringLiteral("PRODUCT_ID")).value_or(0);
    const qint64 assignee = m_fields.integer(QStringLiteral("ASSIGNED_TO")).value_or(0);
    const auto due = dueDate();
    const auto assignedOn = m_fields.date(QStringLiteral("ASSIGNED_ON"));
    const auto modifiedOn = m_fields.date(QStringLiteral("MODIFIED_ON"));
    // Kept optional, unlike in insertFromFields(), because a missing potential must leave the
    // stored one as it is, while a sent 0 overwrites it.
    const auto potential = m_fields.integer(QStringLiteral("POTENTIAL"));
    const auto outcome = action(QStringLiteral("ACTION"));
    const bool active = m_fields.truth(QStringLiteral("IS_ACTIVE")).value_or(true);
    requireCallTargets(employee, product, due);
    // Only a change of assignee needs the right to assign. With a callback held by user 7, sending
    // 7 back passes without this check, sending 9 goes through it, and sending none clears the
    // assignee.
    if (assignee != 0 && assignee != before.assignedTo)
        m_access.requireMayAssignTo(assignee);

    const QDateTime now = WireDate::now();
    // Up to four statements follow, and they must take effect together. The first replaces its
    // columns as a whole: a missing DETAILS or STATUS becomes NULL, and a missing IS_ACTIVE means
    // active.
    Transaction transaction(m_database);
    m_database.run(
        QStringLiteral(
            "UPDATE callbacks SET employee_id = ?, product_id = ?, callback_date = ?, details = ?, "
            "assigned_to = ?, assigned_on = ?, status = ?, is_active = ?, modified_by = ?, "
            "modified_on = ? WHERE id = ? AND group_id = ?"),
        {employee, idOrNull(product), WireDate::toStorage(*due),
            textOrNull(m_fields.text(QStringLiteral("DETAILS"))), idOrNull(assignee),
            assignee != 0 ? QVariant(WireDate::toStorage(assignedOn.value_or(now))) : Database::nullText(),
            textOrNull(m_fields.text(QStringLiteral("STATUS"))), active ? 1 : 0, m_access.session().userId,
            WireDate::toStorage(modifiedOn.value_or(now)), id, m_access.session().groupId});
    // The outcome of a call (action, potential, comment) changes only with a request that states
    // an outcome. The assign form sends its copy of an open callback, potential 0 and no comment
    // included; if the call was answered meanwhile, that copy must not wipe the answer out.
    if (outcome) {
        const qint64 group = m_access.session().groupId;
        m_database.run(QStringLiteral("UPDATE callbacks SET action = ? WHERE id = ? AND group_id = ?"),
            {*outcome, id, group});
        // Potential and comments are written separately, each only if sent. A request with an
        // outcome alone therefore keeps both as stored.
        if (potential)
            m_database.run(QStringLiteral("UPDATE callbacks SET potential = ? WHERE id = ? AND group_id = ?"),
                {*potential, id, group});
        if (const auto comments = m_fields.text(QStringLiteral("COMMENTS")))
            m_database.run(QStringLiteral("UPDATE callbacks SET comments = ? WHERE id = ? AND group_id = ?"),
                {*comments, id, group});
    }
    transaction.commit();
    return OperationReply::text(QStringLiteral("Updated sucessfully"));
}

OperationReply CallbackOperations::feedback()
{
    // The FEEDBACK_ keys describe the call that was made and the plain keys the follow-up, so one
    // request can carry both without their values mixing.
    const qint64 id = m_fields.requiredInteger(QStringLiteral("FEEDBACK_ID"));
    const GroupAccess::Callback callback = m_access.requireCallback(id);
    m_access.requireMayChange(callback);
    const auto outcome = action(QStringLiteral("FEEDBACK_ACTION"));
    const qint64 potential = m_fields.integer(QStringLiteral("FEEDBACK_POTENTIAL")).value_or(0);
    const auto modifiedOn = m_fields.date(QStringLiteral("FEEDBACK_MODIFIED_ON"));
    if (!outcome)
        throw OperationError::refusal(QStringLiteral("Please choose the outcome of the call."));
    // Refuses the usual repeat before any write; the condition in the UPDATE below is what decides
    // between two requests that both get past this point.
    if (callback.action)
        throw alreadyRecorded();

    Transaction transaction(m_database);
    // Only a callback still without an outcome takes one: another instance may have recorded it
    // since the check above, and must not get a second outcome and follow-up on top.
    const int recorded
        = m_database
              .run(QStringLiteral(
                       "UPDATE callbacks SET action = ?, comments = ?, potential = ?, caller_id = ?, "
                       "modified_by = ?, modified_on = ? WHERE id = ? AND group_id = ? AND ")
                      + open,
                  {*outcome, textOrNull(m_fields.text(QStringLiteral("FEEDBACK_COMMENTS"))), potential,
                      m_access.session().userId, m_access.session().userId,
                      WireDate::toStorage(modifiedOn.value_or(WireDate::now())), id,
                      m_access.session().groupId})
              .numRowsAffected();
    // If two requests both saw the callback open, the first UPDATE changes one row; the second no
    // longer matches `open`, changes none and stops here, before a follow-up is inserted.
    if (recorded != 1)
        throw alreadyRecorded();
    // Only the outcomes that ask for another call create one; other requests carry no follow-up.
    if (Roles::asksForFollowUp(*outcome))
        insertFromFields();
    // Reached only after the follow-up, if one is due, has passed its checks and been inserted. A
    // refused follow-up leaves by exception before this commit, so the outcome is not committed
    // without it.
    transaction.commit();
    return OperationReply::text(QStringLiteral("Updated sucessfully"));
}
