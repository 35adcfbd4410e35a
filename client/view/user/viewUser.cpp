#include "view/user/viewUser.h"

#include "VelquorUtility.h"
#include "security/vo/UserVO.h"

#include <QLabel>

viewUser::viewUser() : MasterDataForm(QStringLiteral("User Details"), true) { }

viewUser::~viewUser() = default;

void viewUser::createFields()
{
    personName = addValue("personName", QStringLiteral("Name"));
    userName = addValue("userName", QStringLiteral("User name"));
    email = addValue("email", QStringLiteral("E-mail"));
    phoneNo = addValue("phoneNo", QStringLiteral("Phone"));
    role = addValue("role", QStringLiteral("Role"));
    roName = addValue("roName", QStringLiteral("Reports to"));
    addAuditRows();
    loadUserDetailsHandler();
}

void viewUser::loadUserDetailsHandler()
{
    const auto record = data().value<std::shared_ptr<UserVO>>();
    if (!record)
        return;
    personName->setText(record->name());
    email->setText(record->email());
    phoneNo->setText(record->phone_no());
    userName->setText(record->userName());
    role->setText(record->role());
    if (record->reportManger() != 0) {
        if (const auto manager = VelquorUtility::getUserByID(record->reportManger()))
            roName->setText(manager->name());
    }
    showAudit(*record);
}
