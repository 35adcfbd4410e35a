#pragma once

#include <QObject>

class CompanyVo;
class Form;
class MobileComboBox;
class QLineEdit;
class QPlainTextEdit;
class Validator;

// The inputs of a customer company, shared by the add and edit forms, with their eight
// checks. The country list follows whatever list the model holds: each load of the
// countries replaces the list object.
class CompanyFields : public QObject
{
    Q_OBJECT

public:
    CompanyFields(Form *form, QObject *parent);

    // nameValid, addressValid, emailValid, phoneNoValid, countryValid, registrationValid,
    // webSiteValid, categoryValid: all run, so every refused field is marked.
    bool validate() const;
    void clear();
    void fill(const CompanyVo &record);
    // The inputs into the record (texts as typed, the picked names; none when nothing is
    // picked).
    void writeTo(CompanyVo &record) const;

    QLineEdit *companyName;
    QPlainTextEdit *compAddress;
    QLineEdit *primaryEmail;
    QLineEdit *phoneNo;
    MobileComboBox *country;
    QLineEdit *registrationNo;
    QLineEdit *website;
    MobileComboBox *category;

    Validator *nameValid;
    Validator *addressValid;
    Validator *emailValid;
    Validator *phoneNoValid;
    Validator *countryValid;
    Validator *registrationValid;
    Validator *webSiteValid;
    Validator *categoryValid;
};
