// A form that a reminder covers keeps what the user entered: opening the reminder and coming
// back finds every entry as it was left, and the record the form edits unchanged. A form left
// by back, and everything after a sign-out, starts again from its data alone.
#include "CallBackScreenFixture.h"
#include "ReminderService.h"

#include "Constants.h"
#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "model/ScreenState.h"
#include "support/ComboPicking.h"
#include "support/NotificationService.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/LocalNotificationManager.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/core/ObservableFlag.h"
#include "util/PlaceholderLineEdit.h"
#include "utility/CallBackReminders.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"
#include "view/company/AddCompany.h"
#include "view/employee/EditEmployee.h"
#include "view/user/EditUser.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {
// How a field is entered and read back. Offered and Shown are only read: the labels a pick
// list offers, and whether a row is in the form, both following a pick elsewhere in it.
enum class Kind { Line, Text, Pick, Tick, Slide, Date, Offered, Shown };

// One step on a form. The same list drives both enter() and readAll(), so its order is the order
// of input: a pick that brings in or fills another field has to come before the entry for that
// field.
struct Entry
{
    // Name the fixture finds the widget by. A field may stand in a list twice under different
    // kinds, as callBackDate does to check both its row and its date.
    QString field;
    Kind kind;
    QString value; // typed, picked; the taps for a slider or a date spinner
};
using Entries = QList<Entry>;
} // namespace

// Lets a test data column carry the list, which travels through Qt's meta-type system. The macro
// has to stand at global scope, so it comes after the unnamed namespace closes.
Q_DECLARE_METATYPE(Entries)

class CoveredFormsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CallBackScreenFixture> f;
    // Plays the desktop's side of the notifications. Its list of calls grows through a test, so
    // openAReminder() compares against the count it had before.
    std::unique_ptr<NotificationService> service;
    // The record the EditUser form is opened with. The test holds the same object, so a form that
    // wrote into it before a save would show up here.
    std::shared_ptr<UserVO> teamMember;
    VelquorModel *model() const { return VelquorModel::getInstance(); }

    QWidget *field(const QString &name) const
    {
        // The date row of the feedback form is out of the form until an outcome asks for it,
        // but its spinner is still the form's.
        return f->find(name);
    }

    // Drives the widget with simulated keys and clicks rather than setters, so the form reacts as
    // it does to a user. Typed text adds to what the field holds; a test that wants to replace it
    // clears the field first.
    void enter(const Entry &entry)
    {
        QWidget *widget = field(entry.field);
        QVERIFY2(widget, qPrintable(entry.field));
        switch (entry.kind) {
        case Kind::Line:
        case Kind::Text:
            widget->setFocus();
            { // line by line: a line break is the Return key
                // A value of two lines, such as "wants a quote\nby Friday", splits into two parts:
                // the first is typed, Return is pressed once, then the second is typed. Text
                // without a line break is a single part and presses no Return.
                const QStringList lines = entry.value.split(u'\n');
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    if (i > 0)
                        QTest::keyClick(widget, Qt::Key_Return);
                    QTest::keyClicks(widget, lines.at(i));
                }
            }
            break;
        case Kind::Pick:
            QVERIFY2(ComboPicking::pick(qobject_cast<MobileComboBox *>(widget), entry.value),
                qPrintable(entry.field));
            break;
        case Kind::Tick:
            // Aims at the tick mark near the left edge, halfway down: a box 40 high is clicked at
            // (8, 20). The centre of a wide check box can lie beyond its label, where a click does
            // not toggle it.
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
            break;
        case Kind::Slide:
            // The value is a count of key presses: "3" presses Right three times, each a single
            // step of the slider. The slider must start below its maximum, or the entry would
            // change nothing.
            for (int i = 0; i < entry.value.toInt(); ++i)
                QTest::keyClick(widget, Qt::Key_Right);
            break;
        case Kind::Date:
            // The button is looked up inside this spinner, so the clicks cannot land on another
            // one's. A value of "2" moves the date on by two taps.
            for (int i = 0; i < entry.value.toInt(); ++i)
                QTest::mouseClick(widget->findChild<QWidget *>(QStringLiteral("dayUp")), Qt::LeftButton);
            break;
        case Kind::Offered:
        case Kind::Shown:
            break;
        }
    }

    // Turns the field's state into text, so that all kinds compare as strings. The kind must match
    // the widget's class, because the casts below are used without a check.
    QString read(const Entry &entry) const
    {
        QWidget *widget = field(entry.field);
        // A marker instead of a crash. A field missing from both readings gives the same marker
        // twice, which fails the check that each entry changed something.
        if (!widget)
            return QStringLiteral("<no field %1>").arg(entry.field);
        switch (entry.kind) {
        case Kind::Line:
            return qobject_cast<QLineEdit *>(widget)->text();
        case Kind::Text:
            return qobject_cast<QPlainTextEdit *>(widget)->toPlainText();
        case Kind::Pick: {
            auto *combo = qobject_cast<MobileComboBox *>(widget);
            // Reads the label the user sees, not the record behind it.
            return combo->itemLabel(combo->selectedItem());
        }
        case Kind::Tick:
            return qobject_cast<QCheckBox *>(widget)->isChecked() ? u"ticked"_qs : u"not ticked"_qs;
        case Kind::Slide:
            return QString::number(qobject_cast<QSlider *>(widget)->value());
        case Kind::Date:
            return qobject_cast<DateSpinner *>(widget)->selectedDate().toString(Qt::ISODate);
        case Kind::Offered:
            // Joined into one string, two labels A and B read as "A|B", so a change in the order
            // of the offer counts as a difference too.
            return ComboPicking::labelsOf(qobject_cast<MobileComboBox *>(widget)).join(u'|');
        case Kind::Shown:
            // Asks whether the row would show along with the active screen, so the answer does not
            // depend on the window itself being on display.
            return widget->isVisibleTo(f->active()) ? u"shown"_qs : u"hidden"_qs;
        }
        return {};
    }

    // Gives one "field=value" string per entry, in the order of the list, so index i here belongs
    // to entry i. The name in front tells in a failed comparison which field differs, as in
    // "details=call after lunch".
    QStringList readAll(const Entries &entries) const
    {
        QStringList values;
        for (const Entry &entry : entries)
            values << entry.field + u'=' + read(entry);
        return values;
    }

    // The form as its screen of the app pushes it.
    void open(const QString &form)
    {
        ViewNavigator *stack = f->navigator();
        SlideViewTransition *slide = VelquorUtility::getSlideViewTransition();
        if (form == u"CallBackFeedback")
            stack->pushView<CallBackFeedback>(QVariant::fromValue(f->due(30, 90)), slide);
        else if (form == u"AddCallBack")
            stack->pushView<AddCallBack>(QVariant::fromValue(Constants::NEW_CALL_BACK), slide);
        else if (form == u"AddCompany")
            stack->pushView<AddCompany>({}, slide);
        else if (form == u"EditUser")
            stack->pushView<EditUser>(QVariant::fromValue(teamMember), slide);
        else if (form == u"EditEmployee")
            stack->pushView<EditEmployee>(QVariant::fromValue(f->contact), slide);
        f->settle();
        // Also catches a name that none of the branches above knows: nothing is pushed then, and
        // the active screen is still the one before.
        QCOMPARE(QString::fromLatin1(f->active()->metaObject()->className()), form);
    }

    // The user opens a reminder of a call due in ten minutes: the real notification, opened
    // through the desktop's notification service.
    void openAReminder()
    {
        // Assigned to the signed-in user and set as the only call in the list, so a second
        // reminder in the same test starts from the same state as the first.
        auto callback = CallBackScreenFixture::due(40, 10);
        callback->setAssignedTo(f->user->userID());
        model()->allmyCallBacks()->setRecords({callback});
        const qsizetype before = service->calls.size();
        VelquorUtility::createCallBackNotifications();
        // The notification arrives over the session bus, so the test has to keep the event loop
        // running until the count goes up by one: from 0 to 1 for a first reminder, from 1 to 2
        // for a second.
        QTRY_COMPARE(service->calls.size(), before + 1);
        // Answers the newest notification by its id, since earlier ones stay in the list.
        service->invoke(service->calls.last().id);
        QTRY_VERIFY(qobject_cast<CallBackView *>(f->active()));
        f->settle();
    }

    // Signs out to reach the sign-in screen and leaves both fields filled without pressing
    // sign-in. Callers decide what happens to the typed entries next.
    void typeASignInAfterASignOut()
    {
        VelquorUtility::logout();
        f->settle();
        auto *userName = f->find<PlaceholderLineEdit>(u"userName"_qs);
        auto *password = f->find<PlaceholderLineEdit>(u"password"_qs);
        userName->setFocus();
        QTest::keyClicks(userName, u"bo"_qs);
        password->setFocus();
        QTest::keyClicks(password, u"secret"_qs);
    }

    // Takes off one screen at a time: over a covered form the first call removes the reminder's
    // view, and a second one leaves the form itself.
    void back()
    {
        VelquorUtility::goBack();
        f->settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so without a bus the tests do not fail
        // one by one on a notification that cannot arrive.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run the tests under dbus-run-session");
    }
    // Runs before each test and each data row, so every row gets its own fixture, service and
    // records.
    void init()
    {
        f = std::make_unique<CallBackScreenFixture>();
        service = startReminderService();
        QVERIFY(service);
        // Records these two events so that the save tests can read them back through f->sent().
        for (const QString &type : {VelquorEvent::ADD_NEWCOMPANY_EVENT, VelquorEvent::EDIT_USER_EVENT})
            VelquorController::getInstance()->addCommand<RecordingCommand>(type);
        // These flags are reached without the fixture and can outlive it. Reset here, they cannot
        // carry a wait for a reply from a test that saved and never got one into the next.
        ScreenState::awaitingReply(u"MasterDataForm") = false;
        ScreenState::awaitingReply(u"CallBackFeedback") = false;
        AddCallBack::isBusyVisible() = false;
        model()->allCountriesList()->setStrings({QStringLiteral("France"), QStringLiteral("India")});
        teamMember = records::user(12, QStringLiteral("Ida Berg"), 8);
        teamMember->setUserName(QStringLiteral("ida"));
        teamMember->setEmail(QStringLiteral("ida@acme.example"));
        model()->allGroupUsersCollection()->setRecords({f->user, teamMember});
        // Appended, not set, so the companies already in the list stay available to the other
        // rows. The contact row needs a second company to pick.
        model()->allGroupCompnies()->append(records::company(4, QStringLiteral("Nord Salt")));
    }
    void cleanup()
    {
        // Taken down in the reverse order of init().
        service.reset();
        f.reset();
    }

    // Each entry has to change what its field reads on a fresh form, since the test insists on a
    // difference. A new row therefore needs picks other than the form's defaults.
    void aCoveredFormIsFoundAsItWasLeft_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<Entries>("entries");
        // The outcome is picked first because it brings the date row into the form. The Shown
        // entry checks that it did, and the Date entry then sets the date in it.
        QTest::newRow("call feedback")
            << u"CallBackFeedback"_qs
            << Entries{{u"actionComb"_qs, Kind::Pick, Constants::ACTION_CALL_RESCHEDULE},
                   {u"callBackDate"_qs, Kind::Shown, {}}, {u"potential"_qs, Kind::Slide, u"3"_qs},
                   {u"comments"_qs, Kind::Text, u"wants a quote\nby Friday"_qs},
                   {u"callBackDate"_qs, Kind::Date, u"3"_qs}};
        // The contact list follows the company picked, and comes back with it.
        QTest::newRow("add callback")
            << u"AddCallBack"_qs
            << Entries{{u"companyName"_qs, Kind::Pick, u"Fjord Fish"_qs},
                   {u"empName"_qs, Kind::Pick, u"Åse Ødegård"_qs}, {u"empName"_qs, Kind::Offered, {}},
                   {u"productName"_qs, Kind::Pick, u"Salmon?"_qs}, {u"callBackDate"_qs, Kind::Date, u"2"_qs},
                   {u"details"_qs, Kind::Text, u"call after lunch"_qs}};
        QTest::newRow("add company") << u"AddCompany"_qs
                                     << Entries{{u"companyName"_qs, Kind::Line, u"Havbris AS"_qs},
                                            {u"compAddress"_qs, Kind::Text, u"Bryggen 1\nBergen"_qs},
                                            {u"country"_qs, Kind::Pick, u"India"_qs},
                                            {u"category"_qs, Kind::Pick, Constants::INDUSTRY_BANKING},
                                            {u"website"_qs, Kind::Line, u"havbris.example"_qs}};
        // The form opens filled from the record, so the typed name begins with a space: it is
        // added to the name already there.
        QTest::newRow("edit user") << u"EditUser"_qs
                                   << Entries{{u"personName"_qs, Kind::Line, u" Lund"_qs},
                                          {u"roleList"_qs, Kind::Pick, Constants::MANAGER_ROLE},
                                          {u"phoneNo"_qs, Kind::Line, u"+47 99"_qs}};
        QTest::newRow("edit contact")
            << u"EditEmployee"_qs
            << Entries{{u"companyName"_qs, Kind::Pick, u"Nord Salt"_qs},
                   {u"position"_qs, Kind::Line, u" lead"_qs}, {u"isRegisteredForDnd"_qs, Kind::Tick, {}}};
    }
    // Compares three readings of the form: as built, as filled in, and as found after the
    // reminder.
    void aCoveredFormIsFoundAsItWasLeft()
    {
        QFETCH(QString, form);
        QFETCH(Entries, entries);
        // Copied to text before the form opens, because the record itself is shared and would show
        // any change on both sides of a later comparison.
        const QString userBefore = teamMember->name() + teamMember->role() + teamMember->phone_no();
        // A contact with position "lead", company 4 and the do-not-disturb mark set reads
        // "lead4!", so a change to any of the three alters the string.
        const QString contactBefore = f->contact->position() + QString::number(f->contact->company_id())
            + (f->contact->isDND_Active() ? u"!"_qs : u""_qs);

        open(form);
        const QStringList built = readAll(entries);
        for (const Entry &entry : entries)
            enter(entry);
        // Read once everything is entered, not after each step, because a later pick may change a
        // field entered earlier.
        const QStringList left = readAll(entries);
        // Without this check an entry that never took effect would compare equal after the
        // reminder and prove nothing.
        for (qsizetype i = 0; i < entries.size(); ++i)
            QVERIFY2(left.at(i) != built.at(i), qPrintable(left.at(i)));

        openAReminder();
        back();
        QCOMPARE(QString::fromLatin1(f->active()->metaObject()->className()), form);
        QCOMPARE(readAll(entries), left);
        // Only entries: the record the form edits waits for a save, and nothing was sent.
        QCOMPARE(teamMember->name() + teamMember->role() + teamMember->phone_no(), userBefore);
        QCOMPARE(f->contact->position() + QString::number(f->contact->company_id())
                + (f->contact->isDND_Active() ? u"!"_qs : u""_qs),
            contactBefore);
        // Putting the entries back repeats picks and text in the form, and none of that may count
        // as a save: no reply is awaited, no busy sign is up and no feedback has gone out.
        QVERIFY(!ScreenState::awaitingReply(u"MasterDataForm").value());
        QVERIFY(!ScreenState::awaitingReply(u"CallBackFeedback").value());
        QVERIFY(!AddCallBack::isBusyVisible().value());
        QVERIFY(f->sent(VelquorEvent::CALL_FEEDBACK_EVENT).isEmpty());

        // A second reminder over the put-back form keeps them again.
        openAReminder();
        back();
        // Compared with the first reading again, so an entry kept for one return only, or added
        // twice on the second, is caught.
        QCOMPARE(readAll(entries), left);
    }

    // Qt Test finds a test's rows by the name ending in _data, so this test needs its own function
    // to share them.
    void aFormLeftByBackOpensAsNew_data() { aCoveredFormIsFoundAsItWasLeft_data(); }
    // The form is covered once before it is left, so there are kept entries that must not turn up
    // when it is opened anew.
    void aFormLeftByBackOpensAsNew()
    {
        QFETCH(QString, form);
        QFETCH(Entries, entries);
        open(form);
        const QStringList built = readAll(entries);
        for (const Entry &entry : entries)
            enter(entry);
        openAReminder();
        back();
        back(); // off the form, which keeps nothing
        open(form);
        // The expected reading is the one taken before anything was entered.
        QCOMPARE(readAll(entries), built);
    }

    void theSaveAfterAReminderSendsWhatWasTyped()
    {
        open(u"AddCompany"_qs);
        const Entries entries{{u"companyName"_qs, Kind::Line, u"Havbris AS"_qs},
            {u"compAddress"_qs, Kind::Text, u"Bryggen 1"_qs}, {u"country"_qs, Kind::Pick, u"France"_qs},
            {u"category"_qs, Kind::Pick, Constants::INDUSTRY_BANKING}};
        for (const Entry &entry : entries)
            enter(entry);
        openAReminder();
        back();
        QTest::mouseClick(f->find<QPushButton>(u"saveBtn"_qs), Qt::LeftButton);
        const QList<VelquorEvent> sent = f->sent(VelquorEvent::ADD_NEWCOMPANY_EVENT);
        // Checked before first() is called, which needs a list that is not empty.
        QCOMPARE(sent.size(), 1);
        // Comparing the sent record, not the widgets, shows that the picks came back as real
        // selections the save can use and not just as labels.
        const CompanyVo &company = *sent.first().newCompanyVo;
        QCOMPARE(company.companyName(), u"Havbris AS"_qs);
        QCOMPARE(company.company_address(), u"Bryggen 1"_qs);
        QCOMPARE(company.country(), u"France"_qs);
        QCOMPARE(company.category(), Constants::INDUSTRY_BANKING);
    }

    void aRefusedEditComesBackAsTypedAfterwards()
    {
        // Saved and refused, then typed back to what it was: the form under a reminder keeps
        // that, not the refused entry, and a save sends it.
        open(u"EditUser"_qs);
        enter({u"personName"_qs, Kind::Line, u" Lund"_qs});
        QTest::mouseClick(f->find<QPushButton>(u"saveBtn"_qs), Qt::LeftButton);
        QCOMPARE(f->sent(VelquorEvent::EDIT_USER_EVENT).size(), 1);
        ScreenState::awaitingReply(u"MasterDataForm") = false; // the refusal's reply
        // The changed name went out with the event, while the record keeps its old name until a
        // save succeeds.
        QCOMPARE(teamMember->name(), u"Ida Berg"_qs);
        auto *name = f->find<QLineEdit>(u"personName"_qs);
        // Cleared first, since keys add to the text present. The field then equals the record
        // again, so a form that kept only the last saved entry would bring back the refused name.
        name->clear();
        QTest::keyClicks(name, u"Ida Berg"_qs);

        openAReminder();
        back();
        QCOMPARE(f->find<QLineEdit>(u"personName"_qs)->text(), u"Ida Berg"_qs);
        QTest::mouseClick(f->find<QPushButton>(u"saveBtn"_qs), Qt::LeftButton);
        const QList<VelquorEvent> sent = f->sent(VelquorEvent::EDIT_USER_EVENT);
        // The list holds all the events sent in this test, so the refused save counts as the first
        // and last() is the new one.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().newUserVo->name(), u"Ida Berg"_qs);
    }

    void aPickWhoseRecordWasReloadedAwayIsNoPick()
    {
        open(u"AddCallBack"_qs);
        enter({u"productName"_qs, Kind::Pick, u"Salmon?"_qs});
        enter({u"details"_qs, Kind::Text, u"still here"_qs});
        openAReminder();
        // The products are loaded again while the form is covered: the picked record is gone.
        model()->allGroupProducts()->setRecords({records::product(11, QStringLiteral("Salmon?"))});
        // Drops the fixture's own hold on the old record. The reloaded product has the same label,
        // so finding the pick again by label alone would wrongly select it.
        f->product.reset();
        back();
        QVERIFY(!f->find<MobileComboBox>(u"productName"_qs)->selectedItem().isValid());
        // Losing one pick must not cost the form its other entries.
        QCOMPARE(f->find<QPlainTextEdit>(u"details"_qs)->toPlainText(), u"still here"_qs);
    }

    void signingOutKeepsNothing()
    {
        // What the sign-in screen held when the user signed in, and a covered form above it.
        typeASignInAfterASignOut();
        // Signs in by setting the user and pushing the home screen directly, without a server's
        // answer. The sign-in screen stays beneath with its fields filled.
        model()->setLogedInUserInfo(f->user);
        f->navigator()->pushRegisteredView(u"VelquorHome"_qs, QVariant::fromValue(f->user));
        f->settle();
        open(u"AddCompany"_qs);
        enter({u"companyName"_qs, Kind::Line, u"Havbris AS"_qs});
        openAReminder();

        VelquorUtility::logout();
        f->settle();
        // Only the sign-in screen may be left: the home screen, the form and the reminder above it
        // are all gone.
        QCOMPARE(f->navigator()->length(), 1);
        QVERIFY(f->find<PlaceholderLineEdit>(u"userName"_qs)->entry().isEmpty());
        QVERIFY(f->find<PlaceholderLineEdit>(u"password"_qs)->entry().isEmpty());

        // The same user signs in again, so an empty form shows that the sign-out dropped the
        // entries, not a change of user.
        model()->setLogedInUserInfo(f->user);
        f->navigator()->pushRegisteredView(u"VelquorHome"_qs, QVariant::fromValue(f->user));
        f->settle();
        open(u"AddCompany"_qs);
        QVERIFY(f->find<QLineEdit>(u"companyName"_qs)->text().isEmpty());
    }

    void thePasswordIsNeverKept()
    {
        // Register over the sign-in screen and back: the user ID is there, the password not.
        typeASignInAfterASignOut();
        QTest::mouseClick(f->find<QPushButton>(u"createAccountButton"_qs), Qt::LeftButton);
        f->settle();
        QVERIFY(qobject_cast<CompanySuperAccount *>(f->active()));
        // Cancelling uncovers the sign-in screen again, which is when its kept entries are put
        // back.
        QTest::mouseClick(f->find<QPushButton>(u"cancelBtn"_qs), Qt::LeftButton);
        f->settle();
        QCOMPARE(f->find<PlaceholderLineEdit>(u"userName"_qs)->entry(), u"bo"_qs);
        QVERIFY(f->find<PlaceholderLineEdit>(u"password"_qs)->entry().isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The moc file below is included
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(CoveredFormsTest)
#include "tst_coveredforms.moc"
