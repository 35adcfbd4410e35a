/*
 * Declares the company record as a QObject whose fields are properties, so that code can read, set
 * and watch them by name as well as through the methods. Records come from fromReply or are built
 * empty and filled through the setters. A getter, its setter, its signal and its Q_PROPERTY line
 * belong together, and a new field needs all four, plus a line in fromReply if the reply carries
 * it.
 */
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

// Only named in a reference here, so a forward declaration is enough.
class ReplyValue;

// A customer company.
// Every field notifies, by its own signal, when it is set to a different value.
// Texts and date-times start as none (a null QString, an invalid QDateTime), which
// differs from the empty text.
class CompanyVo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int companyID READ companyID WRITE setCompanyID NOTIFY companyIDChanged)
    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY companyNameChanged)
    Q_PROPERTY(
        QString company_address READ company_address WRITE setCompany_address NOTIFY company_addressChanged)
    Q_PROPERTY(QString website READ website WRITE setWebsite NOTIFY websiteChanged)
    Q_PROPERTY(
        QString registrationNo READ registrationNo WRITE setRegistrationNo NOTIFY registrationNoChanged)
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY countryChanged)
    Q_PROPERTY(QString primaryEmail READ primaryEmail WRITE setPrimaryEmail NOTIFY primaryEmailChanged)
    Q_PROPERTY(QString primaryPhone READ primaryPhone WRITE setPrimaryPhone NOTIFY primaryPhoneChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(int groupID READ groupID WRITE setGroupID NOTIFY groupIDChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(int createdBy READ createdBy WRITE setCreatedBy NOTIFY createdByChanged)
    Q_PROPERTY(QDateTime createdOn READ createdOn WRITE setCreatedOn NOTIFY createdOnChanged)
    Q_PROPERTY(int modifiedBy READ modifiedBy WRITE setModifiedBy NOTIFY modifiedByChanged)
    Q_PROPERTY(QDateTime modifiedOn READ modifiedOn WRITE setModifiedOn NOTIFY modifiedOnChanged)

public:
    // Leave the parent null for a record that a shared_ptr owns; a parent would delete it a second
    // time.
    explicit CompanyVo(QObject *parent = nullptr);

    // One record from a COMPANY element of the group reply.
    static std::shared_ptr<CompanyVo> fromReply(const ReplyValue &element);

    // 0 until a reply or a setter gives the id.
    int companyID() const { return m_companyID; }
    void setCompanyID(int value);
    // Texts are returned by value, which is cheap because QString shares its data until one side
    // changes it.
    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString &value);
    QString company_address() const { return m_company_address; }
    void setCompany_address(const QString &value);
    QString website() const { return m_website; }
    void setWebsite(const QString &value);
    QString registrationNo() const { return m_registrationNo; }
    void setRegistrationNo(const QString &value);
    QString country() const { return m_country; }
    void setCountry(const QString &value);
    QString primaryEmail() const { return m_primaryEmail; }
    void setPrimaryEmail(const QString &value);
    QString primaryPhone() const { return m_primaryPhone; }
    void setPrimaryPhone(const QString &value);
    QString category() const { return m_category; }
    void setCategory(const QString &value);
    int groupID() const { return m_groupID; }
    void setGroupID(int value);
    // False on a new record, so one built by hand counts as inactive until setIsActive(true).
    bool isActive() const { return m_isActive; }
    void setIsActive(bool value);
    int createdBy() const { return m_createdBy; }
    void setCreatedBy(int value);
    QDateTime createdOn() const { return m_createdOn; }
    void setCreatedOn(const QDateTime &value);
    int modifiedBy() const { return m_modifiedBy; }
    void setModifiedBy(int value);
    QDateTime modifiedOn() const { return m_modifiedOn; }
    void setModifiedOn(const QDateTime &value);

Q_SIGNALS:
    // The signals carry no value; a slot reads the new one from the getter, which already returns
    // it.
    void companyIDChanged();
    void companyNameChanged();
    void company_addressChanged();
    void websiteChanged();
    void registrationNoChanged();
    void countryChanged();
    void primaryEmailChanged();
    void primaryPhoneChanged();
    void categoryChanged();
    void groupIDChanged();
    void isActiveChanged();
    void createdByChanged();
    void createdOnChanged();
    void modifiedByChanged();
    void modifiedOnChanged();

private:
    // A default QString is null, which is how a text that was never given is told from an empty
    // one.
    QString m_companyName;
    QString m_company_address;
    QString m_website;
    QString m_registrationNo;
    QString m_country;
    QString m_primaryEmail;
    QString m_primaryPhone;
    QString m_category;
    // Invalid until set; check isValid() before formatting one.
    QDateTime m_createdOn;
    QDateTime m_modifiedOn;
    // The numbers need explicit starting values, as a plain int member would otherwise hold an
    // undefined value.
    int m_companyID = 0;
    int m_groupID = 0;
    int m_createdBy = 0;
    int m_modifiedBy = 0;
    bool m_isActive = false;
};
