/*
 * Maps event types to factories and runs the matching command for each dispatched event. The
 * constructor fills the table; dispatch looks up the type, has the factory make a fresh command
 * and calls its execute before returning. Since the table holds factories and not commands, the
 * controller itself carries no command state from one event to the next. Exceptions end in the log
 * and do not reach the code that sent the event.
 */
#include "controller/VelquorController.h"

#include "command/AccountInfoCommand.h"
#include "command/AllCallBackCommand.h"
#include "command/AllCallBackTOAssignCommand.h"
#include "command/CalFeedbackCommand.h"
#include "command/CallBackReportCommand.h"
#include "command/CallBackSaveCommand.h"
#include "command/CallBackUpdateCommand.h"
#include "command/CompanyEditCommand.h"
#include "command/CompanySaveCommand.h"
#include "command/CountryListCommand.h"
#include "command/EmployeeCallBackHistoryCommand.h"
#include "command/EmployeeEditCommand.h"
#include "command/EmployeeSaveCommand.h"
#include "command/GroupMasterCommand.h"
#include "command/LoadGroupAllCompaniesCommand.h"
#include "command/LoadGroupAllEmployeeCommand.h"
#include "command/LoadGroupAllProductsCommand.h"
#include "command/LoadGroupAllUserCommand.h"
#include "command/LoginCommand.h"
#include "command/ProductEditCommand.h"
#include "command/ProductSaveCommand.h"
#include "command/SuperUserAccountCommand.h"
#include "command/UserEditCommand.h"
#include "command/UserSaveCommand.h"
#include "command/VelquorCommand.h"
#include "events/VelquorEvent.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcController, "velquor.controller")

VelquorController *VelquorController::getInstance()
{
    // Built on the first call, and once only even if several threads arrive together. The caller
    // gets a plain pointer to a static object and must not delete it.
    static VelquorController controller;
    return &controller;
}

VelquorController::VelquorController()
{
    // In the order of the event types.
    addCommand<SuperUserAccountCommand>(VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT);
    // Each of these lines stores a factory and builds no command yet. Using a type twice would
    // replace the earlier factory without notice, so every type needs a line of its own.
    addCommand<LoginCommand>(VelquorEvent::LOGIN_EVENT);
    addCommand<AccountInfoCommand>(VelquorEvent::SEND_ACCOUNT_INFO_EVENT);
    addCommand<GroupMasterCommand>(VelquorEvent::GROUP_MASTER_DATA_EVENT);
    addCommand<CountryListCommand>(VelquorEvent::LOAD_COUNTRY_LIST_EVENT);
    addCommand<UserSaveCommand>(VelquorEvent::ADD_NEWUSER_EVENT);
    addCommand<UserEditCommand>(VelquorEvent::EDIT_USER_EVENT);
    addCommand<LoadGroupAllUserCommand>(VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT);
    addCommand<CompanySaveCommand>(VelquorEvent::ADD_NEWCOMPANY_EVENT);
    addCommand<CompanyEditCommand>(VelquorEvent::EDIT_COMPANY_EVENT);
    addCommand<LoadGroupAllCompaniesCommand>(VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT);
    addCommand<EmployeeSaveCommand>(VelquorEvent::ADD_EMPLOYEE_EVENT);
    addCommand<EmployeeEditCommand>(VelquorEvent::EDIT_EMPLOYEE_EVENT);
    addCommand<LoadGroupAllEmployeeCommand>(VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT);
    addCommand<ProductSaveCommand>(VelquorEvent::ADD_PRODUCT_EVENT);
    addCommand<ProductEditCommand>(VelquorEvent::EDIT_PRODUCT_EVENT);
    addCommand<LoadGroupAllProductsCommand>(VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT);
    addCommand<CallBackSaveCommand>(VelquorEvent::SAVE_CALLBACK_EVENT);
    addCommand<CallBackUpdateCommand>(VelquorEvent::UPDATE_CALLBACK_EVENT);
    addCommand<AllCallBackCommand>(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    addCommand<AllCallBackTOAssignCommand>(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT);
    addCommand<CallBackReportCommand>(VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    addCommand<CalFeedbackCommand>(VelquorEvent::CALL_FEEDBACK_EVENT);
    addCommand<EmployeeCallBackHistoryCommand>(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT);
}

void VelquorController::addCommand(const QString &type, Factory factory)
{
    // A type enters the order list only the first time. Registering A, B and then A again leaves
    // the order A, B, with A now served by the newer factory.
    if (!m_factories.contains(type))
        m_order << type;
    m_factories.insert(type, std::move(factory));
}

void VelquorController::dispatch(const VelquorEvent &event) const
{
    const auto it = m_factories.constFind(event.type());
    if (it == m_factories.cend())
        return;
    // The factory call stands inside the try too, so a command whose constructor throws is logged
    // like one that fails in execute. An empty factory ends here as well, as
    // std::bad_function_call.
    try {
        // Held here only until execute returns; from then on by its pending call.
        const std::shared_ptr<VelquorCommand> command = (*it)();
        if (command)
            command->execute(event);
    } catch (const std::exception &e) {
        qCWarning(lcController) << event.type() << "failed:" << e.what();
    } catch (...) {
        // Something thrown that is not a std::exception has no message to read, so the log gets
        // the event type alone.
        qCWarning(lcController) << event.type() << "failed";
    }
}
