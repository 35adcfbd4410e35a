/*
 * Declares a QObject with the fields of one user, each with a getter, a setter and a change signal
 * that the Qt property system can also reach by name. The factories return users already filled;
 * the public constructor gives an empty one to be filled through the setters. A QObject cannot be
 * copied, so holders of the same shared_ptr work on one object and see each other's edits.
 */
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

// The declaration alone is enough, because the class takes ReplyValue only by reference.
class ReplyValue;

// An application user of the group.
// Every field notifies, by its own signal, when it is set to a different value.
// Texts and date-times start as none (a null QString, an invalid QDateTime), which
// differs from the empty text.
class UserVO : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int userID READ userID WRITE setUserID NOTIFY userIDChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY roleChanged)
    Q_PROPERTY(QString phone_no READ phone_no WRITE setPhone_no NOTIFY phone_noChanged)
    Q_PROPERTY(int groupID READ groupID WRITE setGroupID NOTIFY groupIDChanged)
    Q_PROPERTY(int reportManger READ reportManger WRITE setReportManger NOTIFY reportMangerChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(int createdBy READ createdBy WRITE setCreatedBy NOTIFY createdByChanged)
    Q_PROPERTY(QDateTime createdOn READ createdOn WRITE setCreatedOn NOTIFY createdOnChanged)
    Q_PROPERTY(int modifiedBy READ modifiedBy WRITE setModifiedBy NOTIFY modifiedByChanged)
    Q_PROPERTY(QDateTime modifiedOn READ modifiedOn WRITE setModifiedOn NOTIFY modifiedOnChanged)

public:
    // Leave the parent null when a shared_ptr owns the user; a parent deletes its children, so the
    // object would be freed twice.
    explicit UserVO(QObject *parent = nullptr);

    // One user from a User element of the users reply. The password is never kept.
    static std::shared_ptr<UserVO> fromReply(const ReplyValue &element);
    // The signed-in user from the login element: as fromReply, but its creation and
    // modification times are not read.
    static std::shared_ptr<UserVO> fromLoginReply(const ReplyValue &element);

    // 0 until an id is read or set.
    int userID() const { return m_userID; }
    void setUserID(int value);
    // The text getters return copies, so changing the result leaves the user as it was. To tell
    // none from an empty text use isNull, since isEmpty is true for both.
    QString name() const { return m_name; }
    void setName(const QString &value);
    QString userName() const { return m_userName; }
    void setUserName(const QString &value);
    // Null for a user from either factory until setPassword is called.
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString role() const { return m_role; }
    void setRole(const QString &value);
    QString phone_no() const { return m_phone_no; }
    void setPhone_no(const QString &value);
    int groupID() const { return m_groupID; }
    void setGroupID(int value);
    // Holds the REPORTING_MANAGER_ID of the reply, an id and not a link to another UserVO.
    int reportManger() const { return m_reportManger; }
    void setReportManger(int value);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool value);
    int createdBy() const { return m_createdBy; }
    void setCreatedBy(int value);
    // Test with isValid before use: a user from fromLoginReply has no creation time unless one was
    // set afterwards.
    QDateTime createdOn() const { return m_createdOn; }
    void setCreatedOn(const QDateTime &value);
    int modifiedBy() const { return m_modifiedBy; }
    void setModifiedBy(int value);
    QDateTime modifiedOn() const { return m_modifiedOn; }
    void setModifiedOn(const QDateTime &value);

Q_SIGNALS:
    // The signals carry no value, so a slot reads the getter. Each name also appears as NOTIFY in
    // its Q_PROPERTY line, and the two must be renamed together.
    void userIDChanged();
    void nameChanged();
    void userNameChanged();
    void passwordChanged();
    void emailChanged();
    void roleChanged();
    void phone_noChanged();
    void groupIDChanged();
    void reportMangerChanged();
    void isActiveChanged();
    void createdByChanged();
    void createdOnChanged();
    void modifiedByChanged();
    void modifiedOnChanged();

private:
    // The common part of both factories. The flag governs CREATED_ON and MODIFIED_ON only;
    // CREATED_BY and MODIFIED_BY are read either way.
    static std::shared_ptr<UserVO> read(const ReplyValue &element, bool withAuditTimes);

    // Texts and date-times need no initialiser, as their default constructors give the null and
    // invalid states.
    QString m_name;
    QString m_userName;
    QString m_password;
    QString m_email;
    QString m_role;
    QString m_phone_no;
    QDateTime m_createdOn;
    QDateTime m_modifiedOn;
    // The numbers and the flag are set here because a plain int or bool member would otherwise
    // start with an indeterminate value.
    int m_userID = 0;
    int m_groupID = 0;
    int m_reportManger = 0;
    int m_createdBy = 0;
    int m_modifiedBy = 0;
    bool m_isActive = false;
};
