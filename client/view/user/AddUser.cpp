/*
 * Opens on a blank user and, once the form's checks pass, fills a fresh record from the rows,
 * stamps it and sends it, so no two saves share a record.
 */
#include "view/user/AddUser.h"

#include "events/VelquorEvent.h"

AddUser::AddUser() : UserForm(tr("AddUser"), true)
{
    setIntro(tr("The new user's sign-in details are e-mailed to the address below."));
}

AddUser::~AddUser() = default;

void AddUser::load()
{
    // A blank user, which reset brings back.
    showUser(UserVO());
}

void AddUser::saveNewUser()
{
    if (!validate())
        return;
    auto record = std::make_shared<UserVO>();
    takeUser(*record);
    stampNew(*record);
    VelquorEvent event(VelquorEvent::ADD_NEWUSER_EVENT);
    event.newUserVo = record;
    send(event);
}
