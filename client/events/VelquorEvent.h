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
    static inline const QString CREATE_SUPER_ACCOUNT_EVENT = u"CREATE_SUPER_ACCOUNT_EVENT"_qs;
    static inline const QString LOGIN_EVENT = u"LOGIN_EVENT"_qs;
    static inline const QString SEND_ACCOUNT_INFO_EVENT = u"SEND_ACCOUNT_INFO_EVENT"_qs;
    static inline const QString GROUP_MASTER_DATA_EVENT = u"GROUP_MASTER_DATA_EVENT"_qs;
    static inline const QString LOAD_COUNTRY_LIST_EVENT = u"LOAD_COUNTRY_LIST_EVENT"_qs;
    static inline const QString ADD_NEWUSER_EVENT = u"ADD_NEWUSER_EVENT"_qs;
    static inline const QString EDIT_USER_EVENT = u"EDIT_USER_EVENT"_qs;
    static inline const QString LOAD_GROUP_USERS_DATA_EVENT = u"LOAD_GROUP_USERS_DATA_EVENT"_qs;
    static inline const QString ADD_NEWCOMPANY_EVENT = u"ADD_NEWCOMPANY_EVENT"_qs;
    static inline const QString EDIT_COMPANY_EVENT = u"EDIT_COMPANY_EVENT"_qs;
    static inline const QString LOAD_GROUP_COMPNIES_DATA_EVENT = u"LOAD_GROUP_COMPNIES_DATA_EVENT"_qs;
    static inline const QString ADD_EMPLOYEE_EVENT = u"ADD_EMPLOYEE_EVENT"_qs;
    static inline const QString EDIT_EMPLOYEE_EVENT = u"EDIT_EMPLOYEE_EVENT"_qs;
    static inline const QString LOAD_GROUP_EMPLOYESS_DATA_EVENT = u"LOAD_GROUP_EMPLOYESS_DATA_EVENT"_qs;
    static inline const QString ADD_PRODUCT_EVENT = u"ADD_PRODUCT_EVENT"_qs;
    static inline const QString EDIT_PRODUCT_EVENT = u"EDIT_PRODUCT_EVENT"_qs;
    static inline const QString LOAD_GROUP_PRODUCTS_DATA_EVENT = u"LOAD_GROUP_PRODUCTS_DATA_EVENT"_qs;
    static inline const QString SAVE_CALLBACK_EVENT = u"SAVE_CALLBACK_EVENT"_qs;
    static inline const QString UPDATE_CALLBACK_EVENT = u"UPDATE_CALLBACK_EVENT"_qs;
    static inline const QString LOAD_MY_CALLBACK_EVENT = u"LOAD_MY_CALLBACK_EVENT"_qs;
    static inline const QString LOAD_ASSIGN_CALLBACK_EVENT = u"LOAD_ASSIGN_CALLBACK_EVENT"_qs;
    static inline const QString LOAD_REPORT_CALLBACK_DATA_EVENT = u"LOAD_REPORT_CALLBACK_DATA_EVENT"_qs;
    static inline const QString CALL_FEEDBACK_EVENT = u"CALL_FEEDBACK_EVENT"_qs;
    static inline const QString EMPLOYEE_CALLBACK_HISTORY_EVENT = u"EMPLOYEE_CALLBACK_HISTORY_EVENT"_qs;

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
