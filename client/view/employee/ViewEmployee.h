/*
 * Lays out one contact as a set of labels that start out null, so each has to be assigned before
 * anything writes through it.
 */
#pragma once

#include "view/MasterDataForm.h"

class QLabel;

// One contact, read-only.
class ViewEmployee : public MasterDataForm
{
    Q_OBJECT

public:
    ViewEmployee();
    ~ViewEmployee() override;

public Q_SLOTS:
    void loadUserDetailsHandler();

protected:
    void createFields() override;

private:
    QLabel *companyName = nullptr;
    QLabel *empName = nullptr;
    QLabel *position = nullptr;
    QLabel *emailID = nullptr;
    QLabel *phoneNo = nullptr;
    QLabel *isRegisteredForDnd = nullptr;
};
