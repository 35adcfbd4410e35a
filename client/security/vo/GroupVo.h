#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// A company group, the tenant that owns users, companies, contacts, products and
// callbacks. Only the registration form builds one, for its request; it notifies nothing.
struct GroupVo
{
    Q_GADGET
    Q_PROPERTY(int group_id MEMBER group_id)
    Q_PROPERTY(QString groupName MEMBER groupName)
    Q_PROPERTY(QString owner MEMBER owner)
    Q_PROPERTY(QString companyName MEMBER companyName)
    Q_PROPERTY(QString primaryEMail MEMBER primaryEMail)
    Q_PROPERTY(QString contactNo MEMBER contactNo)
    Q_PROPERTY(QString website MEMBER website)
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(int createdBy MEMBER createdBy)
    Q_PROPERTY(QDateTime createdOn MEMBER createdOn)
    Q_PROPERTY(int modifiedBy MEMBER modifiedBy)
    Q_PROPERTY(QDateTime modifiedOn MEMBER modifiedOn)

public:
    int group_id = 0;
    QString groupName;
    QString owner;
    QString companyName;
    QString primaryEMail;
    QString contactNo;
    QString website;
    bool isActive = false;
    int createdBy = 0;
    QDateTime createdOn;
    int modifiedBy = 0;
    QDateTime modifiedOn;
};

Q_DECLARE_METATYPE(GroupVo)
