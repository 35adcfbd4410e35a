#include "view/callbacks/CallBackForm.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/events/MobileComboEvent.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/DateValidator.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/SoftKeyboard.h"
#include "toolkit/Validator.h"
#include "util/VelquorCallout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <stdexcept>

CallBackForm::CallBackForm(const QString &title)
{
    setTitle(title);
}

CallBackForm::~CallBackForm() = default;

int CallBackForm::signedInUserID()
{
    const auto &user = VelquorModel::getInstance()->logedInUserInfo();
    return user ? user->userID() : 0;
}

void CallBackForm::createChildren()
{
    VelquorModel *model = VelquorModel::getInstance();

    auto *logout = new QPushButton(tr("Logout"));
    logout->setObjectName(u"logoutButton"_qs);
    connect(logout, &QPushButton::clicked, this, [] { VelquorUtility::logout(); });
    addActionControl(logout);
    viewMenu()->addItem(tr("Back"), [] { VelquorUtility::goBack(); });
    viewMenu()->addItem(tr("Help"), [] { VelquorUtility::showVelquorDocumentation(); });

    auto combo = [this](MobileComboBox *&box, const char *name, const QString &labelField,
                     QAbstractItemModel *items, const QString &prompt) {
        box = new MobileComboBox;
        box->setObjectName(QString::fromLatin1(name));
        box->setLabelField(labelField);
        box->setDataProvider(items);
        box->setPrompt(prompt);
    };
    employeCollection = new EmployeeVoList(this);
    // Only users who can still take a call are offered: the server refuses the others.
    m_assignees = new UserVOList(this);
    for (const auto &user : VelquorUtility::getAllReporties()) {
        if (user->isActive())
            m_assignees->append(user);
    }
    combo(companyName, "companyName", u"companyName"_qs, model->allGroupCompnies(), tr("Choose a company"));
    combo(empName, "empName", u"name"_qs, employeCollection, tr("Choose a contact of the company"));
    combo(productName, "productName", u"product_name"_qs, model->allGroupProducts(), tr("Choose a product"));
    combo(assignedTo, "assignedTo", u"name"_qs, m_assignees, tr("Choose who makes the call"));
    connect(companyName, &MobileComboBox::mobileComboChangeEvent, this, &CallBackForm::companyPicked);
    connect(empName, &MobileComboBox::mobileComboChangeEvent, this, &CallBackForm::contactPicked);

    callBackDate = new DateSpinner;
    callBackDate->setObjectName(u"callBackDate"_qs);
    callBackDate->setDisplayMode(DateSpinner::DateAndTime);
    callBackDate->setMinuteStepSize(5);
    details = new QPlainTextEdit;
    details->setObjectName(u"details"_qs);
    details->setTabChangesFocus(true);
    details->setMinimumHeight(96);
    details->setMaximumHeight(140);
    message = new QLabel;
    message->setObjectName(u"message"_qs);
    message->setProperty("role", u"error"_qs);
    message->setWordWrap(true);
    message->setStyleSheet(u"color: #c0392b; font-size: 19px;"_qs);

    auto *form = new Form;
    form->addRow(tr("Company"), companyName)->setRequired(true);
    form->addRow(tr("Contact"), empName)->setRequired(true);
    form->addRow(tr("Product"), productName)->setRequired(true);
    assignedToRow = form->addRow(tr("Assigned to"), assignedTo);
    form->addRow(tr("Call on"), callBackDate)->setRequired(true);
    form->addRow(tr("Details"), details);

    auto required = [this](Validator *check, QWidget *field, const QString &missing) {
        check->setSource(field);
        check->setRequiredFieldError(missing);
        return check;
    };
    compValid = required(new Validator(this), companyName, tr("Please choose the company."));
    empNameValid = required(new Validator(this), empName, tr("Please choose the contact to call."));
    productValid = required(new Validator(this), productName, tr("Please choose the product."));
    dateValid = new DateValidator(this);
    required(dateValid, callBackDate, tr("Please choose the date and time of the call."));

    callOut = new VelquorCallout(this);
    callOut->setObjectName(u"dndCallout"_qs);

    resetBtn = new QPushButton(tr("Reset"));
    resetBtn->setObjectName(u"resetBtn"_qs);
    connect(resetBtn, &QPushButton::clicked, this, [this] { reset(); });
    saveBtn = new QPushButton(tr("Save"));
    saveBtn->setObjectName(u"saveBtn"_qs);
    saveBtn->setProperty("primary", true);
    connect(saveBtn, &QPushButton::clicked, this, [this] { save(); });
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(16);
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(resetBtn);
    m_buttonRow->addWidget(saveBtn);

    auto *card = new QFrame;
    card->setProperty("role", u"card"_qs);
    card->setMaximumWidth(900);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(40, 24, 48, 24);
    column->setSpacing(12);
    column->addWidget(form);
    column->addWidget(message);
    column->addLayout(m_buttonRow);

    auto *page = new QWidget;
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 100);
    row->addStretch(1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 16, 24, 16);
    pageLayout->addLayout(row);
    pageLayout->addStretch(1);
    // The form scrolls when the screen is too short for it rather than squeezing its fields.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"callBackFormScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_qs);
    scroll->setWidget(page);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void CallBackForm::companyPicked(MobileComboEvent *event)
{
    const auto *company = qobject_cast<const CompanyVo *>(event->selectedItem.value<QObject *>());
    if (!company)
        return;
    // A new list each time; the contact already chosen stays chosen, even one of another
    // company, and is what the save sends.
    EmployeeVoList *previous = employeCollection;
    employeCollection = new EmployeeVoList(this);
    employeCollection->appendRecords(VelquorUtility::getEmployeesForCompany(company->companyID()));
    empName->setDataProvider(employeCollection);
    previous->deleteLater();
}

void CallBackForm::contactPicked(MobileComboEvent *event)
{
    const auto *contact = qobject_cast<const EmployeeVo *>(event->selectedItem.value<QObject *>());
    if (!contact)
        return;
    if (contact->isDND_Active())
        showDoNotDisturb(*contact);
    else
        callOut->closePopUp();
}

std::optional<QDateTime> CallBackForm::futureDate(const QString &unreadable) const
{
    const QDateTime date = callBackDate->selectedDate();
    try {
        if (VelquorUtility::isValidCallBack(date))
            return date;
        message->setText(u"Call Back must be a future date !"_qs);
    } catch (const std::invalid_argument &) {
        message->setText(unreadable);
    }
    return std::nullopt;
}
