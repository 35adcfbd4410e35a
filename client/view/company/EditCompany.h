#pragma once

#include "view/company/CompanyForm.h"

#include <memory>

// Changes one customer company. The form works on the model's own record: a save that
// passes the checks writes the entries into it before the server answers, so every list
// shows them at once; a refusal leaves the form open with every entry.
class EditCompany : public CompanyForm
{
    Q_OBJECT

public:
    EditCompany();
    ~EditCompany() override;

    const std::shared_ptr<CompanyVo> &newCompany() const { return m_newCompany; }

public Q_SLOTS:
    // The record into the rows (at creation and on reset).
    void viewCompanyDetails();
    void saveNewUser();
    void save() override { saveNewUser(); }
    void reset() override { viewCompanyDetails(); }

protected:
    void load() override { viewCompanyDetails(); }

private:
    std::shared_ptr<CompanyVo> m_newCompany;
};
