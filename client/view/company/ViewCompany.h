/*
 * Declares the read-only company form. Its row pointers start null and are set in createFields(),
 * which viewCompanyDetails() relies on.
 */
#pragma once

#include "view/MasterDataForm.h"

class QLabel;
class QPlainTextEdit;

// One customer company, read-only.
class ViewCompany : public MasterDataForm
{
    Q_OBJECT

public:
    ViewCompany();
    ~ViewCompany() override;

public Q_SLOTS:
    void viewCompanyDetails();

protected:
    void createFields() override;

private:
    // Kept as members because viewCompanyDetails() fills them apart from where they are created.
    QLabel *companyName = nullptr;
    QPlainTextEdit *compAddress = nullptr;
    QLabel *primaryEmail = nullptr;
    QLabel *phoneNo = nullptr;
    QLabel *country = nullptr;
    QLabel *registrationNo = nullptr;
    QLabel *website = nullptr;
    QLabel *category = nullptr;
};
