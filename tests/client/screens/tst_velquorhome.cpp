/*
 * Exercises the home screen inside a running navigator: its greeting, its list of actions, the
 * layout of the tiles, and what taps, a return from another screen and the back key do. A fresh
 * fixture is made before each test, and signIn() then fills the shared model's action list and
 * pushes the screen with a user. From there the checks find the label and the list by object name.
 * The order matters: the list is filled before the screen is pushed, and a test that needs another
 * window size resizes before it signs in.
 */
#include "ScreenFixture.h"

#include "model/HomeAction.h"
#include "model/HomeActionTable.h"
#include "resources/VelquorResources.h"
#include "security/vo/UserVO.h"
#include "view/HomeActionDelegate.h"
#include "view/VelquorHome.h"

#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QtTest>

// A screen opened from the home screen.
class AboveHome : public View
{
    Q_OBJECT
};

namespace {
// Kept apart from HomeActionTable, so the screen is tested against a list the test itself
// controls. Order counts: one test compares the rows one by one, and followsTheActionList() takes
// entries 0, 3 and 7, so at least eight must remain. The third text of each entry has to name an
// icon that VelquorResources can deliver.
const QList<HomeAction> allActions = {
    {QStringLiteral("My Callbacks"), QStringLiteral("Click here to see your all call backs to customers."),
        QStringLiteral("mycallbackImage")},
    {QStringLiteral("Add New Callbacks"), QStringLiteral("Click here to add a new Call back to to customer."),
        QStringLiteral("phoneImage")},
    {QStringLiteral("Assign Callbacks"),
        QStringLiteral("Click here to assign call back targets to your team."),
        QStringLiteral("assigncallbackImage")},
    {QStringLiteral("Reports"), QStringLiteral("Click here to view your(/team's) sales reports."),
        QStringLiteral("reportImage")},
    {QStringLiteral("User Management"), QStringLiteral("Click here to add/edit/delete application users."),
        QStringLiteral("userImage")},
    {QStringLiteral("Company Management"),
        QStringLiteral("Click here to add/edit/delete company imformation."), QStringLiteral("companyImage")},
    {QStringLiteral("Product Management"),
        QStringLiteral("Click here to add/edit/delete product imformation."), QStringLiteral("productImage")},
    {QStringLiteral("Employee Management"),
        QStringLiteral("Click here to add/edit/delete Employee imformation."),
        QStringLiteral("employeeImage")},
};
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, and init() runs before each row of that table, so rows do not share a fixture.
class VelquorHomeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void greetsTheUserUnderTheSameTitleForEveryRole_data();
    void greetsTheUserUnderTheSameTitleForEveryRole();
    void listsTheModelsActionsWithTheirIcons();
    void tilesShowTheirWholeTexts_data();
    void tilesShowTheirWholeTexts();
    void followsTheActionList();
    void aRowWithoutItsScreenDoesNothing();
    void everyActionOpensARegisteredScreen();
    void startsWithoutSelectionWhenBuiltAgain();
    void backKeyDoesNothing();

private:
    void signIn(const QString &name, const QString &role);
    // Searches again at each call instead of keeping a pointer, because the list can be replaced
    // when the home screen is built again after a pop.
    QListView *homeList() const { return f->find<QListView>(QStringLiteral("homeList")); }

    std::unique_ptr<ScreenFixture> f;
};

void VelquorHomeTest::init()
{
    // The new fixture is constructed first, and the assignment then destroys the one left by the
    // previous test.
    f = std::make_unique<ScreenFixture>();
}

// What sign-in leaves behind: the actions in the model and the home screen with its user.
void VelquorHomeTest::signIn(const QString &name, const QString &role)
{
    // Held by a shared pointer and handed over inside a QVariant, which keeps the user alive after
    // this function returns.
    auto user = std::make_shared<UserVO>();
    user->setName(name);
    user->setRole(role);
    HomeActionList *actions = VelquorModel::getInstance()->homeActionCollection();
    // The model is reached through getInstance() and may still hold actions from an earlier test.
    // Without this the eight actions would be added to the old ones and the row counts would be
    // off.
    actions->clear();
    for (const HomeAction &action : allActions)
        actions->append(std::make_shared<HomeAction>(action));
    // The screen goes on top of the one already there, so the navigator's length is 2 from here
    // on. Tests that expect no navigation compare with that number.
    f->navigator()->pushView<VelquorHome>(QVariant::fromValue(user));
    f->settle();
}

void VelquorHomeTest::greetsTheUserUnderTheSameTitleForEveryRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    // The first three rows differ in the role alone, so a greeting or title that depended on it
    // would show up as a failure in one of them.
    QTest::newRow("admin") << QStringLiteral("ADMIN") << QStringLiteral("Ada Lind");
    QTest::newRow("manager") << QStringLiteral("MANAGER") << QStringLiteral("Ada Lind");
    QTest::newRow("team member") << QStringLiteral("TEAM MEMBER") << QStringLiteral("Ada Lind");
    // A name is shown as it was entered, markup and all.
    QTest::newRow("a name with markup")
        << QStringLiteral("TEAM MEMBER") << QStringLiteral("<b>Ada</b> &amp; Lind");
}

void VelquorHomeTest::greetsTheUserUnderTheSameTitleForEveryRole()
{
    QFETCH(QString, role);
    QFETCH(QString, name);
    signIn(name, role);
    QCOMPARE(f->active()->title(), QStringLiteral("Administrator"));
    auto *welcome = f->find<QLabel>(QStringLiteral("welcome"));
    // text() returns the stored string even when the label interprets it as markup, so this
    // comparison alone cannot tell. A label that parsed the last row's name would have the
    // accessible name "Welcome Ada & Lind", which the check at the end catches.
    QCOMPARE(welcome->text(), QStringLiteral("Welcome ") + name);
    QCOMPARE(static_cast<VelquorHome *>(f->active())->message.value(), QStringLiteral("Welcome ") + name);
    // What a screen reader reads out is what the label draws.
    QCOMPARE(QAccessible::queryAccessibleInterface(welcome)->text(QAccessible::Name),
        QStringLiteral("Welcome ") + name);
}

void VelquorHomeTest::listsTheModelsActionsWithTheirIcons()
{
    signIn(QStringLiteral("Ada"), QStringLiteral("ADMIN"));
    QAbstractItemModel *shown = homeList()->model();
    QCOMPARE(shown->rowCount(), allActions.size());
    for (int row = 0; row < shown->rowCount(); ++row) {
        // RecordRole yields the whole action and not a display text, so label, message and icon
        // can be compared in one go.
        const auto action = shown->index(row, 0).data(ObservableListModel::RecordRole).value<HomeAction>();
        QCOMPARE(action, allActions.at(row));
        QVERIFY2(!VelquorResources::icon(action.icon).isNull(), qPrintable(action.icon));
        // Each row is a large touch target.
        QVERIFY(homeList()->visualRect(shown->index(row, 0)).height() >= 88);
    }
}

void VelquorHomeTest::tilesShowTheirWholeTexts_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("columns");
    // On a tablet the screen keeps its wide margins and its tiles of one height.
    QTest::addColumn<bool>("tablet");
    QTest::newRow("1280 by 800") << QSize(1280, 800) << 2 << true;
    QTest::newRow("1024 by 768") << QSize(1024, 768) << 2 << true;
    // Column count and tablet layout are separate expectations: an 800 pixel wide tablet gets one
    // column like a phone, but keeps the tablet's margins and fixed tile height.
    QTest::newRow("portrait") << QSize(800, 1280) << 1 << true;
    // Phones held upright: narrow tiles whose titles and messages wrap.
    QTest::newRow("phone 360 by 640") << QSize(360, 640) << 1 << false;
    QTest::newRow("phone 400 by 700") << QSize(400, 700) << 1 << false;
    QTest::newRow("phone 480 by 800") << QSize(480, 800) << 1 << false;
}

void VelquorHomeTest::tilesShowTheirWholeTexts()
{
    QFETCH(QSize, window);
    QFETCH(int, columns);
    QFETCH(bool, tablet);
    // Resized before signing in, so the screen is built at the size under test.
    f->app->window()->resize(window);
    // A long name, which a phone's width cannot hold on one line.
    const QString name = QStringLiteral("Alexandra Konstantinopoulou-Fairweather");
    signIn(name, QStringLiteral("ADMIN"));
    QAbstractItemModel *shown = homeList()->model();
    // Asks the view afresh at each call, since the rectangles change while the list is still being
    // laid out. Two tiles with the same top stand side by side, which is how the wait below
    // recognises two columns.
    auto rect = [&](int row) { return homeList()->visualRect(shown->index(row, 0)); };
    // The list lays its items out a moment after it is sized.
    QTRY_COMPARE(rect(1).top() == rect(0).top(), columns == 2);
    for (int row = 0; row < shown->rowCount(); ++row) {
        const auto action = shown->index(row, 0).data(ObservableListModel::RecordRole).value<HomeAction>();
        // Whole within the list, none cut by its right edge, and neither text cut short.
        QVERIFY(rect(row).right() < homeList()->viewport()->width());
        // Runs the delegate's own layout on the rectangle the view really gave the tile, with the
        // list's font, so the result describes this tile at this width.
        const auto layout = HomeActionDelegate::layOut(action, rect(row), homeList()->font());
        QVERIFY2(layout.whole, qPrintable(action.label + QStringLiteral(": ") + action.message));
        // A text shortened with an ellipsis would differ from the action's own text here.
        QCOMPARE(layout.titleText, action.label);
        QCOMPARE(layout.messageText, action.message);
        // The tile is tall enough for every wrapped line of both.
        QVERIFY2(layout.tile.contains(layout.title) && layout.tile.contains(layout.message),
            qPrintable(action.label));
        QVERIFY(rect(row).height() >= layout.height);
        // Tablet tiles have one fixed height. On a phone the height may grow with the wrapped
        // lines, so the check above sets just a lower bound.
        if (tablet)
            QCOMPARE(rect(row).height(), HomeActionDelegate::rowHeight);
        // No two tiles overlap.
        if (row > 0)
            QVERIFY(!rect(row).intersects(rect(row - 1)));
    }
    // Relative to the parent widget, as is the label's geometry further down; comparing the two
    // needs both to have the same parent.
    const QRect list = homeList()->geometry();
    // A phone may lose at most 24 pixels on each side: at 360 pixels the list must be at least 312
    // wide.
    if (tablet)
        QCOMPARE(list.left(), 40);
    else
        QVERIFY2(list.width() >= window.width() - 2 * 24, qPrintable(QString::number(list.width())));

    // The greeting wraps within the screen and shows every line.
    auto *welcome = f->find<QLabel>(QStringLiteral("welcome"));
    QCOMPARE(welcome->text(), QStringLiteral("Welcome ") + name);
    QVERIFY(welcome->geometry().right() < f->active()->width());
    // Measures the greeting at the label's width with practically unlimited height (1 << 20), so
    // the width alone decides the wrapping. Word wrap does not split a word, so a word too long
    // for the label makes the measured width exceed it, which is why width and height are both
    // checked.
    const QRect text = QFontMetrics(welcome->font())
                           .boundingRect(QRect(0, 0, welcome->contentsRect().width(), 1 << 20),
                               Qt::TextWordWrap, welcome->text());
    QVERIFY2(text.width() <= welcome->contentsRect().width(), qPrintable(QString::number(text.width())));
    QVERIFY2(text.height() <= welcome->contentsRect().height(),
        qPrintable(QStringLiteral("%1 > %2").arg(text.height()).arg(welcome->contentsRect().height())));
    // bottom() is the last pixel row inside the rectangle, so a strict comparison is enough to
    // rule out an overlap.
    QVERIFY(welcome->geometry().bottom() < list.top());
}

void VelquorHomeTest::followsTheActionList()
{
    signIn(QStringLiteral("Ada"), QStringLiteral("TEAM MEMBER"));
    HomeActionList *actions = VelquorModel::getInstance()->homeActionCollection();
    // The list is changed in place while the screen is showing it, so the view has to follow the
    // list's own change notices.
    actions->clear();
    actions->append(std::make_shared<HomeAction>(allActions.at(0)));
    QCOMPARE(homeList()->model()->rowCount(), 1);
    // A sign-in that gives the model a new list is shown too.
    auto *replacement = new HomeActionList;
    replacement->append(std::make_shared<HomeAction>(allActions.at(3)));
    replacement->append(std::make_shared<HomeAction>(allActions.at(7)));
    // From here on the model has another list, and the pointer in actions is no longer the one on
    // show. The expected count of 2 cannot come from the old list, which has one entry.
    VelquorModel::getInstance()->setHomeActionCollection(replacement);
    QCOMPARE(homeList()->model()->rowCount(), 2);
}

void VelquorHomeTest::aRowWithoutItsScreenDoesNothing()
{
    signIn(QStringLiteral("Ada"), QStringLiteral("ADMIN"));
    HomeActionList *actions = VelquorModel::getInstance()->homeActionCollection();
    // Added after sign-in as the ninth row, with a label that HomeActionTable does not know.
    actions->append(std::make_shared<HomeAction>(HomeAction{QStringLiteral("Something Else"), {}, {}}));
    const int last = homeList()->model()->rowCount() - 1;
    // The click goes to the viewport because that is where an item view receives its mouse events,
    // and visualRect() uses the same coordinates.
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
        // Compares addresses, not contents: the lookup has to return this very row. That is also
        // why labels must be unique, as a second row with the same label could not be found by it.
        QCOMPARE(HomeActionTable::rowOf(row.action.label), &row);
        QVERIFY(!row.roles.isEmpty());
        // A row may leave its screen empty. A name that is given must be registered with the
        // navigator.
        if (!row.screen.isEmpty())
            QVERIFY2(ViewNavigator::isRegistered(row.screen), qPrintable(row.screen));
    }
    QVERIFY(!HomeActionTable::rowOf(QStringLiteral("Something Else")));
}

void VelquorHomeTest::startsWithoutSelectionWhenBuiltAgain()
{
    signIn(QStringLiteral("Ada"), QStringLiteral("ADMIN"));
    {
        // Selected without opening its screen: the selection left behind is what counts.
        const QSignalBlocker quiet(homeList()->selectionModel());
        homeList()->setCurrentIndex(homeList()->model()->index(2, 0));
    }
    // Makes sure there is a selection to lose; otherwise the final check would pass without
    // proving anything.
    QVERIFY(homeList()->selectionModel()->hasSelection());
    f->navigator()->pushView<AboveHome>();
    f->navigator()->popView();
    f->settle();
    QVERIFY(qobject_cast<VelquorHome *>(f->active()));
    QVERIFY(!homeList()->selectionModel()->hasSelection());
    // The user is not passed in again, so the greeting shows that the rebuilt screen got its data
    // back.
    QCOMPARE(f->find<QLabel>(QStringLiteral("welcome"))->text(), QStringLiteral("Welcome Ada"));
}

void VelquorHomeTest::backKeyDoesNothing()
{
    signIn(QStringLiteral("Ada"), QStringLiteral("ADMIN"));
    homeList()->setFocus();
    QTest::keyClick(homeList(), Qt::Key_Back);
    // Sent to the screen itself as well, since a key pressed in the list reaches the screen only
    // if the list leaves it unhandled.
    QTest::keyClick(f->active(), Qt::Key_Back);
    QCOMPARE(f->navigator()->length(), 2);
    QVERIFY(qobject_cast<VelquorHome *>(f->active()));
}

// The moc output is included below because classes with Q_OBJECT are declared in this source file
// and not in a header.
QTEST_MAIN(VelquorHomeTest)
#include "tst_velquorhome.moc"
