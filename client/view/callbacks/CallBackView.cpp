/*
 * Shows the user's callbacks in a list, with a callout for the chosen one and menu entries that
 * act on it. A tap, a callback the screen is opened with and a later change of the view's data all
 * end in handleCallBackChange, which sets m_callBackVo and m_empVo, the pair the menu entries work
 * from. The model's lists arrive on their own time: showList runs again for a new callback list
 * and showContact for changed contacts. Ways out that could leave the callout floating go through
 * leave, which closes it afterwards.
 */
#include "view/callbacks/CallBackView.h"

#include "VelquorUtility.h"
#include "events/CallBackSelectionChangeEvent.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "utility/DeviceHandOver.h"
#include "view/BusyDisplay.h"
#include "view/ScreenChrome.h"
#include "view/callbacks/CallBackDetails.h"
#include "view/callbacks/CallBackDisplay.h"
#include "view/callbacks/CallBackLines.h"
#include "view/callbacks/ContactListWatch.h"
#include "view/callbacks/HandOverAddress.h"
#include "vo/ProductVo.h"

#include <QListView>
#include <QUrl>
#include <QVBoxLayout>

ObservableFlag &CallBackView::isBusyVisible()
{
    return ScreenState::busy(u"CallBackView", true);
}

CallBackView::CallBackView()
{
    setTitle(tr("Call Details"));
}

CallBackView::~CallBackView()
{
    // The callout floats over the window; it leaves with the screen that owns it.
    delete m_callbackDetail;
}

CallBackDetails *CallBackView::callbackDetail() const
{
    return m_callbackDetail;
}

QUrl CallBackView::smsUrl(const CallBackVo &callback, const EmployeeVo &contact)
{
    return HandOverAddress::sms(contact.phoneNo(), VelquorUtility::getSMSMessage(callback));
}

QUrl CallBackView::callUrl(const EmployeeVo &contact)
{
    return HandOverAddress::tel(contact.phoneNo());
}

// With the group's company text "Group" and a product "Lamp" the subject is "Group-Lamp"; when the
// product is not found it is just "Group".
QString CallBackView::emailSubject(const CallBackVo &callback)
{
    QString subject = VelquorModel::getInstance()->groupDetails()[u"COMPANY"].text();
    if (const auto product = VelquorUtility::getProductByID(callback.product_id()))
        subject += QStringLiteral("-") + product->product_name();
    return subject;
}

QUrl CallBackView::emailUrl(const CallBackVo &callback, const EmployeeVo &contact)
{
    return HandOverAddress::mailto(contact.email(), emailSubject(callback),
        VelquorUtility::getEmailBody(callback) + QStringLiteral("\n") + VelquorUtility::getEmailSignature());
}

// The callback is settled first, because the end of the method depends on it: with one the screen
// opens on it, without one the list is loaded. The menu entries read m_callBackVo when they are
// tapped, not now, so they follow later choices.
void CallBackView::createChildren()
{
    m_callBackVo = data().value<std::shared_ptr<CallBackVo>>();
    // Opened on a callback (from a reminder) and built again after its feedback: the call has
    // left the user's list. The list is loaded anew with nothing chosen, instead of the answered
    // call shown as still due, ready for a second outcome.
    if (m_callBackVo && outcomeGivenHere(*m_callBackVo))
        m_callBackVo = nullptr;

    // A screen gone with the sign-out has taken its callout with it.
    ScreenChrome::addLogoutButton(*this, [self = QPointer<CallBackView>(this)] {
        if (self)
            VelquorUtility::closeCallout(self->m_callbackDetail);
    });

    ViewMenu *menu = viewMenu();
    ScreenChrome::addBack(*this, [this] { leave([] { VelquorUtility::goBack(); }); });
    menu->addItem(tr(REFRESH), [this] { refresh(); });
    menu->addItem(tr(HISTORY), [this] {
        if (!m_callBackVo)
            return;
        VelquorEvent event(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT);
        event.employeeHistoryID = m_callBackVo->employee_id();
        event.dispatch();
    });
    ScreenChrome::addHelp(*this);
    menu->addItem(tr(FEEDBACK), [this] {
        if (!m_callBackVo)
            return;
        // The shared record itself goes to the feedback form, not a copy. outcomeGivenHere depends
        // on this: it recognises an answered call by the outcome written into this record.
        const std::shared_ptr<CallBackVo> callback = m_callBackVo;
        leave([this, callback] {
            navigator()->pushRegisteredView(QStringLiteral("CallBackFeedback"), QVariant::fromValue(callback),
                VelquorUtility::getSlideViewTransition());
        });
    });
    // m_empVo is null while the contact is not in the model; the three hand-overs then do nothing,
    // while history and feedback need just the callback.
    menu->addItem(tr(SMS), [this] {
        if (m_callBackVo && m_empVo)
            handOver(smsUrl(*m_callBackVo, *m_empVo));
    });
    menu->addItem(tr(CALL), [this] {
        if (m_callBackVo && m_empVo)
            handOver(callUrl(*m_empVo));
    });
    menu->addItem(tr(EMAIL), [this] {
        if (m_callBackVo && m_empVo)
            handOver(emailUrl(*m_callBackVo, *m_empVo));
    });

    m_callBackList = new QListView;
    m_callBackList->setObjectName(QStringLiteral("callBackList"));
    m_callBackList->setAccessibleName(tr("My callbacks"));
    m_callBackList->setFrameShape(QFrame::NoFrame);
    showList();
    connect(VelquorModel::getInstance(), &VelquorModel::allmyCallBacksChanged, this, &CallBackView::showList);
    CallBackSelectionChangeEvent::listen(m_callBackList,
        [this](const std::shared_ptr<CallBackVo> &callback) { handleCallBackChange(callback); });
    connect(new ContactListWatch(this), &ContactListWatch::changed, this, &CallBackView::showContact);
    connect(this, &View::dataChanged, this,
        [this](const QVariant &data) { choose(data.value<std::shared_ptr<CallBackVo>>()); });

    m_busyDisplay = new BusyDisplay(isBusyVisible(), content());

    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_callBackList);

    if (!m_callBackVo) {
        refresh();
    } else {
        // The listener has to be in place before the event is raised on this screen. The callback
        // it was opened with then takes the same path as a tapped line.
        CallBackSelectionChangeEvent::listen(
            this, [this](const std::shared_ptr<CallBackVo> &callback) { handleCallBackChange(callback); });
        CallBackSelectionChangeEvent event(m_callBackVo);
        event.raise(this);
        selectInList(m_callBackVo);
    }
}

// True when the outcome was given from this screen and the list has not been loaded since. If
// callback 41 has an outcome here and the list holds another record 41 without one, the answer is
// true; if that other record has an outcome too, it is false and the call stays open for viewing.
// With no list, or 41 not in it, the answer is true.
bool CallBackView::outcomeGivenHere(const CallBackVo &callback)
{
    // The feedback form writes the outcome into the record it was given, this screen's: the
    // list, not loaded since, still holds that call without one (or is that very record).
    if (callback.action().isEmpty())
        return false;
    if (const CallBackVoList *callbacks = VelquorModel::getInstance()->allmyCallBacks()) {
        for (const auto &listed : *callbacks) {
            if (listed && listed->callBackID() == callback.callBackID())
                return listed.get() == &callback || listed->action().isEmpty();
        }
    }
    return true;
}

void CallBackView::showList()
{
    CallBackDisplay::install(m_callBackList, VelquorModel::getInstance()->allmyCallBacks());
}

// Asks for the user's callbacks and raises the busy flag; the new list comes in through
// allmyCallBacksChanged, not as a result of this call.
void CallBackView::refresh()
{
    VelquorEvent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).dispatch();
    isBusyVisible() = true;
}

// Looks for the very record first and then for its identifier. A reminder's copy of callback 41 in
// a list of 40, 41 and 43 is found on row 1. A null callback, or one not in the list, clears the
// selection, so no other line looks chosen.
void CallBackView::selectInList(const std::shared_ptr<CallBackVo> &callback)
{
    CallBackVoList *callbacks = VelquorModel::getInstance()->allmyCallBacks();
    // A callback from a reminder is a copy: it is found by its identifier.
    qsizetype row = callbacks ? callbacks->indexOf(callback) : -1;
    if (row < 0 && callbacks && callback) {
        for (qsizetype i = 0; i < callbacks->size(); ++i) {
            if (callbacks->at(i) && callbacks->at(i)->callBackID() == callback->callBackID()) {
                row = i;
                break;
            }
        }
    }
    if (row < 0) {
        m_callBackList->clearSelection();
        return;
    }
    // The row in the model's list serves as the row in the view, which holds because the lines run
    // row for row over that list.
    const QModelIndex index = m_callBackList->model()->index(int(row), 0);
    m_callBackList->setCurrentIndex(index);
    m_callBackList->scrollTo(index);
}

// The one place where the chosen callback changes. Null hides the callout but keeps it for the
// next choice; m_empVo then still holds the previous contact, which is why the menu entries test
// m_callBackVo as well.
void CallBackView::handleCallBackChange(const std::shared_ptr<CallBackVo> &callback)
{
    m_callBackVo = callback;
    selectInList(callback);
    if (!callback) {
        if (m_callbackDetail)
            m_callbackDetail->setVisible(false);
        m_showHistoryButton = false;
        return;
    }
    // Made at the first choice and used again for later ones; it is opened on the list only when
    // it is not open already.
    if (!m_callbackDetail)
        m_callbackDetail = new CallBackDetails(this);
    if (!m_callbackDetail->isOpen())
        m_callbackDetail->openOn(m_callBackList);
    m_callbackDetail->setVisible(true);
    // Kept in a member so that the menu entries can use it and the contact outlives the raw
    // pointer passed below, which is null for a contact not found.
    m_empVo = VelquorUtility::getEmployeeByID(callback->employee_id());
    m_callbackDetail->showCallBack(*callback, m_empVo.get());
    m_showHistoryButton = true;
}

// New data without a callback clears the choice and loads the list again, just as opening the
// screen without one does.
void CallBackView::choose(const std::shared_ptr<CallBackVo> &callback)
{
    handleCallBackChange(callback);
    if (!callback)
        refresh();
}

void CallBackView::showContact()
{
    // A line tapped before the contacts came shows its details without the contact (and
    // without its hand-overs) until they are in.
    if (!m_callBackVo || !m_callbackDetail)
        return;
    m_empVo = VelquorUtility::getEmployeeByID(m_callBackVo->employee_id());
    m_callbackDetail->showCallBack(*m_callBackVo, m_empVo.get());
}

// The pointer is copied to a local before then() runs, because going back or on to another view
// may delete this screen, and members must not be touched after that. If the callout was deleted
// with the screen, the QPointer has become null by the time it is passed on.
void CallBackView::leave(const std::function<void()> &then)
{
    QPointer<CallBackDetails> details = m_callbackDetail;
    then();
    VelquorUtility::closeCallout(details);
}

void CallBackView::handOver(const QUrl &url) const
{
    DeviceHandOver::open(url);
}
