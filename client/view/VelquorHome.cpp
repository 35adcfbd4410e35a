#include "view/VelquorHome.h"

#include "VelquorUtility.h"
#include "model/HomeActionTable.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/TextLabel.h"
#include "toolkit/ViewNavigator.h"
#include "view/HomeActionDelegate.h"

#include <QApplication>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The home screen is pushed with the signed-in user; accept the record however it was
// wrapped.
QString userNameOf(const QVariant &data)
{
    if (data.canConvert<std::shared_ptr<UserVO>>()) {
        if (const auto user = data.value<std::shared_ptr<UserVO>>())
            return user->name();
    }
    if (const auto *user = qobject_cast<const UserVO *>(data.value<QObject *>()))
        return user->name();
    return {};
}

// A tablet's wide margins would leave a phone held upright a strip of tiles: they shrink
// with the width, down to a thumb's breadth.
QMargins marginsFor(int width)
{
    const int side = std::clamp(width / 20, 16, 40);
    const int top = std::clamp(width / 28, 16, 28);
    return {side, top, side, top};
}

// The actions as a screen reader says them: a tile's title as its name and its message as
// its description, both in the user's language, as the tile draws them.
class SpokenActions : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole
            && role != Qt::AccessibleDescriptionRole)
            return QIdentityProxyModel::data(index, role);
        const HomeAction shown = HomeActionTable::shown(
            QIdentityProxyModel::data(index, ObservableListModel::RecordRole).value<HomeAction>());
        return role == Qt::AccessibleDescriptionRole ? shown.message : shown.label;
    }
};
} // namespace

VelquorHome::VelquorHome()
{
    setTitle(tr("Administrator"));
    // The device's back key never leaves the home screen.
    qApp->installEventFilter(this);
}

VelquorHome::~VelquorHome() = default;

void VelquorHome::createChildren()
{
    auto *logout = new QPushButton(tr("Logout"));
    logout->setObjectName(QStringLiteral("logoutButton"));
    connect(logout, &QPushButton::clicked, this, [] { VelquorUtility::logout(); });
    addActionControl(logout);

    welcome = new TextLabel; // the user's name as it was entered
    welcome->setObjectName(QStringLiteral("welcome"));
    welcome->setProperty("role", QStringLiteral("welcome"));
    // A long name on a phone held upright goes on over the next line, not off the edge.
    welcome->setWordWrap(true);
    connect(&message, &ObservableText::valueChanged, welcome, &QLabel::setText);

    auto *delegate = new HomeActionDelegate(this);
    homeList = new QListView;
    homeList->setObjectName(QStringLiteral("homeList"));
    homeList->setItemDelegate(delegate);
    homeList->setSelectionMode(QAbstractItemView::SingleSelection);
    homeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    homeList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    homeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    homeList->setFrameShape(QFrame::NoFrame);
    homeList->setFlow(QListView::LeftToRight);
    homeList->setWrapping(true);
    homeList->setResizeMode(QListView::Adjust);
    // Not uniform: on a narrow phone a tile is as tall as its wrapped texts need.
    homeList->setSpacing(0);
    QScroller::grabGesture(homeList->viewport(), QScroller::LeftMouseButtonGesture);
    // A view leaves its old selection model to whoever set the model.
    QItemSelectionModel *previous = homeList->selectionModel();
    homeList->setModel(new SpokenActions(homeList));
    delete previous;
    connect(homeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &VelquorHome::performAction);
    showActions();
    connect(VelquorModel::getInstance(), &VelquorModel::homeActionCollectionChanged, this,
        &VelquorHome::showActions);
    // Two tiles side by side when there is room for them, one otherwise.
    homeList->installEventFilter(this);

    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(marginsFor(content()->width()));
    content()->installEventFilter(this);
    layout->setSpacing(20);
    layout->addWidget(welcome);
    layout->addWidget(homeList, 1);

    message = tr("Welcome ") + userNameOf(data());
    welcome->setText(message.value());
}

void VelquorHome::showActions()
{
    QAbstractItemModel *actions = VelquorModel::getInstance()->homeActionCollection();
    auto *spoken = static_cast<QIdentityProxyModel *>(homeList->model());
    if (spoken->sourceModel() != actions)
        spoken->setSourceModel(actions);
}

void VelquorHome::performAction()
{
    const QModelIndexList selected = homeList->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QString label = selected.first().data(ObservableListModel::RecordRole).value<HomeAction>().label;
    // An action whose screen is not built yet has none, and does nothing.
    const HomeActionTable::Row *row = HomeActionTable::rowOf(label);
    if (row && !row->screen.isEmpty())
        navigator()->pushRegisteredView(
            row->screen, row->screenData, VelquorUtility::getSlideViewTransition());
}

bool VelquorHome::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back) {
        event->accept();
        return true;
    }
    if (homeList && watched == homeList && type == QEvent::Resize) {
        // Room for a scroll bar is always kept: were the tiles to follow the viewport, a
        // scroll bar appearing for one column would make room for two, which need none.
        const int width
            = homeList->contentsRect().width() - homeList->verticalScrollBar()->sizeHint().width();
        // A pixel less than half, or the list wraps the second tile onto the next line.
        const int tileWidth = width >= 900 ? width / 2 - 1 : width - 1;
        static_cast<HomeActionDelegate *>(homeList->itemDelegate())->setTileWidth(tileWidth);
    }
    if (watched == content() && type == QEvent::Resize && content()->layout())
        content()->layout()->setContentsMargins(marginsFor(content()->width()));
    return View::eventFilter(watched, event);
}
