#pragma once

#include "view/MasterDataForm.h"

class EmployeeVo;
class MobileComboBox;
class Validator;

// The rows of a contact, shared by the add and edit forms: the company picker, name,
// position, e-mail, phone and the do-not-disturb mark, checked by companyNameValid,
// empNameValid, emailIDValid and isRegisteredForDndValid in that order. The picker offers
// only active companies; an edited contact's own company shows even when it is deleted.
class EmployeeForm : public MasterDataForm
{
    Q_OBJECT

public:
    ~EmployeeForm() override;

protected:
    explicit EmployeeForm(const QString &title);

    void createFields() override;
    // What the form opens with, once its rows exist.
    virtual void load() = 0;

    // The record into the rows: its company is picked when it is among the group's.
    void showContact(const EmployeeVo &record);
    // The rows into the record; the company only when one is picked.
    void takeContact(EmployeeVo &record) const;

    MobileComboBox *companyName = nullptr;
    Validator *companyNameValid = nullptr;
    Validator *empNameValid = nullptr;
    Validator *emailIDValid = nullptr;
    Validator *isRegisteredForDndValid = nullptr;
};
