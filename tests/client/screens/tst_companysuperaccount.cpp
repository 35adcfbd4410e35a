/*
 * Drives the company registration form with simulated clicks and keys, and checks what it sends,
 * what it refuses and whether its layout fits the screen. Before each test or data row, init()
 * builds a ScreenFixture and opens the form from the login screen. A registration ends up in the
 * list of RecordingCommand, which never answers, so the busy flag stays raised after a successful
 * send. That flag and the clock outlive a single test: the fixture lowers the flag at the next
 * start, and cleanup() resets the clock.
 */
#include "ScreenFixture.h"

#include "security/vo/GroupVo.h"
#include "toolkit/core/Clock.h"
#include "view/BusyDisplay.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

namespace {
// Object names of the six inputs. goodEntries() and the field numbers in the data rows use the
// same order, so index 3 is primaryEMail in all three places, and a change of order has to be made
// in each.
const QStringList fieldNames
    = {QStringLiteral("groupName"), QStringLiteral("ownerName"), QStringLiteral("companyName"),
        QStringLiteral("primaryEMail"), QStringLiteral("contactNo"), QStringLiteral("website")};

// Entries the form accepts as they stand. The spaces around the group name are deliberate: they
// would be lost if the form trimmed its input.
QStringList goodEntries()
{
    return {QStringLiteral(" Acme Group "), QStringLiteral("Ada Lind"), QStringLiteral("Acme Ltd"),
        QStringLiteral("ada@acme.example"), QStringLiteral("+47 22 33 44 55"),
        QStringLiteral("www.acme.example")};
}
} // namespace

class CompanySuperAccountTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { Clock::reset(); }
    void registrationSendsTheEntriesAsTyped();
    void refusedEntriesStopTheRegistration_data();
    void refusedEntriesStopTheRegistration();
    void cancelReturnsWithoutARequest();
    void busyDisplayFollowsTheClassLevelFlag();
    void formStaysWholeAtDeviceSizes_data();
    void formStaysWholeAtDeviceSizes();
    void theFieldBeingTypedInStaysInSightOverTheKeyboard_data();
    void theFieldBeingTypedInStaysInSightOverTheKeyboard();

private:
    void openForm();
    void fill(const QStringList &entries);

    std::unique_ptr<ScreenFixture> f;
};

void CompanySuperAccountTest::init()
{
    f = std::make_unique<ScreenFixture>();
    openForm();
}

// A failed check here leaves only this helper. As it is called from init(), Qt Test then skips the
// test function itself, so no test runs on the wrong screen.
void CompanySuperAccountTest::openForm()
{
    QTest::mouseClick(f->find(QStringLiteral("createAccountButton")), Qt::LeftButton);
    f->settle();
    QVERIFY(qobject_cast<CompanySuperAccount *>(f->active()));
    QCOMPARE(f->active()->title(), QStringLiteral("Company Super Account"));
}

// Sends real key presses instead of setting the text, so the input passes through the field as a
// user's would. The keys add to what a field already holds, so the form should be empty, and an
// empty entry types nothing. The list needs one entry for each field name.
void CompanySuperAccountTest::fill(const QStringList &entries)
{
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        auto *edit = f->find<QLineEdit>(fieldNames.at(i));
        edit->setFocus();
        QTest::keyClicks(edit, entries.at(i));
    }
}

void CompanySuperAccountTest::registrationSendsTheEntriesAsTyped()
{
    // A fixed time lets createdOn be compared exactly.
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 7, 3));
    Clock::setFixed(now);
    fill(goodEntries());
    // A double tap registers once: the second comes while the first is under way.
    QTest::mouseClick(f->find(QStringLiteral("createAccountBtn")), Qt::LeftButton);
    QTest::mouseClick(f->find(QStringLiteral("createAccountBtn")), Qt::LeftButton);

    QCOMPARE(RecordingCommand::events().size(), 1);
    const VelquorEvent &event = RecordingCommand::events().first();
    QCOMPARE(event.type(), VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT);
    // The pointer is checked before it is followed, so an event without a group fails the test and
    // does not crash it.
    QVERIFY(event.newGroupVo);
    const GroupVo &group = *event.newGroupVo;
    QCOMPARE(group.groupName, QStringLiteral(" Acme Group ")); // not trimmed
    QCOMPARE(group.owner, QStringLiteral("Ada Lind"));
    QCOMPARE(group.companyName, QStringLiteral("Acme Ltd"));
    QCOMPARE(group.primaryEMail, QStringLiteral("ada@acme.example"));
    QCOMPARE(group.contactNo, QStringLiteral("+47 22 33 44 55"));
    QCOMPARE(group.website, QStringLiteral("www.acme.example"));
    QCOMPARE(group.createdOn, now);
    QVERIFY(group.isActive);
    // The ids and the modification date keep their unset values; the form fills in only the
    // creation time and the active mark.
    QCOMPARE(group.group_id, 0);
    QCOMPARE(group.createdBy, 0);
    QCOMPARE(group.modifiedBy, 0);
    QVERIFY(!group.modifiedOn.isValid());
    QVERIFY(CompanySuperAccount::isBusyVisible());
    // The form stays as it is until the reply decides.
    QVERIFY(qobject_cast<CompanySuperAccount *>(f->active()));
    QCOMPARE(f->find<QLineEdit>(QStringLiteral("groupName"))->text(), QStringLiteral(" Acme Group "));
}

void CompanySuperAccountTest::refusedEntriesStopTheRegistration_data()
{
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QString>("entry");
    QTest::newRow("no group name") << QList<int>{0} << QString();
    QTest::newRow("blank owner") << QList<int>{1} << QStringLiteral("   ");
    QTest::newRow("no company name") << QList<int>{2} << QString();
    QTest::newRow("not an e-mail address") << QList<int>{3} << QStringLiteral("ada-at-acme");
    QTest::newRow("a phone number in words") << QList<int>{4} << QStringLiteral("call the office");
    QTest::newRow("too few digits") << QList<int>{4} << QStringLiteral("12");
    QTest::newRow("no website") << QList<int>{5} << QString();
    // All six run, so every refused entry is marked at once.
    QTest::newRow("nothing entered") << QList<int>{0, 1, 2, 3, 4, 5} << QString();
}

// For "blank owner" entry 1 becomes three spaces, so just ownerName may be marked, and the other
// five must be clear. The second half corrects the refused fields and sends.
void CompanySuperAccountTest::refusedEntriesStopTheRegistration()
{
    QFETCH(QList<int>, fields);
    QFETCH(QString, entry);
    QStringList entries = goodEntries();
    for (int field : fields)
        entries[field] = entry;
    fill(entries);
    QTest::mouseClick(f->find(QStringLiteral("createAccountBtn")), Qt::LeftButton);

    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(!CompanySuperAccount::isBusyVisible());
    // Looks at all six fields, so a mark on a field that was filled in properly fails as well.
    for (qsizetype i = 0; i < fieldNames.size(); ++i)
        QCOMPARE(f->find<QLineEdit>(fieldNames.at(i))->property("invalid").toBool(), fields.contains(int(i)));

    // Corrected, the marks go and the registration is sent.
    for (int field : fields) {
        auto *edit = f->find<QLineEdit>(fieldNames.at(field));
        // The mark has to go as soon as the text changes, before the button is clicked again.
        edit->setText(goodEntries().at(field));
        QVERIFY(!edit->property("invalid").toBool());
    }
    QTest::mouseClick(f->find(QStringLiteral("createAccountBtn")), Qt::LeftButton);
    // The list was not cleared in between, so one event also confirms that the refused click added
    // none.
    QCOMPARE(RecordingCommand::events().size(), 1);
}

void CompanySuperAccountTest::cancelReturnsWithoutARequest()
{
    fill(goodEntries());
    QTest::mouseClick(f->find(QStringLiteral("cancelBtn")), Qt::LeftButton);
    QVERIFY(qobject_cast<Login *>(f->active()));
    // A length of 1 means the form was taken off the stack, not that a second login screen was put
    // on top of it.
    QCOMPARE(f->navigator()->length(), 1);
    QVERIFY(RecordingCommand::events().isEmpty());
}

void CompanySuperAccountTest::busyDisplayFollowsTheClassLevelFlag()
{
    auto *busy = f->find<BusyDisplay>(QStringLiteral("busyDisplay"));
    QVERIFY(!busy->isVisible());
    // The flag belongs to the class, not to a form object, so setting it without any request has
    // to show the display on the open form at once.
    CompanySuperAccount::isBusyVisible() = true;
    QVERIFY(busy->isVisible());
    CompanySuperAccount::isBusyVisible() = false;
    QVERIFY(!busy->isVisible());
}

void CompanySuperAccountTest::formStaysWholeAtDeviceSizes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280 by 800") << QSize(1280, 800);
    QTest::newRow("portrait") << QSize(800, 1280);
    QTest::newRow("short landscape") << QSize(960, 600);
    // Labels above their fields, buttons sharing the row.
    QTest::newRow("phone upright") << QSize(360, 640);
    QTest::newRow("tall phone upright") << QSize(412, 915);
    QTest::newRow("phone on its side") << QSize(640, 360);
}

void CompanySuperAccountTest::formStaysWholeAtDeviceSizes()
{
    QFETCH(QSize, window);
    f->app->window()->resize(window);
    fill(goodEntries());
    CompanySuperAccount::isBusyVisible() = true;
    // The view takes its new size through the event loop, so this check and those that depend on
    // the layout are retried until they hold.
    QTRY_COMPARE(f->active()->width(), window.width());
    QWidget *card = f->find(QStringLiteral("registrationCard"));
    QTRY_VERIFY(card->mapTo(f->active(), QPoint(card->width(), 0)).x() <= window.width());
    // No field cut off or squeezed, no button narrower than its label: a screen too short
    // for the form scrolls instead.
    auto whole = [card](QWidget *widget) {
        // Climbs from the widget to the card and checks at each level that the child's rectangle
        // lies inside its parent, because a cut can happen at any layer in between. The widget
        // must be inside the card, or the climb would run past the top window to a null parent.
        for (; widget != card; widget = widget->parentWidget()) {
            if (!widget->parentWidget()->rect().contains(widget->geometry()))
                return false;
        }
        return true;
    };
    for (const QString &name : fieldNames) {
        auto *edit = f->find<QLineEdit>(name);
        // The height is compared with the size hint because a squeezed field can still lie wholly
        // inside its parents.
        QTRY_VERIFY2(whole(edit) && edit->height() >= edit->sizeHint().height(), qPrintable(name));
    }
    for (const char *name : {"cancelBtn", "createAccountBtn"}) {
        QWidget *button = f->find(QString::fromLatin1(name));
        QVERIFY2(whole(button) && button->width() >= button->sizeHint().width(), name);
    }
}

void CompanySuperAccountTest::theFieldBeingTypedInStaysInSightOverTheKeyboard_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("field");
    // The soft keyboard takes the lower part of the screen: the window gets that much shorter.
    QTest::newRow("tablet, last field") << QSize(1280, 800) << QStringLiteral("website");
    QTest::newRow("tablet, a middle field") << QSize(1280, 800) << QStringLiteral("primaryEMail");
    QTest::newRow("phone upright, last field") << QSize(412, 915) << QStringLiteral("website");
}

void CompanySuperAccountTest::theFieldBeingTypedInStaysInSightOverTheKeyboard()
{
    QFETCH(QSize, window);
    QFETCH(QString, field);
    f->app->window()->resize(window);
    // Waits for the full-size layout first, so that the halving below reaches the form as a change
    // of its own while the field has the focus.
    QTRY_COMPARE(f->active()->size(), f->navigator()->size());
    auto *edit = f->find<QLineEdit>(field);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Half the height stands for the open keyboard: 800 becomes 400, and 915 becomes 457 by
    // whole-number division.
    f->app->window()->resize(window.width(), window.height() / 2);
    auto *scroll = f->find<QScrollArea>(QStringLiteral("formScroll"));
    // Translates the field's rectangle into the coordinates of the scroll area's visible part. It
    // must fit in completely, so a field showing only its upper edge does not count.
    auto inSight = [scroll, edit] {
        QWidget *viewport = scroll->viewport();
        return viewport->rect().contains(QRect(edit->mapTo(viewport, QPoint(0, 0)), edit->size()));
    };
    QTRY_VERIFY(inSight());
    QTest::keyClicks(edit, QStringLiteral("x"));
    QVERIFY(edit->text().endsWith(u'x'));
}

QTEST_MAIN(CompanySuperAccountTest)
#include "tst_companysuperaccount.moc"
