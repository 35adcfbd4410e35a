/*
 * Keeps the ordered list of event types and passes an event on to the single controller, in the
 * caller's own call stack.
 */
#include "events/VelquorEvent.h"

#include "controller/VelquorController.h"

const QStringList &VelquorEvent::types()
{
    // Built on the first call and shared afterwards. Nothing derives it from the constants in the
    // header, so a new type has to be entered here as well, at its place in the registration
    // order.
    static const QStringList all = {
        CREATE_SUPER_ACCOUNT_EVENT,
        LOGIN_EVENT,
        SEND_ACCOUNT_INFO_EVENT,
        GROUP_MASTER_DATA_EVENT,
        LOAD_COUNTRY_LIST_EVENT,
        ADD_NEWUSER_EVENT,
        EDIT_USER_EVENT,
        LOAD_GROUP_USERS_DATA_EVENT,
        ADD_NEWCOMPANY_EVENT,
        EDIT_COMPANY_EVENT,
        LOAD_GROUP_COMPNIES_DATA_EVENT,
        ADD_EMPLOYEE_EVENT,
        EDIT_EMPLOYEE_EVENT,
        LOAD_GROUP_EMPLOYESS_DATA_EVENT,
        ADD_PRODUCT_EVENT,
        EDIT_PRODUCT_EVENT,
        LOAD_GROUP_PRODUCTS_DATA_EVENT,
        SAVE_CALLBACK_EVENT,
        UPDATE_CALLBACK_EVENT,
        LOAD_MY_CALLBACK_EVENT,
        LOAD_ASSIGN_CALLBACK_EVENT,
        LOAD_REPORT_CALLBACK_DATA_EVENT,
        CALL_FEEDBACK_EVENT,
        EMPLOYEE_CALLBACK_HISTORY_EVENT,
    };
    return all;
}

VelquorEvent::VelquorEvent(const QString &type) : m_type(type) { }

void VelquorEvent::dispatch() const
{
    VelquorController::getInstance()->dispatch(*this);
}
