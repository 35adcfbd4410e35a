/*
 * Takes in the outcome of one call and sends it off as a single event, together with a follow-up
 * callback when the outcome asks for one. createForm builds the rows and then has
 * handleCallBackChange take the callback from the view's data and fill them. Outcome picks, made
 * by hand or restored, run through outcomePicked, which puts the date row in or takes it out.
 * Saving writes the entries straight into the shared CallBackVo record, so other holders of that
 * record see them at once, and followUp derives the new callback from the same record.
 */
#include "view/callbacks/CallBackFeedback.h"

#include "Constants.h"
#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/events/MobileComboEvent.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/StringValidator.h"
#include "toolkit/TextLabel.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/Clock.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/ScreenChrome.h"
#include "view/callbacks/CallBackDetails.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

namespace {
// Makes a fresh label for one read-only row. It has no parent yet, so the caller has to put it
// into the form, as createForm does through addField. The text can be selected with the mouse, so
// a phone number or an e-mail can be copied.
QLabel *shown()
{
    auto *label = new TextLabel; // names and notes as they were typed
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The rating on a page that scrolls: the wheel scrolls the page, as it does over every other
// row, rather than set the rating it passes over on its way (to be saved unnoticed).
class RatingSlider : public QSlider
{
public:
    using QSlider::QSlider;

protected:
    // An ignored wheel event goes on to the parent widget, which is how it gets to the scrolling
    // page; an accepted one would end here.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
};
} // namespace

// The busy flag is a static of the class, so it can be handed to the base before any member of
// this object exists.
CallBackFeedback::CallBackFeedback()
    : FormScreen(isBusyVisible(), Look::Page, &ScreenState::awaitingReply(u"CallBackFeedback"))
{
    setTitle(tr("Call Feedback"));
}

CallBackFeedback::~CallBackFeedback() = default;

// One flag for all forms of this class, made raised at the first call and kept until the program
// ends. The class itself lowers it in handleCallBackChange and does not raise it again, so a
// second form starts with the flag as the first one left it.
ObservableFlag &CallBackFeedback::isBusyVisible()
{
    static ObservableFlag flag(true);
    return flag;
}

// An exact, case-sensitive comparison with the two outcomes. outcomePicked and saveCallFeedback
// both ask here, which keeps the date row on the form in step with whether a follow-up is made; a
// further outcome of this kind belongs in this line.
bool CallBackFeedback::asksForAnotherCall(const QString &outcome)
{
    return outcome == Constants::ACTION_CALL_RESCHEDULE || outcome == Constants::ACTION_REQUEST_CALL_BACK;
}

// Earlier details "Wants a quote", user "Ann", 5 March 2024 and comment "Ring later" give "Wants a
// quote", then "Ann - on 5-3-2024:", then "Ring later", each on its own line. Day and month are
// not padded, the year is padded to four digits. With no earlier details the text starts with the
// line break. The parts typed by users are joined with + rather than put in through arg(), so a
// "%1" in a comment stays as typed.
QString CallBackFeedback::followUpDetails(
    const QString &earlier, const QString &userName, const QDate &day, const QString &comment)
{
    return earlier + QStringLiteral("\n") + userName + QStringLiteral(" - on ") + QString::number(day.day())
        + u'-' + QString::number(day.month()) + u'-'
        + QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + QStringLiteral(":\n") + comment;
}

// Rows appear in the order of the addField calls. The filling comes last, since it writes to the
// labels and takes the date row out again, so all of them must exist by then.
void CallBackFeedback::createForm()
{
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("backImage"));
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setIconSize({32, 32});
    back->setAccessibleName(tr("Back"));
    connect(back, &QToolButton::clicked, this, [this] { navigator()->popView(); });
    addNavigationControl(back);
    ScreenChrome::addLogoutButton(*this);
    ScreenChrome::addBackAndHelp(*this);

    empname = addField(QStringLiteral("empname"), tr("Name"), shown());
    companyName = addField(QStringLiteral("companyName"), tr("Company"), shown());
    email = addField(QStringLiteral("email"), tr("E-mail"), shown());
    phoneNo = addField(QStringLiteral("phoneNo"), tr("Phone"), shown());
    position = addField(QStringLiteral("position"), tr("Position"), shown());
    productName = addField(QStringLiteral("productName"), tr("Product"), shown());
    callBackTime = addField(QStringLiteral("callBackTime"), tr("Due"), shown());
    details = addField(QStringLiteral("details"), tr("Details"), shown());

    // The validators are children of the form and go with it. The first two are checked at every
    // save, the third just when the outcome asks for another call, because its row is otherwise
    // not on the form.
    actionValid = new StringValidator(this);
    actionValid->setRequiredFieldError(tr("Please pick the outcome of the call."));
    commentValid = new StringValidator(this);
    commentValid->setRequiredFieldError(tr("Please enter a comment."));
    callBackValid = new StringValidator(this);
    callBackValid->setRequiredFieldError(tr("Please pick the date of the next call."));

    actionComb = new MobileComboBox;
    actionComb->setDataProvider(Constants::actionArr());
    actionComb->setPrompt(tr("Select the outcome"));
    addField(QStringLiteral("actionComb"), tr("Outcome"), actionComb, actionValid);
    connect(actionComb, &MobileComboBox::mobileComboChangeEvent, this,
        [this](MobileComboEvent *pick) { outcomePicked(pick->selectedItem.toString()); });

    // The rating reads as a number beside the slider, not by the handle's place alone.
    auto *rating = new QWidget;
    potential = new RatingSlider(Qt::Horizontal);
    potential->setObjectName(QStringLiteral("potential"));
    // The range has to be set before handleCallBackChange sets the value: a slider clips what it
    // is given, so a stored potential of 7 would show as 5 and be saved as 5.
    potential->setRange(0, 5);
    potential->setPageStep(1);
    potential->setTickPosition(QSlider::TicksBelow);
    potential->setAccessibleName(tr("Potential"));
    auto *potentialValue = new QLabel;
    potentialValue->setObjectName(QStringLiteral("potentialValue"));
    potentialValue->setMinimumWidth(72);
    potentialValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Writes the same words to the visible label and to the slider's accessible description, for
    // example "3 of 5" for the value 3.
    const auto showRating = [this, potentialValue](int value) {
        const QString text = tr("%1 of %2").arg(value).arg(potential->maximum());
        potentialValue->setText(text);
        potential->setAccessibleDescription(text);
    };
    connect(potential, &QSlider::valueChanged, potentialValue, showRating);
    // valueChanged comes only when the value differs, so the starting "0 of 5" is written by hand;
    // a callback whose potential is 0 would otherwise leave the label blank.
    showRating(potential->value());
    auto *ratingLayout = new QHBoxLayout(rating);
    ratingLayout->setContentsMargins(0, 0, 0, 0);
    ratingLayout->setSpacing(16);
    ratingLayout->addWidget(potential, 1);
    ratingLayout->addWidget(potentialValue);
    addField(QStringLiteral("potentialRow"), tr("Potential"), rating);

    comments = new QPlainTextEdit;
    comments->setFixedHeight(90);
    addField(QStringLiteral("comments"), tr("Comment"), comments, commentValid);

    callBackDate = new DateSpinner;
    callBackDate->setDisplayMode(DateSpinner::DateAndTime);
    callBackDate->setAllowNoDate(true);
    addField(QStringLiteral("callBackDate"), tr("Next call"), callBackDate, callBackValid);
    // addField gives back the field, not its row, so the row is looked up by its field.
    // outcomePicked needs the row itself to take it out and put it back.
    for (FormRow *row : form()->rows()) {
        if (row->field() == callBackDate)
            callBackFormItem = row;
    }

    addCancelButton(QStringLiteral("backBtn"), tr("Back"));
    svBtn = addSaveButton(QStringLiteral("svBtn"), tr("Save"));
    message = new QLabel;
    message->setObjectName(QStringLiteral("message"));
    message->setProperty("role", QStringLiteral("message"));
    message->setWordWrap(true);
    addBelowButtons(message);

    handleCallBackChange();
}

// Without a callback in the view's data the labels stay empty and the busy flag stays as it is,
// but the date row is still taken out. A contact or product that is not found leaves its own
// labels blank while the rest is filled.
void CallBackFeedback::handleCallBackChange()
{
    m_callBackVo = data().value<std::shared_ptr<CallBackVo>>();
    if (m_callBackVo) {
        if (const auto contact = VelquorUtility::getEmployeeByID(m_callBackVo->employee_id())) {
            empname->setText(contact->name());
            email->setText(contact->email());
            phoneNo->setText(contact->phoneNo());
            position->setText(contact->position());
            const auto company = VelquorUtility::getCompanyByID(contact->company_id());
            companyName->setText(company ? company->companyName() : QString());
        }
        if (const auto product = VelquorUtility::getProductByID(m_callBackVo->product_id()))
            productName->setText(product->product_name());
        callBackTime->setText(CallBackDetails::dueText(m_callBackVo->callbackdate()));
        details->setText(m_callBackVo->details());
        potential->setValue(m_callBackVo->potential());
        isBusyVisible() = false;
    }
    // The date row comes in only with an outcome that asks for another call.
    if (callBackFormItem)
        form()->takeRow(callBackFormItem);
    // Says whether the date row is on the form; it must change together with takeRow and putBack,
    // or outcomePicked would take out a row twice or put it in twice.
    m_isAvailable = false;
}

// Acts only when the need for the date row changes. Going from one outcome that asks for another
// call to the other leaves the row in place, with the date already entered.
void CallBackFeedback::outcomePicked(const QString &outcome)
{
    if (!callBackFormItem)
        return;
    const bool wanted = asksForAnotherCall(outcome);
    if (wanted && !m_isAvailable)
        form()->putBack(callBackFormItem);
    else if (!wanted && m_isAvailable)
        form()->takeRow(callBackFormItem);
    m_isAvailable = wanted;
}

// The restored outcome is treated like a fresh pick. If the date row is already as it should be,
// outcomePicked changes nothing, so a repeated call does no harm.
void CallBackFeedback::entriesRestored(const QStringList &names)
{
    if (names.contains(actionComb->objectName()))
        outcomePicked(actionComb->selectedItem().toString());
}

void CallBackFeedback::saveCallFeedback()
{
    svBtn->setEnabled(false);
    // Enables the button again on every way out of the method, the early returns included.
    const auto enableSave = qScopeGuard([this] { svBtn->setEnabled(true); });
    if (!Validator::validateAll({actionValid, commentValid}) || !m_callBackVo)
        return;

    // Written into the listed record before the date is checked, so a refused date leaves
    // the outcome, potential and comment in memory.
    const QString outcome = actionComb->selectedItem().toString();
    m_callBackVo->setPotential(potential->value());
    m_callBackVo->setAction(outcome);
    m_callBackVo->setComment(comments->toPlainText());

    std::shared_ptr<CallBackVo> next;
    if (asksForAnotherCall(outcome)) {
        // The required check stands first: when it fails, isValidCallBack is not called at all.
        // Both failures show the same message, and no event is sent.
        if (!callBackValid->validate() || !VelquorUtility::isValidCallBack(callBackDate->selectedDate())) {
            message->setText(tr("Callback date must be a future date"));
            return;
        }
        next = followUp(comments->toPlainText());
    }
    // Carries the very record the form was opened on, with the outcome already in it.
    // newCallbackVo stays null when the outcome asks for no further call.
    VelquorEvent feedback(VelquorEvent::CALL_FEEDBACK_EVENT);
    feedback.callFeedbackVo = m_callBackVo;
    feedback.newCallbackVo = next;
    send(feedback);
}

// Needs m_callBackVo to be set, which saveCallFeedback has checked before it calls. The details
// grow with each follow-up, since the earlier ones are carried along in front of the new comment.
std::shared_ptr<CallBackVo> CallBackFeedback::followUp(const QString &comment) const
{
    // Read once, so that the day in the details and the assigned, created and modified times all
    // agree, even around midnight.
    const QDateTime now = Clock::now();
    const auto &user = VelquorModel::getInstance()->logedInUserInfo();
    auto next = std::make_shared<CallBackVo>();
    next->setCallbackdate(callBackDate->selectedDate());
    const QString earlier = m_callBackVo->details().isNull() ? QStringLiteral("") : m_callBackVo->details();
    next->setDetails(followUpDetails(earlier, user ? user->name() : QString(), now.date(), comment));
    if (user) {
        // A manager keeps the follow-up; for another role it goes to the reporting manager. If
        // user 12 reports to 7, the assignee is 7, or 0 when 7 is found and inactive. A 7 that is
        // not found stays 7, as nothing is known against it.
        int assignee = user->role() == Constants::MANAGER_ROLE ? user->userID() : user->reportManger();
        // A reporting manager known to have left is no manager: the follow-up waits unassigned
        // for the managers to hand out, as without one, where the server would refuse the
        // whole feedback and the outcome of the call could not be recorded at all.
        if (const auto manager = VelquorUtility::getUserByID(assignee);
            assignee != user->userID() && manager && !manager->isActive())
            assignee = 0;
        next->setAssignedTo(assignee);
    }
    next->setAssignedOn(now);
    next->setProduct_id(m_callBackVo->product_id());
    next->setEmployee_id(m_callBackVo->employee_id());
    next->setCreatedBy(user ? user->userID() : 0);
    next->setModifiedBy(user ? user->userID() : 0);
    next->setCreatedOn(now);
    next->setModifiedOn(now);
    next->setIsActive(true);
    return next;
}
