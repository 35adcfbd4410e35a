#pragma once

#include "model/VelquorModel.h"
#include "view/FormScreen.h"

#include <QDateTime>

#include <optional>

class CompanyVo;
class DateSpinner;
class DateValidator;
class EmployeeVo;
class MobileComboBox;
class MobileComboEvent;
class QLabel;
class ReporteeChoices;
class QPlainTextEdit;
class QPushButton;
class Validator;
class VelquorCallout;

// What the add and the assign form of a callback share: the company, contact, product
// and assignee pickers, the date spinner, the details, the message line, save and reset.
// Only active companies, contacts and products are offered (the assign form still shows what
// its record names). The contact picker offers the contacts of the company picked last; a
// contact who is registered for do-not-disturb is pointed out beside it, which never blocks
// the save.
// The rows are checked in their order: company, contact, product, assignee (where the form
// asks for one), date.
class CallBackForm : public FormScreen
{
    Q_OBJECT

public:
    ~CallBackForm() override;

protected:
    CallBackForm(const QString &title, ObservableFlag &busy, ObservableFlag *awaiting = nullptr);

    void createForm() override;

    // The check of the assignee row; none leaves the assignee optional.
    virtual Validator *assigneeCheck() { return nullptr; }
    // The do-not-disturb warning, each form its own way.
    virtual void showDoNotDisturb(const EmployeeVo &contact) = 0;

    // The date of the spinner when it lies strictly ahead of now. Otherwise none, with the
    // reason on the message line: the future-date text, or `unreadable` when there is no
    // date to compare.
    std::optional<QDateTime> futureDate(const QString &unreadable) const;
    // The contacts of the company picked before the form was covered are offered again.
    void entriesRestored(const QStringList &names) override;
    // The signed-in user's identifier, 0 while nobody is signed in.
    static int signedInUserID();

    MobileComboBox *companyName = nullptr;
    MobileComboBox *empName = nullptr;
    MobileComboBox *productName = nullptr;
    MobileComboBox *assignedTo = nullptr;
    DateSpinner *callBackDate = nullptr;
    QPlainTextEdit *details = nullptr;
    QLabel *message = nullptr;
    QPushButton *saveBtn = nullptr;
    QPushButton *resetBtn = nullptr;
    VelquorCallout *callOut = nullptr;
    Validator *compValid = nullptr;
    Validator *empNameValid = nullptr;
    Validator *productValid = nullptr;
    DateValidator *dateValid = nullptr;
    // The contacts of the company picked in this form: a new list at each company pick.
    EmployeeVoList *employeCollection = nullptr;

private:
    void companyPicked(MobileComboEvent *event);
    void offerContactsOf(const CompanyVo &company);
    void contactPicked(MobileComboEvent *event);

    ReporteeChoices *m_assignees = nullptr;
};
