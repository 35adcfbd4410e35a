#include "view/VelquorHome.h"

#include "Constants.h"
#include "VelquorUtility.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "view/HomeActionDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include <functional>

// Each screen joins the home list once it exists in the source tree: until then its row
// does nothing.
#if __has_include("view/callbacks/CallBackView.h")
#include "view/callbacks/CallBackView.h"
#define VELQUOR_HOME_CALLBACK_VIEW
#endif
#if __has_include("view/callbacks/AddCallBack.h")
#include "view/callbacks/AddCallBack.h"
#define VELQUOR_HOME_ADD_CALLBACK
#endif
#if __has_include("view/callbacks/AssignCallBack.h")
#include "view/callbacks/AssignCallBack.h"
#define VELQUOR_HOME_ASSIGN_CALLBACK
#endif
#if __has_include("view/reporting/Reporting.h")
#include "view/reporting/Reporting.h"
#define VELQUOR_HOME_REPORTING
#endif
#if __has_include("view/user/UserManagement.h")
#include "view/user/UserManagement.h"
#define VELQUOR_HOME_USER_MANAGEMENT
#endif
#if __has_include("view/company/CompanyManagement.h")
#include "view/company/CompanyManagement.h"
#define VELQUOR_HOME_COMPANY_MANAGEMENT
#endif
#if __has_include("view/product/ProductManagement.h")
#include "view/product/ProductManagement.h"
#define VELQUOR_HOME_PRODUCT_MANAGEMENT
#endif
#if __has_include("view/employee/EmployeeManagement.h")
#include "view/employee/EmployeeManagement.h"
#define VELQUOR_HOME_EMPLOYEE_MANAGEMENT
#endif

namespace {
using Opener = std::function<void(ViewNavigator *)>;

template <class Screen> Opener opener(const QVariant &data = {})
{
    return [data](ViewNavigator *navigator) {
        navigator->pushView<Screen>(data, VelquorUtility::getSlideViewTransition());
    };
}

// Action labels and the screens they open, compared in this order.
const QList<std::pair<QString, Opener>> &actionScreens()
{
    static const QList<std::pair<QString, Opener>> table = {
#ifdef VELQUOR_HOME_CALLBACK_VIEW
        {u"My Callbacks"_qs, opener<CallBackView>()},
#endif
#ifdef VELQUOR_HOME_ADD_CALLBACK
        {u"Add New Callbacks"_qs, opener<AddCallBack>(Constants::NEW_CALL_BACK)},
#endif
#ifdef VELQUOR_HOME_ASSIGN_CALLBACK
        {u"Assign Callbacks"_qs, opener<AssignCallBack>()},
#endif
#ifdef VELQUOR_HOME_REPORTING
        {u"Reports"_qs, opener<Reporting>()},
#endif
#ifdef VELQUOR_HOME_USER_MANAGEMENT
        {u"User Management"_qs, opener<UserManagement>()},
#endif
#ifdef VELQUOR_HOME_COMPANY_MANAGEMENT
        {u"Company Management"_qs, opener<CompanyManagement>()},
#endif
#ifdef VELQUOR_HOME_PRODUCT_MANAGEMENT
        {u"Product Management"_qs, opener<ProductManagement>()},
#endif
#ifdef VELQUOR_HOME_EMPLOYEE_MANAGEMENT
        {u"Employee Management"_qs, opener<EmployeeManagement>()},
#endif
    };
    return table;
}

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
} // namespace

VelquorHome::VelquorHome()
{
    setTitle(u"Administrator"_qs);
    // The device's back key never leaves the home screen.
    qApp->installEventFilter(this);
}

VelquorHome::~VelquorHome() = default;

void VelquorHome::createChildren()
{
    auto *logout = new QPushButton(u"Logout"_qs);
    logout->setObjectName(u"logoutButton"_qs);
    connect(logout, &QPushButton::clicked, this, [] { VelquorUtility::logout(); });
    addActionControl(logout);

    welcome = new QLabel;
    welcome->setObjectName(u"welcome"_qs);
    welcome->setProperty("role", u"welcome"_qs);
    connect(&message, &ObservableText::valueChanged, welcome, &QLabel::setText);

    auto *delegate = new HomeActionDelegate(this);
    homeList = new QListView;
    homeList->setObjectName(u"homeList"_qs);
    homeList->setItemDelegate(delegate);
    homeList->setSelectionMode(QAbstractItemView::SingleSelection);
    homeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    homeList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    homeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    homeList->setFrameShape(QFrame::NoFrame);
    homeList->setFlow(QListView::LeftToRight);
    homeList->setWrapping(true);
    homeList->setResizeMode(QListView::Adjust);
    homeList->setUniformItemSizes(true);
    homeList->setSpacing(0);
    QScroller::grabGesture(homeList->viewport(), QScroller::LeftMouseButtonGesture);
    showActions();
    connect(VelquorModel::getInstance(), &VelquorModel::homeActionCollectionChanged, this,
        &VelquorHome::showActions);
    // Two tiles side by side when there is room for them, one otherwise.
    homeList->installEventFilter(this);

    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(40, 28, 40, 28);
    layout->setSpacing(20);
    layout->addWidget(welcome);
    layout->addWidget(homeList, 1);

    message = u"Welcome "_qs + userNameOf(data());
    welcome->setText(message.value());
}

void VelquorHome::showActions()
{
    QAbstractItemModel *actions = VelquorModel::getInstance()->homeActionCollection();
    if (homeList->model() == actions)
        return;
    // A view leaves its old selection model to whoever set the model.
    QItemSelectionModel *previous = homeList->selectionModel();
    homeList->setModel(actions);
    delete previous;
    connect(homeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &VelquorHome::performAction);
}

void VelquorHome::performAction()
{
    const QModelIndexList selected = homeList->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QString label = selected.first().data(ObservableListModel::RecordRole).value<HomeAction>().label;
    for (const auto &[name, open] : actionScreens()) {
        if (name == label) {
            open(navigator());
            return;
        }
    }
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
        homeList->setGridSize({tileWidth, HomeActionDelegate::rowHeight});
    }
    return View::eventFilter(watched, event);
}
