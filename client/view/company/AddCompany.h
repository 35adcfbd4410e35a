#pragma once

#include "view/MasterDataForm.h"

class CompanyFields;

// A new customer company.
class AddCompany : public MasterDataForm
{
    Q_OBJECT

public:
    AddCompany();
    ~AddCompany() override;

    CompanyFields *fields() const { return m_fields; }

public Q_SLOTS:
    void saveNewUser();

protected:
    void createFields() override;

private:
    CompanyFields *m_fields = nullptr;
};
