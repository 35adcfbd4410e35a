#pragma once

#include <QObject>

class EmployeeVo;
class Form;
class MobileComboBox;
class QCheckBox;
class QLineEdit;
class Validator;

// The inputs of a contact, shared by the add and edit forms: the company picker, name,
// position, e-mail, phone and the do-not-disturb mark, with their four checks.
class EmployeeFields : public QObject
{
    Q_OBJECT

public:
    EmployeeFields(Form *form, QObject *parent);

    // Runs companyNameValid, empNameValid, emailIDValid, isRegisteredForDndValid, all of them,
    // so every refused field is marked.
    bool validate() const;
    // Nothing picked, empty fields, the mark cleared.
    void clear();
    // The record's values; the company is picked when it is among the group's companies.
    void fill(const EmployeeVo &record);
    // The inputs into the record; the company only when one is picked.
    void writeTo(EmployeeVo &record) const;

    MobileComboBox *companyName;
    QLineEdit *empName;
    QLineEdit *position;
    QLineEdit *emailID;
    QLineEdit *phoneNo;
    QCheckBox *isRegisteredForDnd;

    Validator *companyNameValid;
    Validator *empNameValid;
    Validator *emailIDValid;
    Validator *isRegisteredForDndValid;
};
