/*
 * Shows the model's callbacks to assign in a list and pushes the edit form for a tapped one. Data
 * comes round through the model: reload() dispatches a load event, the model signals its new list,
 * and showList() binds that list to the view. The refresh button, the menu entry and the first
 * showing share this path.
 */
#include "view/callbacks/AssignCallBack.h"

#include "VelquorUtility.h"
#include "events/CallBackSelectionChangeEvent.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "resources/VelquorResources.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "view/BusyDisplay.h"
#include "view/ScreenChrome.h"
#include "view/callbacks/CallBackDisplayAssign.h"
#include "view/callbacks/EditCallBack.h"

#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Returned without a parent; the caller hands it to one of the view's bars. As the button shows
// just an icon, the label serves as both tooltip and accessible name.
QToolButton *imageButton(const char *name, const QString &icon, const QString &label)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(VelquorResources::icon(icon));
    button->setIconSize({32, 32});
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    return button;
}
} // namespace

AssignCallBack::AssignCallBack()
{
    setTitle(tr("Assign Callback List"));
}

AssignCallBack::~AssignCallBack() = default;

ObservableFlag &AssignCallBack::isBusyVisible()
{
    return ScreenState::busy(u"AssignCallBack", true);
}

void AssignCallBack::createChildren()
{
    QToolButton *back = imageButton("backButton", QStringLiteral("backImage"), tr("Back"));
    connect(back, &QToolButton::clicked, this, [] { VelquorUtility::goBack(); });
    addNavigationControl(back);

    QToolButton *refresh = imageButton("refreshButton", QStringLiteral("refreshImage"), tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, &AssignCallBack::reload);
    addActionControl(refresh);
    ScreenChrome::addLogoutButton(*this);

    // Added one by one, since ScreenChrome::addBackAndHelp() would leave no place for Refresh
    // between the two.
    viewMenu()->addItem(tr(BACK), [] { VelquorUtility::goBack(); });
    viewMenu()->addItem(tr(REFRESH), [this] { reload(); });
    viewMenu()->addItem(tr(HELP), [] { VelquorUtility::showVelquorDocumentation(); });

    m_callBackList = new QListView;
    m_callBackList->setObjectName(QStringLiteral("callBackList"));
    m_callBackList->setAccessibleName(tr("Callbacks to assign"));
    m_callBackList->setFrameShape(QFrame::NoFrame);
    // Bound before the load is asked for, so what the model already holds shows until the reply
    // arrives.
    showList();
    // Each load puts a new list object in the model (none when nothing is left to assign).
    connect(VelquorModel::getInstance(), &VelquorModel::allCallbacksToAssignChanged, this,
        &AssignCallBack::showList);
    // The listener sits on the list widget, which stays the same when showList() binds other
    // callbacks, so it is set up once.
    CallBackSelectionChangeEvent::listen(m_callBackList, [this](const std::shared_ptr<CallBackVo> &callback) {
        // The record the list holds; the form works on a copy of it.
        if (callback)
            navigator()->pushView<EditCallBack>(
                QVariant::fromValue(callback), VelquorUtility::getSlideViewTransition());
    });

    new BusyDisplay(isBusyVisible(), content());
    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_callBackList);

    // Comes last so that the list and the model connection are in place when the reply arrives.
    reload();
}

void AssignCallBack::showList()
{
    // Reads the model afresh on each call, so the screen keeps no pointer of its own to a list
    // that has been replaced.
    CallBackDisplayAssign::install(m_callBackList, VelquorModel::getInstance()->allCallbacksToAssign());
}

void AssignCallBack::reload()
{
    VelquorEvent(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT).dispatch();
}
