#pragma once

#include "view/FormScreen.h"

#include <memory>

class CallBackVo;
class DateSpinner;
class FormRow;
class MobileComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class StringValidator;

// The outcome of a call: what happened, the customer's potential and a comment. An
// outcome that asks for another call also asks when, and creates a follow-up callback
// that carries the conversation so far. Both travel in one feedback event.
class CallBackFeedback : public FormScreen
{
    Q_OBJECT

public:
    CallBackFeedback();
    ~CallBackFeedback() override;

    // Raised at start; lowered once a form has shown its callback.
    static ObservableFlag &isBusyVisible();

    // Whether an outcome asks for another call.
    static bool asksForAnotherCall(const QString &outcome);
    // The follow-up's details: the earlier details, a line break, who gave the feedback
    // and on which day, a colon and a line break, then the comment.
    static QString followUpDetails(
        const QString &earlier, const QString &userName, const QDate &day, const QString &comment);

    const std::shared_ptr<CallBackVo> &callBackVo() const { return m_callBackVo; }
    bool isAvailable() const { return m_isAvailable; }

    QLabel *empname = nullptr;
    QLabel *companyName = nullptr;
    QLabel *email = nullptr;
    QLabel *phoneNo = nullptr;
    QLabel *position = nullptr;
    QLabel *productName = nullptr;
    QLabel *callBackTime = nullptr;
    QLabel *details = nullptr;
    MobileComboBox *actionComb = nullptr;
    QSlider *potential = nullptr;
    QPlainTextEdit *comments = nullptr;
    FormRow *callBackFormItem = nullptr;
    DateSpinner *callBackDate = nullptr;
    QLabel *message = nullptr;
    QPushButton *svBtn = nullptr;
    StringValidator *actionValid = nullptr;
    StringValidator *commentValid = nullptr;
    StringValidator *callBackValid = nullptr;

public Q_SLOTS:
    void save() override { saveCallFeedback(); }
    void saveCallFeedback();

protected:
    void createForm() override;
    // An outcome picked before the form was covered brings its date row back.
    void entriesRestored(const QStringList &names) override;

private:
    void handleCallBackChange();
    void outcomePicked(const QString &outcome);
    std::shared_ptr<CallBackVo> followUp(const QString &comment) const;

    std::shared_ptr<CallBackVo> m_callBackVo;
    bool m_isAvailable = false;
};
