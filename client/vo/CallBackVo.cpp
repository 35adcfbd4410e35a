/*
 * Fills callback records from a reply, copies them and carries out their notifying setters. On a
 * decoded reply fromReply stores numbers and flags at once but leaves texts and date-times pending
 * in m_deferred, where the getters pick them up on first read. The setters of those fields
 * therefore call their own getter before they compare and assign. copyFrom reads through getters
 * and writes through setters, so pending fields in the source need no special care.
 */
#include "vo/CallBackVo.h"

#include "vo/ReplyFieldReader.h"
#include "vo/VoField.h"

#include <type_traits>

namespace {
// On a decoded reply a text or date-time is only located now and made when first read.
template <qsizetype N, class T>
void defer(ReplyFieldReader &in, const char16_t (&key)[N], DeferredReplyFields &deferred, int field, T &value)
{
    // An absent key gives a negative leaf, so the field never becomes pending and its value stays
    // null. Without a document there is nothing to come back to later, so the value is made at
    // once.
    if (in.document())
        deferred.defer(field, *in.document(), in.leaf(key));
    else if constexpr (std::is_same_v<T, QString>)
        value = in.text(key);
    else
        value = in.dateTime(key);
}
} // namespace

// A record held by a shared_ptr must have no parent, or both would delete it.
CallBackVo::CallBackVo(QObject *parent) : QObject(parent) { }

std::shared_ptr<CallBackVo> CallBackVo::fromReply(const ReplyValue &element)
{
    auto vo = std::make_shared<CallBackVo>();
    ReplyFieldReader in(element);
    // The members are written directly, without signals, as nobody can be connected to a record
    // just made.
    vo->m_callBackID = in.integer(u"CALLBACK_DETAILS_ID");
    vo->m_employee_id = in.integer(u"EMPLOYEE_ID");
    // Each deferred field needs a number of its own, or a later one would overwrite its place.
    // Seven are in use; DeferredReplyFields has room for eight.
    defer(in, u"CALL_BACK_DATE", vo->m_deferred, DueField, vo->m_callbackdate);
    vo->m_potential = in.integer(u"POTENTIAL");
    defer(in, u"ACTION", vo->m_deferred, ActionField, vo->m_action);
    defer(in, u"DETAILS", vo->m_deferred, DetailsField, vo->m_details);
    vo->m_product_id = in.integer(u"PRODUCT_ID");
    defer(in, u"COMMENTS", vo->m_deferred, CommentField, vo->m_comment);
    vo->m_assignedTo = in.integer(u"ASSIGNED_TO");
    defer(in, u"ASSIGNED_ON", vo->m_deferred, AssignedOnField, vo->m_assignedOn);
    // The caller: the user who recorded the outcome (0 while none), so a contact's history can
    // name who made each call.
    vo->m_user_id = in.integer(u"USER_ID");
    vo->m_isActive = in.activeFlag(u"IS_ACTIVE");
    vo->m_createdBy = in.integer(u"CREATED_BY");
    defer(in, u"CREATED_ON", vo->m_deferred, CreatedOnField, vo->m_createdOn);
    vo->m_modifiedBy = in.integer(u"MODIFIED_BY");
    defer(in, u"MODIFIED_ON", vo->m_deferred, ModifiedOnField, vo->m_modifiedOn);
    return vo;
}

std::shared_ptr<CallBackVo> CallBackVo::copyOf(const CallBackVo &source)
{
    auto vo = std::make_shared<CallBackVo>();
    // The copy receives finished values and has nothing pending, so it does not keep the reply's
    // bytes alive.
    vo->copyFrom(source);
    return vo;
}

void CallBackVo::copyFrom(const CallBackVo &source)
{
    // Each setter signals as soon as its own field changes, so a directly connected slot can see a
    // record that is still part old, part new.
    setCallBackID(source.callBackID());
    setUser_id(source.user_id());
    setEmployee_id(source.employee_id());
    setCallbackdate(source.callbackdate());
    setPotential(source.potential());
    setAction(source.action());
    setDetails(source.details());
    setProduct_id(source.product_id());
    setComment(source.comment());
    setAssignedTo(source.assignedTo());
    setAssignedOn(source.assignedOn());
    setIsActive(source.isActive());
    setCreatedBy(source.createdBy());
    setCreatedOn(source.createdOn());
    setModifiedBy(source.modifiedBy());
    setModifiedOn(source.modifiedOn());
    // fromReply does not fill the status, so it is null here unless setStatus has given the source
    // one.
    setStatus(source.status());
}

void CallBackVo::setCallBackID(int value)
{
    if (VoField::assign(m_callBackID, value))
        Q_EMIT callBackIDChanged();
}

void CallBackVo::setUser_id(int value)
{
    if (VoField::assign(m_user_id, value))
        Q_EMIT user_idChanged();
}

void CallBackVo::setEmployee_id(int value)
{
    if (VoField::assign(m_employee_id, value))
        Q_EMIT employee_idChanged();
}

void CallBackVo::setCallbackdate(const QDateTime &value)
{
    // Called for its side effect: it stores the pending reply value and clears the pending bit.
    // Without it the next read would replace the newly set date with the one from the reply.
    callbackdate();
    if (VoField::assign(m_callbackdate, value))
        Q_EMIT callbackdateChanged();
}

void CallBackVo::setPotential(int value)
{
    if (VoField::assign(m_potential, value))
        Q_EMIT potentialChanged();
}

void CallBackVo::setAction(const QString &value)
{
    // Makes the pending text first. If the reply held "Visit" and "Visit" is set, the two then
    // compare equal and no signal goes out; against the still null member it would look like a
    // change.
    action();
    if (VoField::assign(m_action, value))
        Q_EMIT actionChanged();
}

void CallBackVo::setDetails(const QString &value)
{
    details();
    if (VoField::assign(m_details, value))
        Q_EMIT detailsChanged();
}

void CallBackVo::setProduct_id(int value)
{
    if (VoField::assign(m_product_id, value))
        Q_EMIT product_idChanged();
}

void CallBackVo::setComment(const QString &value)
{
    comment();
    if (VoField::assign(m_comment, value))
        Q_EMIT commentChanged();
}

void CallBackVo::setAssignedTo(int value)
{
    if (VoField::assign(m_assignedTo, value))
        Q_EMIT assignedToChanged();
}

void CallBackVo::setAssignedOn(const QDateTime &value)
{
    assignedOn();
    if (VoField::assign(m_assignedOn, value))
        Q_EMIT assignedOnChanged();
}

void CallBackVo::setIsActive(bool value)
{
    if (VoField::assign(m_isActive, value))
        Q_EMIT isActiveChanged();
}

void CallBackVo::setCreatedBy(int value)
{
    if (VoField::assign(m_createdBy, value))
        Q_EMIT createdByChanged();
}

void CallBackVo::setCreatedOn(const QDateTime &value)
{
    createdOn();
    if (VoField::assign(m_createdOn, value))
        Q_EMIT createdOnChanged();
}

void CallBackVo::setModifiedBy(int value)
{
    if (VoField::assign(m_modifiedBy, value))
        Q_EMIT modifiedByChanged();
}

void CallBackVo::setModifiedOn(const QDateTime &value)
{
    // As for the other deferred fields, the reply's value has to be in place before the
    // comparison.
    modifiedOn();
    if (VoField::assign(m_modifiedOn, value))
        Q_EMIT modifiedOnChanged();
}

void CallBackVo::setStatus(const QString &value)
{
    // The status is never deferred, so there is no pending value to make first.
    if (VoField::assign(m_status, value))
        Q_EMIT statusChanged();
}
