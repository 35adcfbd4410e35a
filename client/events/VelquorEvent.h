#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class CallBackVo;
class CompanyVo;
class EmployeeVo;
class ProductVo;
class UserVO;
struct GroupVo;

// The application event: a type and the payload its command reads. Every request a
// screen, a command or the refresh timer makes of the server travels as one of these.
// Records travel by reference: the command hands the same objects to the gateway.
class VelquorEvent
{
public:
    static inline const QString CREATE_SUPER_ACCOUNT_EVENT = QStringLiteral("CREATE_SUPER_ACCOUNT_EVENT");
    static inline const QString LOGIN_EVENT = QStringLiteral("LOGIN_EVENT");
    static inline const QString SEND_ACCOUNT_INFO_EVENT = QStringLiteral("SEND_ACCOUNT_INFO_EVENT");
    static inline const QString GROUP_MASTER_DATA_EVENT = QStringLiteral("GROUP_MASTER_DATA_EVENT");
    static inline const QString LOAD_COUNTRY_LIST_EVENT = QStringLiteral("LOAD_COUNTRY_LIST_EVENT");
    static inline const QString ADD_NEWUSER_EVENT = QStringLiteral("ADD_NEWUSER_EVENT");
    static inline const QString EDIT_USER_EVENT = QStringLiteral("EDIT_USER_EVENT");
    static inline const QString LOAD_GROUP_USERS_DATA_EVENT = QStringLiteral("LOAD_GROUP_USERS_DATA_EVENT");
    static inline const QString ADD_NEWCOMPANY_EVENT = QStringLiteral("ADD_NEWCOMPANY_EVENT");
    static inline const QString EDIT_COMPANY_EVENT = QStringLiteral("EDIT_COMPANY_EVENT");
    static inline const QString LOAD_GROUP_COMPNIES_DATA_EVENT
        = QStringLiteral("LOAD_GROUP_COMPNIES_DATA_EVENT");
    static inline const QString ADD_EMPLOYEE_EVENT = QStringLiteral("ADD_EMPLOYEE_EVENT");
    static inline const QString EDIT_EMPLOYEE_EVENT = QStringLiteral("EDIT_EMPLOYEE_EVENT");
    static inline const QString LOAD_GROUP_EMPLOYESS_DATA_EVENT
        = QStringLiteral("LOAD_GROUP_EMPLOYESS_DATA_EVENT");
    static inline const QString ADD_PRODUCT_EVENT = QStringLiteral("ADD_PRODUCT_EVENT");
    static inline const QString EDIT_PRODUCT_EVENT = QStringLiteral("EDIT_PRODUCT_EVENT");
    static inline const QString LOAD_GROUP_PRODUCTS_DATA_EVENT
        = QStringLiteral("LOAD_GROUP_PRODUCTS_DATA_EVENT");
    static inline const QString SAVE_CALLBACK_EVENT = QStringLiteral("SAVE_CALLBACK_EVENT");
    static inline const QString UPDATE_CALLBACK_EVENT = QStringLiteral("UPDATE_CALLBACK_EVENT");
    static inline const QString LOAD_MY_CALLBACK_EVENT = QStringLiteral("LOAD_MY_CALLBACK_EVENT");
    static inline const QString LOAD_ASSIGN_CALLBACK_EVENT = QStringLiteral("LOAD_ASSIGN_CALLBACK_EVENT");
    static inline const QString LOAD_REPORT_CALLBACK_DATA_EVENT
        = QStringLiteral("LOAD_REPORT_CALLBACK_DATA_EVENT");
    static inline const QString CALL_FEEDBACK_EVENT = QStringLiteral("CALL_FEEDBACK_EVENT");
    static inline const QString EMPLOYEE_CALLBACK_HISTORY_EVENT
        = QStringLiteral("EMPLOYEE_CALLBACK_HISTORY_EVENT");

    // The 24 types in the order the controller registers them.
    static const QStringList &types();

    explicit VelquorEvent(const QString &type);

    QString type() const { return m_type; }

    // Hands the event to the application's controller, which runs its command's execute
    // before this returns: events dispatched in a row send their requests in that order.
    void dispatch() const;

    // Payload: absent (none, 0) unless the sender sets it.
    QString userId;
    int roID = 0;
    QString accountInfoEmail;
    int user_ID = 0;
    QDateTime reportStartDate;
    QDateTime reportEndDate;
    QString password;
    int groupID = 0;
    int employeeHistoryID = 0;
    std::shared_ptr<GroupVo> newGroupVo;
    std::shared_ptr<UserVO> newUserVo;
    std::shared_ptr<CallBackVo> newCallbackVo;
    std::shared_ptr<CallBackVo> updateCallbackVo;
    std::shared_ptr<CallBackVo> callFeedbackVo;
    std::shared_ptr<CompanyVo> newCompanyVo;
    std::shared_ptr<ProductVo> newProductVo;
    std::shared_ptr<EmployeeVo> newEmployeeVo;

private:
    QString m_type;
};
