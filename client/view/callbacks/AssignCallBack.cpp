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

    ScreenChrome::addBack(*this);
    viewMenu()->addItem(tr(REFRESH), [this] { reload(); });
    ScreenChrome::addHelp(*this);

    m_callBackList = new QListView;
    m_callBackList->setObjectName(QStringLiteral("callBackList"));
    m_callBackList->setAccessibleName(tr("Callbacks to assign"));
    m_callBackList->setFrameShape(QFrame::NoFrame);
    showList();
    // Each load puts a new list object in the model (none when nothing is left to assign).
    connect(VelquorModel::getInstance(), &VelquorModel::allCallbacksToAssignChanged, this,
        &AssignCallBack::showList);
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

    reload();
}

void AssignCallBack::showList()
{
    CallBackDisplayAssign::install(m_callBackList, VelquorModel::getInstance()->allCallbacksToAssign());
    // A load sets its new list and then fills it: the place is taken once the filling is done.
    if (m_keptTopRow >= 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                scrollToKeptLine();
                // Once: later loads (a refresh) leave the list where the user has it.
                m_keptTopRow = -1;
            },
            Qt::QueuedConnection);
    }
}

QVariantMap AssignCallBack::saveState() const
{
    const QModelIndex top = m_callBackList->indexAt(QPoint(1, 1));
    if (!top.isValid() || top.row() == 0)
        return {};
    return {{QStringLiteral("topRow"), top.row()}};
}

void AssignCallBack::restoreState(const QVariantMap &state)
{
    m_keptTopRow = state.value(QStringLiteral("topRow"), -1).toInt();
    // The list of the last load shows at once where it stood; the reload's list will again.
    if (m_keptTopRow >= 0)
        scrollToKeptLine();
}

void AssignCallBack::scrollToKeptLine()
{
    const QAbstractItemModel *lines = m_callBackList->model();
    if (m_keptTopRow < 0 || !lines || lines->rowCount() == 0)
        return;
    // The assigned callback has left the list: the one after it takes its place.
    m_callBackList->scrollTo(
        lines->index(qMin(m_keptTopRow, lines->rowCount() - 1), 0), QAbstractItemView::PositionAtTop);
}

void AssignCallBack::reload()
{
    VelquorEvent(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT).dispatch();
}
