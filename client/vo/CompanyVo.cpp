/*
 * Reads company records from a reply and carries out their notifying setters. fromReply makes
 * every value at once, dates included, so a finished record keeps no tie to the reply. Later
 * changes go through the setters, which hand the comparison and the store to VoField::assign and
 * signal only when it reports a change.
 */
#include "vo/CompanyVo.h"

#include "vo/ReplyFieldReader.h"
#include "vo/VoField.h"

CompanyVo::CompanyVo(QObject *parent) : QObject(parent) { }

std::shared_ptr<CompanyVo> CompanyVo::fromReply(const ReplyValue &element)
{
    auto vo = std::make_shared<CompanyVo>();
    ReplyFieldReader in(element);
    // Direct writes to the members raise no signals; the record is not yet known to anyone who
    // could listen.
    vo->m_companyID = in.integer(u"COMPANY_ID");
    vo->m_companyName = in.text(u"COMPANY_NAME");
    vo->m_company_address = in.text(u"ADDRESS");
    vo->m_website = in.text(u"WEBSITE");
    vo->m_registrationNo = in.text(u"REGISTRATION_NO");
    vo->m_country = in.text(u"COUNTRY");
    vo->m_primaryEmail = in.text(u"PRIMARY_EMAIL");
    vo->m_primaryPhone = in.text(u"PRIMARY_PHONE");
    vo->m_category = in.text(u"CATEGORY");
    vo->m_groupID = in.integer(u"GROUP_ID");
    // The flag goes through activeFlag rather than integer, so the reading of its text is decided
    // in one place for all records.
    vo->m_isActive = in.activeFlag(u"IS_ACTIVE");
    vo->m_createdBy = in.integer(u"CREATED_BY");
    vo->m_createdOn = in.dateTime(u"CREATED_ON");
    vo->m_modifiedBy = in.integer(u"MODIFIED_BY");
    vo->m_modifiedOn = in.dateTime(u"MODIFIED_ON");
    return vo;
}

void CompanyVo::setCompanyID(int value)
{
    // With 7 stored, setting 7 again is silent, while setting 8 stores it and then signals, so a
    // slot already reads the new id.
    if (VoField::assign(m_companyID, value))
        Q_EMIT companyIDChanged();
}

void CompanyVo::setCompanyName(const QString &value)
{
    // Qt's == calls a null and an empty QString equal, though these records tell them apart, so
    // the comparison is left to VoField::assign and should not be replaced by a plain ==.
    if (VoField::assign(m_companyName, value))
        Q_EMIT companyNameChanged();
}

void CompanyVo::setCompany_address(const QString &value)
{
    if (VoField::assign(m_company_address, value))
        Q_EMIT company_addressChanged();
}

void CompanyVo::setWebsite(const QString &value)
{
    if (VoField::assign(m_website, value))
        Q_EMIT websiteChanged();
}

void CompanyVo::setRegistrationNo(const QString &value)
{
    if (VoField::assign(m_registrationNo, value))
        Q_EMIT registrationNoChanged();
}

void CompanyVo::setCountry(const QString &value)
{
    if (VoField::assign(m_country, value))
        Q_EMIT countryChanged();
}

void CompanyVo::setPrimaryEmail(const QString &value)
{
    if (VoField::assign(m_primaryEmail, value))
        Q_EMIT primaryEmailChanged();
}

void CompanyVo::setPrimaryPhone(const QString &value)
{
    if (VoField::assign(m_primaryPhone, value))
        Q_EMIT primaryPhoneChanged();
}

void CompanyVo::setCategory(const QString &value)
{
    if (VoField::assign(m_category, value))
        Q_EMIT categoryChanged();
}

void CompanyVo::setGroupID(int value)
{
    if (VoField::assign(m_groupID, value))
        Q_EMIT groupIDChanged();
}

void CompanyVo::setIsActive(bool value)
{
    if (VoField::assign(m_isActive, value))
        Q_EMIT isActiveChanged();
}

void CompanyVo::setCreatedBy(int value)
{
    if (VoField::assign(m_createdBy, value))
        Q_EMIT createdByChanged();
}

void CompanyVo::setCreatedOn(const QDateTime &value)
{
    // Setting the creation date does not touch the creator or the modification fields; each audit
    // field is set on its own.
    if (VoField::assign(m_createdOn, value))
        Q_EMIT createdOnChanged();
}

void CompanyVo::setModifiedBy(int value)
{
    if (VoField::assign(m_modifiedBy, value))
        Q_EMIT modifiedByChanged();
}

void CompanyVo::setModifiedOn(const QDateTime &value)
{
    if (VoField::assign(m_modifiedOn, value))
        Q_EMIT modifiedOnChanged();
}
