#pragma once

#include "view/MasterDataForm.h"

class CompanyVo;
class MobileComboBox;

// The rows of a customer company, shared by the add and edit forms, checked by nameValid,
// addressValid, emailValid, phoneNoValid, countryValid, registrationValid, webSiteValid and
// categoryValid in that order. The country list follows whatever list the model holds: each
// load of the countries replaces the list object.
class CompanyForm : public MasterDataForm
{
    Q_OBJECT

public:
    ~CompanyForm() override;

protected:
    explicit CompanyForm(const QString &title);

    void createFields() override;
    // What the form opens with, once its rows exist.
    virtual void load() = 0;

    // The record into the rows, its country and industry picked by name.
    void showCompany(const CompanyVo &record);
    // The rows into the record: texts as typed, the picked names (none when nothing is picked).
    void takeCompany(CompanyVo &record) const;

    MobileComboBox *country = nullptr;
    MobileComboBox *category = nullptr;
};
