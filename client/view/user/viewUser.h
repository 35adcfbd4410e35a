/*
 * Declares the read-only user form, whose labels are made once and written by a slot that can run
 * again.
 */
#pragma once

#include "view/MasterDataForm.h"

class QLabel;

// One application user, read-only; never a password.
class viewUser : public MasterDataForm
{
    Q_OBJECT

public:
    viewUser();
    ~viewUser() override;

public Q_SLOTS:
    void loadUserDetailsHandler();

protected:
    void createFields() override;

private:
    // Null until createFields has run; loadUserDetailsHandler writes through them unchecked.
    QLabel *personName = nullptr;
    QLabel *userName = nullptr;
    QLabel *email = nullptr;
    QLabel *phoneNo = nullptr;
    QLabel *role = nullptr;
    QLabel *roName = nullptr;
};
