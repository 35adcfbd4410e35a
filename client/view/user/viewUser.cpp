/*
 * Shows one user's details as labels: createFields makes the rows first and then fills them from
 * the record handed over as the form's data.
 */
#include "view/user/viewUser.h"

#include "VelquorUtility.h"
#include "security/vo/UserVO.h"

#include <QLabel>

viewUser::viewUser() : MasterDataForm(tr("User Details"), true) { }

viewUser::~viewUser() = default;

void viewUser::createFields()
{
    personName = addValue("personName", tr("Name"));
    userName = addValue("userName", tr("User name"));
    email = addAddress("email", tr("E-mail"));
    phoneNo = addValue("phoneNo", tr("Phone"));
    role = addValue("role", tr("Role"));
    roName = addValue("roName", tr("Reports to"));
    addAuditRows();
    loadUserDetailsHandler();
}

void viewUser::loadUserDetailsHandler()
{
    // Data that holds no user gives a null pointer, and the rows then stay unfilled.
    const auto record = data().value<std::shared_ptr<UserVO>>();
    if (!record)
        return;
    personName->setText(record->name());
    email->setText(record->email());
    phoneNo->setText(record->phone_no());
    userName->setText(record->userName());
    role->setText(record->role());
    // The record holds just the manager's id, so the name is looked up; for 0 or an id not found
    // the row is left as it was.
    if (record->reportManger() != 0) {
        if (const auto manager = VelquorUtility::getUserByID(record->reportManger()))
            roName->setText(manager->name());
    }
    showAudit(*record);
}
