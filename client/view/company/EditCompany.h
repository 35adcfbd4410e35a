#pragma once

#include "view/company/CompanyForm.h"

#include <memory>

// Changes one customer company on a working copy: the model's record, which the lists, pick
// lists and callback lines show, stays as loaded until the reload after a successful save
// replaces it. A refusal leaves the form open with every entry, and the lists as they were.
class EditCompany : public CompanyForm
{
    Q_OBJECT

public:
    EditCompany();
    ~EditCompany() override;

    // The record as opened, and the copy that a save sends.
    const std::shared_ptr<CompanyVo> &oldCompany() const { return m_oldCompany; }
    const std::shared_ptr<CompanyVo> &newCompany() const { return m_newCompany; }

public Q_SLOTS:
    // The record as opened into a fresh working copy and the rows (at creation and on reset).
    void viewCompanyDetails();
    void saveNewUser();
    void save() override { saveNewUser(); }
    void reset() override { viewCompanyDetails(); }

protected:
    void load() override { viewCompanyDetails(); }

private:
    std::shared_ptr<CompanyVo> m_oldCompany;
    std::shared_ptr<CompanyVo> m_newCompany;
};
