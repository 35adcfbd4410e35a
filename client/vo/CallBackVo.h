#pragma once

#include "vo/DeferredReplyFields.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class ReplyValue;

// A callback: a call a user is to make to a contact about a product at a set time,
// with the outcome recorded after the call.
// Every field notifies, by its own signal, when it is set to a different value.
// Texts and date-times start as none (a null QString, an invalid QDateTime), which
// differs from the empty text. A record read from a reply makes its texts and date-times
// when first asked for (see DeferredReplyFields); to its users they are plain properties.
class CallBackVo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int callBackID READ callBackID WRITE setCallBackID NOTIFY callBackIDChanged)
    Q_PROPERTY(int user_id READ user_id WRITE setUser_id NOTIFY user_idChanged)
    Q_PROPERTY(int employee_id READ employee_id WRITE setEmployee_id NOTIFY employee_idChanged)
    Q_PROPERTY(QDateTime callbackdate READ callbackdate WRITE setCallbackdate NOTIFY callbackdateChanged)
    Q_PROPERTY(int potential READ potential WRITE setPotential NOTIFY potentialChanged)
    Q_PROPERTY(QString action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(QString details READ details WRITE setDetails NOTIFY detailsChanged)
    Q_PROPERTY(int product_id READ product_id WRITE setProduct_id NOTIFY product_idChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(int assignedTo READ assignedTo WRITE setAssignedTo NOTIFY assignedToChanged)
    Q_PROPERTY(QDateTime assignedOn READ assignedOn WRITE setAssignedOn NOTIFY assignedOnChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(int createdBy READ createdBy WRITE setCreatedBy NOTIFY createdByChanged)
    Q_PROPERTY(QDateTime createdOn READ createdOn WRITE setCreatedOn NOTIFY createdOnChanged)
    Q_PROPERTY(int modifiedBy READ modifiedBy WRITE setModifiedBy NOTIFY modifiedByChanged)
    Q_PROPERTY(QDateTime modifiedOn READ modifiedOn WRITE setModifiedOn NOTIFY modifiedOnChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)

public:
    explicit CallBackVo(QObject *parent = nullptr);

    // One record from a CALLBACK element of a callbacks reply.
    static std::shared_ptr<CallBackVo> fromReply(const ReplyValue &element);

    // A new record with every field of `source`, copied one by one: a working copy for a
    // form, or the callback a reminder brings back, that changes nothing of the original.
    static std::shared_ptr<CallBackVo> copyOf(const CallBackVo &source);
    // Takes over every field of `source` through the setters, so each change notifies.
    void copyFrom(const CallBackVo &source);

    int callBackID() const { return m_callBackID; }
    void setCallBackID(int value);
    int user_id() const { return m_user_id; }
    void setUser_id(int value);
    int employee_id() const { return m_employee_id; }
    void setEmployee_id(int value);
    QDateTime callbackdate() const { return deferredDateTime(DueField, m_callbackdate); }
    void setCallbackdate(const QDateTime &value);
    int potential() const { return m_potential; }
    void setPotential(int value);
    QString action() const { return deferredText(ActionField, m_action); }
    void setAction(const QString &value);
    QString details() const { return deferredText(DetailsField, m_details); }
    void setDetails(const QString &value);
    int product_id() const { return m_product_id; }
    void setProduct_id(int value);
    QString comment() const { return deferredText(CommentField, m_comment); }
    void setComment(const QString &value);
    int assignedTo() const { return m_assignedTo; }
    void setAssignedTo(int value);
    QDateTime assignedOn() const { return deferredDateTime(AssignedOnField, m_assignedOn); }
    void setAssignedOn(const QDateTime &value);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool value);
    int createdBy() const { return m_createdBy; }
    void setCreatedBy(int value);
    QDateTime createdOn() const { return deferredDateTime(CreatedOnField, m_createdOn); }
    void setCreatedOn(const QDateTime &value);
    int modifiedBy() const { return m_modifiedBy; }
    void setModifiedBy(int value);
    QDateTime modifiedOn() const { return deferredDateTime(ModifiedOnField, m_modifiedOn); }
    void setModifiedOn(const QDateTime &value);
    QString status() const { return m_status; }
    void setStatus(const QString &value);

Q_SIGNALS:
    void callBackIDChanged();
    void user_idChanged();
    void employee_idChanged();
    void callbackdateChanged();
    void potentialChanged();
    void actionChanged();
    void detailsChanged();
    void product_idChanged();
    void commentChanged();
    void assignedToChanged();
    void assignedOnChanged();
    void isActiveChanged();
    void createdByChanged();
    void createdOnChanged();
    void modifiedByChanged();
    void modifiedOnChanged();
    void statusChanged();

private:
    // The fields a record read from a reply makes on first use. Their setters make them
    // first, so a change is told against the value the reply held.
    enum DeferredField {
        DueField,
        ActionField,
        DetailsField,
        CommentField,
        AssignedOnField,
        CreatedOnField,
        ModifiedOnField
    };
    QString deferredText(DeferredField field, QString &value) const
    {
        if (m_deferred.isPending(field))
            value = m_deferred.takeText(field);
        return value;
    }
    QDateTime deferredDateTime(DeferredField field, QDateTime &value) const
    {
        if (m_deferred.isPending(field))
            value = m_deferred.takeDateTime(field);
        return value;
    }

    mutable DeferredReplyFields m_deferred;
    mutable QString m_action;
    mutable QString m_details;
    mutable QString m_comment;
    QString m_status;
    mutable QDateTime m_callbackdate;
    mutable QDateTime m_assignedOn;
    mutable QDateTime m_createdOn;
    mutable QDateTime m_modifiedOn;
    int m_callBackID = 0;
    int m_user_id = 0;
    int m_employee_id = 0;
    int m_potential = 0;
    int m_product_id = 0;
    int m_assignedTo = 0;
    int m_createdBy = 0;
    int m_modifiedBy = 0;
    bool m_isActive = false;
};
