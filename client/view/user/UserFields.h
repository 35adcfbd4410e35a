#pragma once

#include "model/VelquorModel.h"

#include <QObject>

class Form;
class MobileComboBox;
class QLineEdit;
class Validator;

// The inputs of an application user, shared by the add and edit forms, with their five
// checks. No password: the server mails a new user their sign-in details. The reporting
// manager is picked among the group's managers.
class UserFields : public QObject
{
    Q_OBJECT

public:
    // A new user needs an e-mail address: their sign-in details are sent there.
    UserFields(Form *form, bool newUser, QObject *parent);

    // nameValid, userValid, emailValid, phoneNoValid, roleListValid: all run.
    bool validate() const;
    void clear();
    // The record's values; its manager is picked when found among the group's users. The
    // record itself is not offered as its own manager.
    void fill(const UserVO &record);
    // Name, sign-in name, e-mail, phone and role into the record; the manager only when one
    // is picked.
    void writeTo(UserVO &record) const;

    QLineEdit *personName;
    QLineEdit *userName;
    QLineEdit *email;
    QLineEdit *phoneNo;
    MobileComboBox *roleList;
    MobileComboBox *roName;

    Validator *nameValid;
    Validator *userValid;
    Validator *emailValid;
    Validator *phoneNoValid;
    Validator *roleListValid;

private:
    void offerManagers(int except);

    UserVOList *m_managers;
};
