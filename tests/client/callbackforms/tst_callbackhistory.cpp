/*
 * Checks the callback history callout and the row renderer behind it. The tests put records into
 * the shared VelquorModel, open the callout over the application window of a ScreenFixture, and
 * then read its labels, its list model or a grabbed picture of its viewport; the row test calls
 * HistoryRendrer directly, with no callout. Records refer to contacts, products and users by id,
 * so the names expected depend on what init and the test itself added to the model. The busy flag
 * is static and outlives a callout, hence its reset in init.
 */
#include "Records.h"
#include "ScreenFixture.h"
#include "support/TapTargets.h"
#include "toolkit/core/Clock.h"
#include "view/callbacks/EmployeeCallBackHistory.h"
#include "view/callbacks/HistoryRendrer.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {
// Day and hour have one digit and the minute is below ten, so the expected "5 Mar 2024, 9:05"
// shows that only the minute is padded with a zero.
const QDateTime due(QDate(2024, 3, 5), QTime(9, 5));

// The contact id is fixed at 1, which namesItsContact relies on when it adds or leaves out contact
// 1.
std::shared_ptr<CallBackVo> answered(int id, int product, int caller, int potential)
{
    auto callback = records::callback(id, 1, product, due);
    callback->setUser_id(caller);
    callback->setPotential(potential);
    callback->setAction(QStringLiteral("Request Callback"));
    callback->setComment(QStringLiteral("wants a demo"));
    // The line break matters: a row must show these details on one line, with a space in its
    // place.
    callback->setDetails(QStringLiteral("first call\nsecond line"));
    return callback;
}

// The copies of the potential image painted on one line of a picture: runs of its gold.
int goldRuns(const QImage &image, int y, int fromX, int toX)
{
    int runs = 0;
    bool inside = false;
    // The range is half-open and clipped to the picture, since a row may reach beyond it and
    // pixelColor needs valid coordinates.
    for (int x = qMax(0, fromX); x < qMin(image.width(), toX); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The tolerances let slightly blended pixels count as gold: green may be 134 to 192, which
        // still keeps out white at 255.
        const bool gold
            = qAbs(c.red() - 0xe8) < 30 && qAbs(c.green() - 0xa3) < 30 && qAbs(c.blue() - 0x17) < 40;
        // A run counts at its first gold pixel only. Gold, gold, other, gold gives 2; two images
        // that touched would count as one.
        if (gold && !inside)
            ++runs;
        inside = gold;
    }
    return runs;
}
} // namespace

class CallBackHistoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;
    VelquorModel *model() const { return VelquorModel::getInstance(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ScreenFixture>();
        // Product 1 and user 4 are the ids the rows below resolve to names.
        model()->allGroupProducts()->append(records::product(1, QStringLiteral("Widget")));
        model()->allGroupUsersCollection()->append(records::user(4, QStringLiteral("Ada Caller"), 2));
        // A test that fails between setting the flag and clearing it returns early, so the next
        // one cannot count on finding it false.
        EmployeeCallBackHistory::isBusyVisible() = false;
    }
    void cleanup()
    {
        // Popups are closed while the window they are looked up from still exists. findChildren
        // returns a finished list, so closing one does not disturb the loop.
        for (PopUp *popUp : f->app->window()->findChildren<PopUp *>())
            popUp->closePopUp();
        f.reset();
    }

    void rowShowsItsRecord_data();
    void rowShowsItsRecord();
    void potentialImagesFollowTheRowsWhileScrolling();
    void opensCentredOverTheApplicationWithTheHistoryInReplyOrder();
    void closes_data();
    void closes();
    void namesItsContact_data();
    void namesItsContact();
};

void CallBackHistoryTest::rowShowsItsRecord_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("potential");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("calledBy");
    QTest::newRow("potential three") << 1 << 4 << 3 << QStringLiteral("Widget")
                                     << QStringLiteral("Ada Caller");
    QTest::newRow("potential none") << 1 << 4 << 0 << QStringLiteral("Widget")
                                    << QStringLiteral("Ada Caller");
    // A negative potential must lay out like zero: no images at all.
    QTest::newRow("potential below none")
        << 1 << 4 << -2 << QStringLiteral("Widget") << QStringLiteral("Ada Caller");
    // Neither id was added in init, so both names must come out empty.
    QTest::newRow("product and caller unknown") << 99 << 77 << 2 << QString() << QString();
    QTest::newRow("no caller recorded") << 1 << 0 << 1 << QStringLiteral("Widget") << QString();
}

void CallBackHistoryTest::rowShowsItsRecord()
{
    QFETCH(int, product);
    QFETCH(int, caller);
    QFETCH(int, potential);
    QFETCH(QString, productName);
    QFETCH(QString, calledBy);
    HistoryRendrer rendrer;
    // The layout needs only a record, a rectangle and a font, here the default one, so no widget
    // has to be shown.
    const auto row = rendrer.layOut(answered(1, product, caller, potential).get(), QRect(0, 0, 476, 112), {});
    QCOMPARE(row.productName, productName);
    QCOMPARE(row.calledBy, calledBy);
    // One rectangle for each point of potential: 3 gives three, -2 is raised to 0 and gives none.
    QCOMPARE(row.potentialGroup.size(), qMax(0, potential));
    QCOMPARE(row.dueTime, QStringLiteral("5 Mar 2024, 9:05"));
    QCOMPARE(row.outcome, QStringLiteral("Request Callback \u2014 wants a demo"));
    QCOMPARE(row.details, QStringLiteral("first call second line"));
    // Everything stays inside the row's card.
    for (const QRect &place : row.potentialGroup)
        QVERIFY(row.card.contains(place));
    QVERIFY(row.card.contains(row.detailsRect));

    // A record without an outcome says so rather than leaving the line blank.
    auto open = records::callback(2, 1, product, due);
    QCOMPARE(rendrer.layOut(open.get(), QRect(0, 0, 476, 112), {}).outcome, QStringLiteral("No outcome yet"));
}

// Potentials run 0, 1, 2, 3, 4, 5, 0 and so on, because 7 leaves 1 when divided by 6. Neighbouring
// rows therefore always differ, and images left over from another row would show as a wrong count.
void CallBackHistoryTest::potentialImagesFollowTheRowsWhileScrolling()
{
    QList<std::shared_ptr<CallBackVo>> history;
    for (int i = 0; i < 60; ++i)
        history.append(answered(100 + i, 1, 4, (i * 7) % 6));
    model()->employeeHistoryCallBacks()->setRecords(history);
    EmployeeCallBackHistory *callout = EmployeeCallBackHistory::openOver(f->app->window());
    QVERIFY(callout);
    QListView *list = callout->historyList();
    QTRY_VERIFY(list->isVisible());

    // Down to the end, then back to the middle: every row on screen is painted with the
    // images of the record it shows now.
    for (int value : {list->verticalScrollBar()->maximum(), list->verticalScrollBar()->maximum() / 2}) {
        list->verticalScrollBar()->setValue(value);
        // visualRect uses viewport coordinates too, so at a device pixel ratio of 1 a row's
        // rectangle points straight into this picture.
        const QImage picture = list->viewport()->grab().toImage();
        int checked = 0;
        for (int row = 0; row < history.size(); ++row) {
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            const auto layout = callout->rendrer()->layOut(history.at(row).get(), cell, list->font());
            // The line of the images, a little below their top edge.
            const int y = layout.calledByRect.top() + 2;
            // Rows scrolled out of view have their line above or below the picture and are passed
            // over.
            if (y < 0 || y >= picture.height())
                continue;
            // Counting stops where the caller's text begins, so only the image area is measured.
            QCOMPARE(
                goldRuns(picture, y, cell.left(), layout.calledByRect.left()), history.at(row)->potential());
            ++checked;
        }
        // Guards against passing with every row skipped and nothing compared.
        QVERIFY(checked >= 2);
    }
}

void CallBackHistoryTest::opensCentredOverTheApplicationWithTheHistoryInReplyOrder()
{
    // The ids 3, 1, 2 are in neither rising nor falling order, so a list sorted by id would fail
    // here.
    const QList<std::shared_ptr<CallBackVo>> history
        = {answered(3, 1, 4, 1), answered(1, 1, 4, 2), answered(2, 1, 4, 3)};
    model()->employeeHistoryCallBacks()->setRecords(history);
    QWidget *window = f->app->window();
    // No window is passed, yet the callout must still end up as a child of the application window.
    EmployeeCallBackHistory *callout = EmployeeCallBackHistory::openOver();
    QVERIFY(callout);
    QVERIFY(callout->isOpen());
    QVERIFY(!callout->isModal());
    QCOMPARE(callout->size(), QSize(500, 350));
    QCOMPARE(callout->parentWidget(), window);
    // Both centres are in the window's coordinates. One pixel of slack is needed because an odd
    // difference in size cannot be split evenly.
    QVERIFY(qAbs(callout->geometry().center().x() - window->rect().center().x()) <= 1);
    QVERIFY(qAbs(callout->geometry().center().y() - window->rect().center().y()) <= 1);
    QCOMPARE(TapTargets::tooSmall(callout).join(QStringLiteral(", ")), QString());

    QAbstractItemModel *rows = callout->historyList()->model();
    QCOMPARE(rows->rowCount(), 3);
    // Compares addresses, so the list must hand out the model's own records and not copies.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(rows->index(row, 0).data(ObservableListModel::RecordRole).value<QObject *>(),
            history.at(row).get());

    // The busy display follows the history load's flag.
    auto *busy = callout->findChild<QWidget *>(QStringLiteral("busyDisplay"));
    QVERIFY(busy && !busy->isVisible());
    EmployeeCallBackHistory::isBusyVisible() = true;
    // Checked without waiting: setting the flag must show the display at once.
    QVERIFY(busy->isVisible());
    EmployeeCallBackHistory::isBusyVisible() = false;
}

void CallBackHistoryTest::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("tap on its title") << QStringLiteral("title");
    QTest::newRow("tap on its button") << QStringLiteral("button");
    QTest::newRow("focus moving away") << QStringLiteral("focus");
}

void CallBackHistoryTest::closes()
{
    QFETCH(QString, how);
    model()->employeeHistoryCallBacks()->append(answered(1, 1, 4, 2));
    // QPointer turns null when the object is deleted, so the wait below proves destruction, not
    // just hiding.
    QPointer<EmployeeCallBackHistory> callout = EmployeeCallBackHistory::openOver(f->app->window());
    QVERIFY(callout && callout->isOpen());
    if (how == u"title")
        QTest::mouseClick(callout->findChild<QLabel *>(QStringLiteral("historyTitle")), Qt::LeftButton);
    else if (how == u"button")
        QTest::mouseClick(
            callout->findChild<QPushButton *>(QStringLiteral("closeHistoryButton")), Qt::LeftButton);
    else
        QTest::mouseClick(f->find<QLineEdit>(QStringLiteral("userName")), Qt::LeftButton);
    // Closed and gone: the next history opens a callout of its own.
    QTRY_VERIFY(!callout);
}

void CallBackHistoryTest::namesItsContact_data()
{
    // A null QString, not merely an empty one, stands for the missing contact.
    QTest::addColumn<QString>("name"); // none: the contact is not in the model
    QTest::addColumn<QString>("title");
    QTest::newRow("known contact") << QStringLiteral("Ann Able")
                                   << QStringLiteral("Callback history of Ann Able");
    QTest::newRow("name as typed") << QStringLiteral("<b>Bo</b> & Co")
                                   << QStringLiteral("Callback history of <b>Bo</b> & Co");
    QTest::newRow("unknown contact") << QString() << QStringLiteral("Callback history");
}

// A history asked for one callback may answer after the user has chosen another callback, of
// another contact: its title says whose history it is.
void CallBackHistoryTest::namesItsContact()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    if (!name.isNull())
        model()->allGroupEmployees()->append(records::contact(1, name, 10));
    // Contact 2 is present in each case, so with contact 1 missing the title must not borrow
    // another contact's name.
    model()->allGroupEmployees()->append(records::contact(2, QStringLiteral("Other Contact"), 10));
    model()->employeeHistoryCallBacks()->append(answered(1, 1, 4, 2));
    EmployeeCallBackHistory *callout = EmployeeCallBackHistory::openOver(f->app->window());
    QVERIFY(callout);
    auto *heading = callout->findChild<QLabel *>(QStringLiteral("historyTitle"));
    QCOMPARE(heading->text(), title);
    // text() returns the stored string however it is drawn; only the format shows that tags such
    // as <b> are not rendered.
    QCOMPARE(heading->textFormat(), Qt::PlainText);
}

QTEST_MAIN(CallBackHistoryTest)
#include "tst_callbackhistory.moc"
