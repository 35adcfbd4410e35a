/*
 * Declares the contact record, a QObject with one property, getter, setter and signal per field.
 * It refers to its company by number only and holds no pointer to it, so the two records can be
 * made and dropped in either order. The setters do not validate or save; they store the value and
 * notify.
 */
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

// The reply type appears only as a reference, so users of this header need not include its
// definition.
class ReplyValue;

// A contact person of a customer company (called an employee throughout).
// Every field notifies, by its own signal, when it is set to a different value.
// Texts and date-times start as none (a null QString, an invalid QDateTime), which
// differs from the empty text.
class EmployeeVo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int employeeID READ employeeID WRITE setEmployeeID NOTIFY employeeIDChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString phoneNo READ phoneNo WRITE setPhoneNo NOTIFY phoneNoChanged)
    Q_PROPERTY(int company_id READ company_id WRITE setCompany_id NOTIFY company_idChanged)
    Q_PROPERTY(QString position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(int createdBy READ createdBy WRITE setCreatedBy NOTIFY createdByChanged)
    Q_PROPERTY(QDateTime createdOn READ createdOn WRITE setCreatedOn NOTIFY createdOnChanged)
    Q_PROPERTY(int modifiedBy READ modifiedBy WRITE setModifiedBy NOTIFY modifiedByChanged)
    Q_PROPERTY(QDateTime modifiedOn READ modifiedOn WRITE setModifiedOn NOTIFY modifiedOnChanged)
    Q_PROPERTY(bool isDND_Active READ isDND_Active WRITE setIsDND_Active NOTIFY isDND_ActiveChanged)

public:
    // Explicit, so a QObject pointer is never turned into a record by accident. Pass no parent
    // when a shared_ptr is to own the record.
    explicit EmployeeVo(QObject *parent = nullptr);

    // One record from an EMPLOYEE element of the group reply.
    static std::shared_ptr<EmployeeVo> fromReply(const ReplyValue &element);

    // 0 until the record is given an id.
    int employeeID() const { return m_employeeID; }
    void setEmployeeID(int value);
    QString name() const { return m_name; }
    void setName(const QString &value);
    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString phoneNo() const { return m_phoneNo; }
    void setPhoneNo(const QString &value);
    // The number of the contact's company, matching companyID in CompanyVo; 0 while none is set.
    int company_id() const { return m_company_id; }
    void setCompany_id(int value);
    QString position() const { return m_position; }
    void setPosition(const QString &value);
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
    // Independent of isActive: neither setter touches the other flag, so a contact can be active
    // with this one on.
    bool isDND_Active() const { return m_isDND_Active; }
    void setIsDND_Active(bool value);

Q_SIGNALS:
    // Each is emitted after the member has been stored, so a slot that calls the getter sees the
    // new value.
    void employeeIDChanged();
    void nameChanged();
    void emailChanged();
    void phoneNoChanged();
    void company_idChanged();
    void positionChanged();
    void isActiveChanged();
    void createdByChanged();
    void createdOnChanged();
    void modifiedByChanged();
    void modifiedOnChanged();
    void isDND_ActiveChanged();

private:
    // Null, not empty, until a reply or a setter gives a text.
    QString m_name;
    QString m_email;
    QString m_phoneNo;
    QString m_position;
    // Default-made date-times are invalid, which stands for a moment that is not known.
    QDateTime m_createdOn;
    QDateTime m_modifiedOn;
    int m_employeeID = 0;
    int m_company_id = 0;
    int m_createdBy = 0;
    int m_modifiedBy = 0;
    // Both flags start false: a contact built by hand is inactive, with isDND_Active off, until
    // told otherwise.
    bool m_isActive = false;
    bool m_isDND_Active = false;
};
