#pragma once

#include "view/MasterDataForm.h"

#include <memory>

class CompanyFields;
class CompanyVo;

// Changes one customer company. The form works on the model's own record: a save that
// passes the checks writes the inputs into it before the server answers, so every list
// shows them at once.
class EditCompany : public MasterDataForm
{
    Q_OBJECT

public:
    EditCompany();
    ~EditCompany() override;

    CompanyFields *fields() const { return m_fields; }
    const std::shared_ptr<CompanyVo> &newCompany() const { return m_newCompany; }

public Q_SLOTS:
    // Fills the inputs from the record (at creation and on reset).
    void viewCompanyDetails();
    void saveNewUser();

protected:
    void createFields() override;

private:
    CompanyFields *m_fields = nullptr;
    std::shared_ptr<CompanyVo> m_newCompany;
};
