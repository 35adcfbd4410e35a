#include "view/user/EditUser.h"

#include "events/VelquorEvent.h"

EditUser::EditUser() : UserForm(tr("Edit User Details"), false) { }

EditUser::~EditUser() = default;

void EditUser::loadUserDetailsHandler()
{
    if (const auto record = data().value<std::shared_ptr<UserVO>>()) {
        m_newUser = record;
        showUser(*record);
    }
}

void EditUser::saveNewUser()
{
    if (!m_newUser || !validate())
        return;
    takeUser(*m_newUser);
    stampChange(*m_newUser);
    m_newUser->setIsActive(true);
    VelquorEvent event(VelquorEvent::EDIT_USER_EVENT);
    event.newUserVo = m_newUser;
    send(event);
}
