#include "view/user/viewUser.h"

#include "VelquorUtility.h"
#include "security/vo/UserVO.h"

#include <QLabel>

viewUser::viewUser() : MasterDataForm(u"User Details"_qs, true) { }

viewUser::~viewUser() = default;

void viewUser::createFields()
{
    personName = addValue("personName", u"Name"_qs);
    userName = addValue("userName", u"User name"_qs);
    email = addValue("email", u"E-mail"_qs);
    phoneNo = addValue("phoneNo", u"Phone"_qs);
    role = addValue("role", u"Role"_qs);
    roName = addValue("roName", u"Reports to"_qs);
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
