/*
 * Reads contact records from a reply and carries out their notifying setters. fromReply fills a
 * new record silently and completely, with no value left for later; from then on each setter
 * changes one field and signals only if VoField::assign reports a difference.
 */
#include "vo/EmployeeVo.h"

#include "vo/ReplyFieldReader.h"
#include "vo/VoField.h"

EmployeeVo::EmployeeVo(QObject *parent) : QObject(parent) { }

std::shared_ptr<EmployeeVo> EmployeeVo::fromReply(const ReplyValue &element)
{
    auto vo = std::make_shared<EmployeeVo>();
    ReplyFieldReader in(element);
    vo->m_employeeID = in.integer(u"EMPLOYEE_ID");
    vo->m_name = in.text(u"NAME");
    vo->m_email = in.text(u"EMAIL");
    vo->m_phoneNo = in.text(u"PHONE_NO");
    vo->m_company_id = in.integer(u"COMPANY_ID");
    vo->m_position = in.text(u"POSITION");
    vo->m_isActive = in.activeFlag(u"IS_ACTIVE");
    vo->m_createdBy = in.integer(u"CREATED_BY");
    vo->m_createdOn = in.dateTime(u"CREATED_ON");
    vo->m_modifiedBy = in.integer(u"MODIFIED_BY");
    vo->m_modifiedOn = in.dateTime(u"MODIFIED_ON");
    // Read by another rule than IS_ACTIVE, through unlessZero instead of activeFlag, so the two
    // calls are not interchangeable.
    vo->m_isDND_Active = in.unlessZero(u"IS_DND_ACTIVE");
    return vo;
}

void EmployeeVo::setEmployeeID(int value)
{
    // Only this record changes: callbacks refer to a contact by a number of their own, which does
    // not follow a new id.
    if (VoField::assign(m_employeeID, value))
        Q_EMIT employeeIDChanged();
}

void EmployeeVo::setName(const QString &value)
{
    if (VoField::assign(m_name, value))
        Q_EMIT nameChanged();
}

void EmployeeVo::setEmail(const QString &value)
{
    if (VoField::assign(m_email, value))
        Q_EMIT emailChanged();
}

void EmployeeVo::setPhoneNo(const QString &value)
{
    if (VoField::assign(m_phoneNo, value))
        Q_EMIT phoneNoChanged();
}

void EmployeeVo::setCompany_id(int value)
{
    // Stores the number alone; no check is made here that such a company exists.
    if (VoField::assign(m_company_id, value))
        Q_EMIT company_idChanged();
}

void EmployeeVo::setPosition(const QString &value)
{
    if (VoField::assign(m_position, value))
        Q_EMIT positionChanged();
}

void EmployeeVo::setIsActive(bool value)
{
    if (VoField::assign(m_isActive, value))
        Q_EMIT isActiveChanged();
}

void EmployeeVo::setCreatedBy(int value)
{
    if (VoField::assign(m_createdBy, value))
        Q_EMIT createdByChanged();
}

void EmployeeVo::setCreatedOn(const QDateTime &value)
{
    if (VoField::assign(m_createdOn, value))
        Q_EMIT createdOnChanged();
}

void EmployeeVo::setModifiedBy(int value)
{
    if (VoField::assign(m_modifiedBy, value))
        Q_EMIT modifiedByChanged();
}

void EmployeeVo::setModifiedOn(const QDateTime &value)
{
    if (VoField::assign(m_modifiedOn, value))
        Q_EMIT modifiedOnChanged();
}

void EmployeeVo::setIsDND_Active(bool value)
{
    // Setting true twice signals once, as the second call finds nothing to change.
    if (VoField::assign(m_isDND_Active, value))
        Q_EMIT isDND_ActiveChanged();
}
