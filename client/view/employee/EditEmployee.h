#pragma once

#include "view/employee/EmployeeForm.h"

#include <memory>

// Changes one contact on a working copy: the model's record stays as loaded until the
// reload after a successful save replaces it.
class EditEmployee : public EmployeeForm
{
    Q_OBJECT

public:
    EditEmployee();
    ~EditEmployee() override;

    // The record as opened, and the copy that a save sends.
    const std::shared_ptr<EmployeeVo> &oldEmployee() const { return m_oldEmployee; }
    const std::shared_ptr<EmployeeVo> &newEmployee() const { return m_newEmployee; }

public Q_SLOTS:
    // The record as opened into the working copy and the rows (at creation and on reset).
    void loadProductDetailsHandler();
    void updateEmployeeDetails();
    void save() override { updateEmployeeDetails(); }
    void reset() override { loadProductDetailsHandler(); }

protected:
    void load() override { loadProductDetailsHandler(); }

private:
    std::shared_ptr<EmployeeVo> m_oldEmployee;
    std::shared_ptr<EmployeeVo> m_newEmployee;
};
