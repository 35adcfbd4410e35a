#include "model/HomeActionTable.h"

#include "Constants.h"

const QList<HomeActionTable::Row> &HomeActionTable::rows()
{
    const QString admin = Constants::ADMIN_ROLE;
    const QString manager = Constants::MANAGER_ROLE;
    const QString team = Constants::TEAM_MEMBER_ROLE;
    // One row per action: {label, message, icon}, roles, screen class, screen data.
    static const QList<Row> table = {
        {{u"My Callbacks"_qs, u"Click here to see your all call backs to customers."_qs,
             u"mycallbackImage"_qs},
            {admin, manager, team}, u"CallBackView"_qs},
        {{u"Assign Callbacks"_qs, u"Click here to assign call back targets to your team."_qs,
             u"assigncallbackImage"_qs},
            {admin, manager}, u"AssignCallBack"_qs},
        {{u"Add New Callbacks"_qs, u"Click here to add a new Call back to to customer."_qs, u"phoneImage"_qs},
            {admin, manager, team}, u"AddCallBack"_qs, Constants::NEW_CALL_BACK},
        {{u"Reports"_qs, u"Click here to view your(/team's) sales reports."_qs, u"reportImage"_qs},
            {admin, manager, team}, u"Reporting"_qs},
        {{u"Employee Management"_qs, u"Click here to add/edit/delete Employee imformation."_qs,
             u"employeeImage"_qs},
            {admin, manager, team}, u"EmployeeManagement"_qs},
        {{u"Company Management"_qs, u"Click here to add/edit/delete company imformation."_qs,
             u"companyImage"_qs},
            {admin}, u"CompanyManagement"_qs},
        {{u"Product Management"_qs, u"Click here to add/edit/delete product imformation."_qs,
             u"productImage"_qs},
            {admin, manager}, u"ProductManagement"_qs},
        {{u"User Management"_qs, u"Click here to add/edit/delete application users."_qs, u"userImage"_qs},
            {admin}, u"UserManagement"_qs},
    };
    return table;
}

QList<HomeAction> HomeActionTable::actionsFor(const QString &role)
{
    QList<HomeAction> actions;
    for (const Row &row : rows()) {
        if (row.roles.contains(role))
            actions.append(row.action);
    }
    return actions;
}

const HomeActionTable::Row *HomeActionTable::rowOf(const QString &label)
{
    for (const Row &row : rows()) {
        if (row.action.label == label)
            return &row;
    }
    return nullptr;
}
