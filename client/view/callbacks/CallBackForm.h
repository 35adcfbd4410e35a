#pragma once

#include "model/VelquorModel.h"
#include "toolkit/View.h"

#include <QDateTime>

#include <optional>

class DateSpinner;
class DateValidator;
class EmployeeVo;
class FormRow;
class MobileComboBox;
class MobileComboEvent;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Validator;
class VelquorCallout;

// What the add and the assign form of a callback share: the company, contact, product
// and assignee pickers, the date spinner, the details, the message line, save and reset.
// The contact picker offers the contacts of the company picked last; a contact who is
// registered for do-not-disturb is pointed out beside it, which never blocks the save.
class CallBackForm : public View
{
    Q_OBJECT

public:
    ~CallBackForm() override;

    // The form's save and reset buttons.
    void saveCallBack() { save(); }
    void restoreDefaults() { reset(); }

protected:
    explicit CallBackForm(const QString &title);

    void createChildren() override;

    virtual void save() = 0;
    virtual void reset() = 0;
    // The do-not-disturb warning, each form its own way.
    virtual void showDoNotDisturb(const EmployeeVo &contact) = 0;

    // The date of the spinner when it lies strictly ahead of now. Otherwise none, with the
    // reason on the message line: the future-date text, or `unreadable` when there is no
    // date to compare.
    std::optional<QDateTime> futureDate(const QString &unreadable) const;
    // The signed-in user's identifier, 0 while nobody is signed in.
    static int signedInUserID();

    // The row under the form that holds the buttons; a form may add to its start.
    QHBoxLayout *buttonRow() const { return m_buttonRow; }

    MobileComboBox *companyName = nullptr;
    MobileComboBox *empName = nullptr;
    MobileComboBox *productName = nullptr;
    MobileComboBox *assignedTo = nullptr;
    FormRow *assignedToRow = nullptr;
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
    void contactPicked(MobileComboEvent *event);

    UserVOList *m_assignees = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
};
