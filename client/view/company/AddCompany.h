/*
 * Specialises the shared company rows for adding a company; save() forwards to saveNewUser().
 */
#pragma once

#include "view/company/CompanyForm.h"

// A new customer company.
class AddCompany : public CompanyForm
{
    Q_OBJECT

public:
    AddCompany();
    ~AddCompany() override;

public Q_SLOTS:
    void saveNewUser();
    void save() override { saveNewUser(); }

protected:
    void load() override;
};
