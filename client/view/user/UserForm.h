#pragma once

#include "model/VelquorModel.h"
#include "view/MasterDataForm.h"

class MobileComboBox;

// The rows of an application user, shared by the add and edit forms, checked by nameValid,
// userValid, emailValid, phoneNoValid and roleListValid in that order. No password: the
// server mails a new user their sign-in details. The reporting manager is picked among the
// group's active managers.
class UserForm : public MasterDataForm
{
    Q_OBJECT

public:
    ~UserForm() override;

protected:
    // A new user needs an e-mail address: their sign-in details are sent there.
    UserForm(const QString &title, bool newUser);

    void createFields() override;
    // What the form opens with, once its rows exist.
    virtual void load() = 0;

    // The record into the rows; its manager is picked when found among the group's users,
    // and the record itself is not offered as its own manager.
    void showUser(const UserVO &record);
    // The rows into the record; the manager only when one is picked.
    void takeUser(UserVO &record) const;

    MobileComboBox *roleList = nullptr;
    MobileComboBox *roName = nullptr;

private:
    // The group's managers but the user `except` and, unless it is the one `stored` names, those
    // retired.
    void offerManagers(int except, int stored);

    bool m_newUser;
    UserVOList *m_managers;
};
