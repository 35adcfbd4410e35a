#include "ScreenFixture.h"

#include "model/HomeAction.h"
#include "model/HomeActionTable.h"
#include "resources/VelquorResources.h"
#include "security/vo/UserVO.h"
#include "view/HomeActionDelegate.h"
#include "view/VelquorHome.h"

#include <QLabel>
#include <QListView>
#include <QtTest>

// A screen opened from the home screen.
class AboveHome : public View
{
    Q_OBJECT
};

namespace {
const QList<HomeAction> allActions = {
    {u"My Callbacks"_qs, u"Click here to see your all call backs to customers."_qs, u"mycallbackImage"_qs},
    {u"Add New Callbacks"_qs, u"Click here to add a new Call back to to customer."_qs, u"phoneImage"_qs},
    {u"Assign Callbacks"_qs, u"Click here to assign call back targets to your team."_qs,
        u"assigncallbackImage"_qs},
    {u"Reports"_qs, u"Click here to view your(/team's) sales reports."_qs, u"reportImage"_qs},
    {u"User Management"_qs, u"Click here to add/edit/delete application users."_qs, u"userImage"_qs},
    {u"Company Management"_qs, u"Click here to add/edit/delete company imformation."_qs, u"companyImage"_qs},
    {u"Product Management"_qs, u"Click here to add/edit/delete product imformation."_qs, u"productImage"_qs},
    {u"Employee Management"_qs, u"Click here to add/edit/delete Employee imformation."_qs,
        u"employeeImage"_qs},
};
} // namespace

class VelquorHomeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void greetsTheUserUnderTheSameTitleForEveryRole_data();
    void greetsTheUserUnderTheSameTitleForEveryRole();
    void listsTheModelsActionsWithTheirIcons();
    void tilesShowTheirWholeTextsAtTabletSizes_data();
    void tilesShowTheirWholeTextsAtTabletSizes();
    void followsTheActionList();
    void aRowWithoutItsScreenDoesNothing();
    void everyActionOpensARegisteredScreen();
    void startsWithoutSelectionWhenBuiltAgain();
    void backKeyDoesNothing();

private:
    void signIn(const QString &name, const QString &role);
    QListView *homeList() const { return f->find<QListView>(u"homeList"_qs); }

    std::unique_ptr<ScreenFixture> f;
};

void VelquorHomeTest::init()
{
    f = std::make_unique<ScreenFixture>();
}

// What sign-in leaves behind: the actions in the model and the home screen with its user.
void VelquorHomeTest::signIn(const QString &name, const QString &role)
{
    auto user = std::make_shared<UserVO>();
    user->setName(name);
    user->setRole(role);
    HomeActionList *actions = VelquorModel::getInstance()->homeActionCollection();
    actions->clear();
    for (const HomeAction &action : allActions)
        actions->append(std::make_shared<HomeAction>(action));
    f->navigator()->pushView<VelquorHome>(QVariant::fromValue(user));
    f->settle();
}

void VelquorHomeTest::greetsTheUserUnderTheSameTitleForEveryRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("admin") << u"ADMIN"_qs;
    QTest::newRow("manager") << u"MANAGER"_qs;
    QTest::newRow("team member") << u"TEAM MEMBER"_qs;
}

void VelquorHomeTest::greetsTheUserUnderTheSameTitleForEveryRole()
{
    QFETCH(QString, role);
    signIn(u"Ada Lind"_qs, role);
    QCOMPARE(f->active()->title(), u"Administrator"_qs);
    QCOMPARE(f->find<QLabel>(u"welcome"_qs)->text(), u"Welcome Ada Lind"_qs);
    QCOMPARE(static_cast<VelquorHome *>(f->active())->message.value(), u"Welcome Ada Lind"_qs);
}

void VelquorHomeTest::listsTheModelsActionsWithTheirIcons()
{
    signIn(u"Ada"_qs, u"ADMIN"_qs);
    QAbstractItemModel *shown = homeList()->model();
    QCOMPARE(shown->rowCount(), allActions.size());
    for (int row = 0; row < shown->rowCount(); ++row) {
        const auto action = shown->index(row, 0).data(ObservableListModel::RecordRole).value<HomeAction>();
        QCOMPARE(action, allActions.at(row));
        QVERIFY2(!VelquorResources::icon(action.icon).isNull(), qPrintable(action.icon));
        // Each row is a large touch target.
        QVERIFY(homeList()->visualRect(shown->index(row, 0)).height() >= 88);
    }
}

void VelquorHomeTest::tilesShowTheirWholeTextsAtTabletSizes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("columns");
    QTest::newRow("1280 by 800") << QSize(1280, 800) << 2;
    QTest::newRow("1024 by 768") << QSize(1024, 768) << 2;
    QTest::newRow("portrait") << QSize(800, 1280) << 1;
}

void VelquorHomeTest::tilesShowTheirWholeTextsAtTabletSizes()
{
    QFETCH(QSize, window);
    QFETCH(int, columns);
    f->app->window()->resize(window);
    signIn(u"Ada"_qs, u"ADMIN"_qs);
    QAbstractItemModel *shown = homeList()->model();
    auto rect = [&](int row) { return homeList()->visualRect(shown->index(row, 0)); };
    // The list lays its items out a moment after it is sized.
    QTRY_COMPARE(rect(1).top() == rect(0).top(), columns == 2);
    for (int row = 0; row < shown->rowCount(); ++row) {
        const auto action = shown->index(row, 0).data(ObservableListModel::RecordRole).value<HomeAction>();
        // Whole within the list, none cut by its right edge, and neither text cut short.
        QVERIFY(rect(row).right() < homeList()->viewport()->width());
        QVERIFY2(HomeActionDelegate::layOut(action, rect(row), homeList()->font()).whole,
            qPrintable(action.message));
    }
}

void VelquorHomeTest::followsTheActionList()
{
    signIn(u"Ada"_qs, u"TEAM MEMBER"_qs);
    HomeActionList *actions = VelquorModel::getInstance()->homeActionCollection();
    actions->clear();
    actions->append(std::make_shared<HomeAction>(allActions.at(0)));
    QCOMPARE(homeList()->model()->rowCount(), 1);
    // A sign-in that gives the model a new list is shown too.
    auto *replacement = new HomeActionList;
    replacement->append(std::make_shared<HomeAction>(allActions.at(3)));
    replacement->append(std::make_shared<HomeAction>(allActions.at(7)));
    VelquorModel::getInstance()->setHomeActionCollection(replacement);
    QCOMPARE(homeList()->model()->rowCount(), 2);
}

void VelquorHomeTest::aRowWithoutItsScreenDoesNothing()
{
    signIn(u"Ada"_qs, u"ADMIN"_qs);
    HomeActionList *actions = VelquorModel::getInstance()->homeActionCollection();
    actions->append(std::make_shared<HomeAction>(HomeAction{u"Something Else"_qs, {}, {}}));
    const int last = homeList()->model()->rowCount() - 1;
    QTest::mouseClick(homeList()->viewport(), Qt::LeftButton, {},
        homeList()->visualRect(homeList()->model()->index(last, 0)).center());
    QVERIFY(qobject_cast<VelquorHome *>(f->active()));
    QCOMPARE(f->navigator()->length(), 2);
}

// The table names screens by class: a misspelt name would give a tile that does nothing.
void VelquorHomeTest::everyActionOpensARegisteredScreen()
{
    QSet<QString> labels;
    for (const HomeActionTable::Row &row : HomeActionTable::rows()) {
        QVERIFY2(!labels.contains(row.action.label), qPrintable(row.action.label));
        labels.insert(row.action.label);
        QCOMPARE(HomeActionTable::rowOf(row.action.label), &row);
        QVERIFY(!row.roles.isEmpty());
        if (!row.screen.isEmpty())
            QVERIFY2(ViewNavigator::isRegistered(row.screen), qPrintable(row.screen));
    }
    QVERIFY(!HomeActionTable::rowOf(u"Something Else"_qs));
}

void VelquorHomeTest::startsWithoutSelectionWhenBuiltAgain()
{
    signIn(u"Ada"_qs, u"ADMIN"_qs);
    {
        // Selected without opening its screen: the selection left behind is what counts.
        const QSignalBlocker quiet(homeList()->selectionModel());
        homeList()->setCurrentIndex(homeList()->model()->index(2, 0));
    }
    QVERIFY(homeList()->selectionModel()->hasSelection());
    f->navigator()->pushView<AboveHome>();
    f->navigator()->popView();
    f->settle();
    QVERIFY(qobject_cast<VelquorHome *>(f->active()));
    QVERIFY(!homeList()->selectionModel()->hasSelection());
    QCOMPARE(f->find<QLabel>(u"welcome"_qs)->text(), u"Welcome Ada"_qs);
}

void VelquorHomeTest::backKeyDoesNothing()
{
    signIn(u"Ada"_qs, u"ADMIN"_qs);
    homeList()->setFocus();
    QTest::keyClick(homeList(), Qt::Key_Back);
    QTest::keyClick(f->active(), Qt::Key_Back);
    QCOMPARE(f->navigator()->length(), 2);
    QVERIFY(qobject_cast<VelquorHome *>(f->active()));
}

QTEST_MAIN(VelquorHomeTest)
#include "tst_velquorhome.moc"
