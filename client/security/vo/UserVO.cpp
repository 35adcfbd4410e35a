/*
 * Builds users from decoded replies and applies later changes to them. Both factories go through
 * read, which writes the members directly, so decoding emits no signals. After that, changes go
 * through the setters, which pass the member to VoField::assign and emit only when it returns
 * true.
 */
#include "security/vo/UserVO.h"

#include "vo/ReplyFieldReader.h"
#include "vo/VoField.h"

UserVO::UserVO(QObject *parent) : QObject(parent) { }

std::shared_ptr<UserVO> UserVO::fromReply(const ReplyValue &element)
{
    // The flag asks for the creation and modification times as well.
    return read(element, true);
}

std::shared_ptr<UserVO> UserVO::fromLoginReply(const ReplyValue &element)
{
    return read(element, false);
}

// Looks up each field by its name in the reply element. No password is looked up, so it stays null
// in the result.
std::shared_ptr<UserVO> UserVO::read(const ReplyValue &element, bool withAuditTimes)
{
    // The user gets no QObject parent, which leaves the shared_ptr as its only owner.
    auto vo = std::make_shared<UserVO>();
    ReplyFieldReader in(element);
    vo->m_userID = in.integer(u"ID");
    vo->m_name = in.text(u"NAME");
    vo->m_userName = in.text(u"USER_NAME");
    vo->m_email = in.text(u"EMAIL");
    vo->m_role = in.text(u"ROLE");
    vo->m_phone_no = in.text(u"PHONE_NO");
    vo->m_groupID = in.integer(u"GROUP_ID");
    vo->m_reportManger = in.integer(u"REPORTING_MANAGER_ID");
    vo->m_isActive = in.activeFlag(u"IS_ACTIVE");
    vo->m_createdBy = in.integer(u"CREATED_BY");
    // When skipped, the time keeps its default, an invalid QDateTime; the id of the creator is
    // read in both cases.
    if (withAuditTimes)
        vo->m_createdOn = in.dateTime(u"CREATED_ON");
    vo->m_modifiedBy = in.integer(u"MODIFIED_BY");
    if (withAuditTimes)
        vo->m_modifiedOn = in.dateTime(u"MODIFIED_ON");
    return vo;
}

void UserVO::setUserID(int value)
{
    // The member goes in by name and the result decides about the signal, so setting the same id
    // twice emits once. The setters below follow this pattern, each with its own signal.
    if (VoField::assign(m_userID, value))
        Q_EMIT userIDChanged();
}

void UserVO::setName(const QString &value)
{
    if (VoField::assign(m_name, value))
        Q_EMIT nameChanged();
}

void UserVO::setUserName(const QString &value)
{
    if (VoField::assign(m_userName, value))
        Q_EMIT userNameChanged();
}

void UserVO::setPassword(const QString &value)
{
    // The only place in the class that fills the password.
    if (VoField::assign(m_password, value))
        Q_EMIT passwordChanged();
}

void UserVO::setEmail(const QString &value)
{
    if (VoField::assign(m_email, value))
        Q_EMIT emailChanged();
}

void UserVO::setRole(const QString &value)
{
    // The text is taken as it comes and is not compared with the roles the model lists.
    if (VoField::assign(m_role, value))
        Q_EMIT roleChanged();
}

void UserVO::setPhone_no(const QString &value)
{
    if (VoField::assign(m_phone_no, value))
        Q_EMIT phone_noChanged();
}

void UserVO::setGroupID(int value)
{
    if (VoField::assign(m_groupID, value))
        Q_EMIT groupIDChanged();
}

void UserVO::setReportManger(int value)
{
    if (VoField::assign(m_reportManger, value))
        Q_EMIT reportMangerChanged();
}

void UserVO::setIsActive(bool value)
{
    if (VoField::assign(m_isActive, value))
        Q_EMIT isActiveChanged();
}

void UserVO::setCreatedBy(int value)
{
    if (VoField::assign(m_createdBy, value))
        Q_EMIT createdByChanged();
}

void UserVO::setCreatedOn(const QDateTime &value)
{
    if (VoField::assign(m_createdOn, value))
        Q_EMIT createdOnChanged();
}

void UserVO::setModifiedBy(int value)
{
    if (VoField::assign(m_modifiedBy, value))
        Q_EMIT modifiedByChanged();
}

void UserVO::setModifiedOn(const QDateTime &value)
{
    if (VoField::assign(m_modifiedOn, value))
        Q_EMIT modifiedOnChanged();
}
