#pragma once

#include "view/MasterDataForm.h"

#include <memory>

class EmployeeFields;
class EmployeeVo;

// Changes one contact on a working copy: the model's record stays as loaded until the
// reload after a successful save replaces it.
class EditEmployee : public MasterDataForm
{
    Q_OBJECT

public:
    EditEmployee();
    ~EditEmployee() override;

    EmployeeFields *fields() const { return m_fields; }
    // The record as opened, and the copy that a save sends.
    const std::shared_ptr<EmployeeVo> &oldEmployee() const { return m_oldEmployee; }
    const std::shared_ptr<EmployeeVo> &newEmployee() const { return m_newEmployee; }

public Q_SLOTS:
    // Fills the inputs from the record as opened (at creation and on reset).
    void loadProductDetailsHandler();
    void updateEmployeeDetails();

protected:
    void createFields() override;

private:
    EmployeeFields *m_fields = nullptr;
    std::shared_ptr<EmployeeVo> m_oldEmployee;
    std::shared_ptr<EmployeeVo> m_newEmployee;
};
