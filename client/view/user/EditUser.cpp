#include "view/user/EditUser.h"

#include "events/VelquorEvent.h"

EditUser::EditUser() : UserForm(tr("Edit User Details"), false) { }

EditUser::~EditUser() = default;

void EditUser::loadUserDetailsHandler()
{
    if (auto copy = copyOfOpened(m_oldUser)) {
        m_newUser = std::move(copy);
        showUser(*m_newUser);
    }
}

void EditUser::saveNewUser()
{
    if (!m_newUser || !validate())
        return;
    takeUser(*m_newUser);
    stampChange(*m_newUser);
    // What is sent comes back active: a deleted user is brought back by saving it. The
    // model's record keeps its flag until the reload shows what the server kept.
    m_newUser->setIsActive(true);
    VelquorEvent event(VelquorEvent::EDIT_USER_EVENT);
    event.newUserVo = m_newUser;
    send(event);
}
