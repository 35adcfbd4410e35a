#include "view/user/AddUser.h"

#include "events/VelquorEvent.h"
#include "view/user/UserFields.h"

AddUser::AddUser() : MasterDataForm(u"AddUser"_qs, true) { }

AddUser::~AddUser() = default;

void AddUser::createFields()
{
    addNote(u"The new user's sign-in details are e-mailed to the address below."_qs);
    m_fields = new UserFields(form(), true, this);
    addButtons([this] { saveNewUser(); }, [this] { restoreDefaults(); });
}

void AddUser::saveNewUser()
{
    if (!m_fields->validate())
        return;
    auto record = std::make_shared<UserVO>();
    m_fields->writeTo(*record);
    stampNew(*record);
    VelquorEvent event(VelquorEvent::ADD_NEWUSER_EVENT);
    event.newUserVo = record;
    event.dispatch();
}

void AddUser::restoreDefaults()
{
    m_fields->clear();
}
