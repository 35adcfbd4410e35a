#include "view/user/EditUser.h"

#include "events/VelquorEvent.h"
#include "view/user/UserFields.h"

EditUser::EditUser() : MasterDataForm(u"Edit User Details"_qs) { }

EditUser::~EditUser() = default;

void EditUser::createFields()
{
    m_fields = new UserFields(form(), false, this);
    addButtons([this] { saveNewUser(); }, [this] { loadUserDetailsHandler(); });
    loadUserDetailsHandler();
}

void EditUser::loadUserDetailsHandler()
{
    if (const auto record = data().value<std::shared_ptr<UserVO>>()) {
        m_newUser = record;
        m_fields->fill(*record);
    }
}

void EditUser::saveNewUser()
{
    if (!m_newUser || !m_fields->validate())
        return;
    m_fields->writeTo(*m_newUser);
    stampChange(*m_newUser);
    m_newUser->setIsActive(true);
    VelquorEvent event(VelquorEvent::EDIT_USER_EVENT);
    event.newUserVo = m_newUser;
    event.dispatch();
}
