/*
 * Holds the fixed table that ties each home action to its roles and its screen, and answers
 * lookups over it by role, label or screen name. Every lookup scans the one list built in rows(),
 * so a new action needs only a new row there. Labels stay in English in the table and in the lists
 * filled from it; shown() makes the translated copy for display.
 */
#include "model/HomeActionTable.h"

#include "Constants.h"

#include <QCoreApplication>

namespace {
// Must stay equal to the context literal in each QT_TRANSLATE_NOOP below: the lookup at run time
// uses this one, and a mismatch would leave the texts in English.
constexpr const char *context = "HomeActionTable";

// A text marked for translation but kept in English here: the label is the key a chosen
// action is looked up by, so a tile's texts are translated only where they are shown.
QString key(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

HomeAction HomeActionTable::shown(const HomeAction &action)
{
    // Works on a copy, so the caller's record keeps its key. A text without a translation comes
    // back unchanged.
    HomeAction translated = action;
    translated.label = QCoreApplication::translate(context, action.label.toUtf8().constData());
    translated.message = QCoreApplication::translate(context, action.message.toUtf8().constData());
    return translated;
}

// The list is built on the first call and never changes afterwards, so references and pointers to
// its rows stay valid until the program ends.
const QList<HomeActionTable::Row> &HomeActionTable::rows()
{
    const QString admin = Constants::ADMIN_ROLE;
    const QString manager = Constants::MANAGER_ROLE;
    const QString team = Constants::TEAM_MEMBER_ROLE;
    // One row per action: {label, message, icon}, roles, screen class, screen data.
    static const QList<Row> table = {
        {{key(QT_TRANSLATE_NOOP("HomeActionTable", "My Callbacks")),
             key(QT_TRANSLATE_NOOP("HomeActionTable", "Click here to see your all call backs to customers.")),
             QStringLiteral("mycallbackImage")},
            {admin, manager, team}, QStringLiteral("CallBackView")},
        {{key(QT_TRANSLATE_NOOP("HomeActionTable", "Assign Callbacks")),
             key(QT_TRANSLATE_NOOP(
                 "HomeActionTable", "Click here to assign call back targets to your team.")),
             QStringLiteral("assigncallbackImage")},
            {admin, manager}, QStringLiteral("AssignCallBack")},
        {{key(QT_TRANSLATE_NOOP("HomeActionTable", "Add New Callbacks")),
             key(QT_TRANSLATE_NOOP("HomeActionTable", "Click here to add a new Call back to to customer.")),
             QStringLiteral("phoneImage")},
            {admin, manager, team}, QStringLiteral("AddCallBack"), Constants::NEW_CALL_BACK},
        {{key(QT_TRANSLATE_NOOP("HomeActionTable", "Reports")),
             key(QT_TRANSLATE_NOOP("HomeActionTable", "Click here to view your(/team's) sales reports.")),
             QStringLiteral("reportImage")},
            {admin, manager, team}, QStringLiteral("Reporting")},
        {{key(QT_TRANSLATE_NOOP("HomeActionTable", "Employee Management")),
             key(QT_TRANSLATE_NOOP("HomeActionTable", "Click here to add/edit/delete Employee imformation.")),
             QStringLiteral("employeeImage")},
            {admin, manager, team}, QStringLiteral("EmployeeManagement")},
        {{key(QT_TRANSLATE_NOOP("HomeActionTable", "Company Management")),
             key(QT_TRANSLATE_NOOP("HomeActionTable", "Click here to add/edit/delete company imformation.")),
             QStringLiteral("companyImage")},
            {admin}, QStringLiteral("CompanyManagement")},
        {{key(QT_TRANSLATE_NOOP("HomeActionTable", "Product Management")),
             key(QT_TRANSLATE_NOOP("HomeActionTable", "Click here to add/edit/delete product imformation.")),
             QStringLiteral("productImage")},
            {admin, manager}, QStringLiteral("ProductManagement")},
        {{key(QT_TRANSLATE_NOOP("HomeActionTable", "User Management")),
             key(QT_TRANSLATE_NOOP("HomeActionTable", "Click here to add/edit/delete application users.")),
             QStringLiteral("userImage")},
            {admin}, QStringLiteral("UserManagement")},
    };
    return table;
}

// Roles match by exact, case-sensitive text. By the table above, the admin role gets all eight
// actions, the manager role six and the team member role four.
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
    // Iterates by reference because the address of the row is handed out; a copy would be gone on
    // return. The first match wins, so labels must be unique.
    for (const Row &row : rows()) {
        if (row.action.label == label)
            return &row;
    }
    return nullptr;
}

void HomeActionTable::fill(RecordListModel<HomeAction> &list, const QString &role)
{
    list.clear();
    // Each entry is a fresh copy, so changing a listed record leaves the table alone. Observers
    // see one reset, then one insertion per action.
    for (const HomeAction &action : actionsFor(role))
        list.append(std::make_shared<HomeAction>(action));
}

bool HomeActionTable::offers(const QString &role, const QString &screen)
{
    // Remembers that some row opens the screen. CompanyManagement asked for by a manager matches
    // its row without the role and ends as false; a screen found in no row leaves this unset and
    // ends as true.
    bool opened = false;
    for (const Row &row : rows()) {
        if (row.screen != screen)
            continue;
        if (row.roles.contains(role))
            return true;
        opened = true;
    }
    return !opened;
}
