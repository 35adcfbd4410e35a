/*
 * Drives the add form and the assign form for callbacks through their widgets, then checks which
 * event a save sends and what record it carries. Before each test init() fixes the clock, builds a
 * new screen and fills the shared model; cleanup() takes the screen down again. The save and
 * update events go to RecordingCommand, so a test picks entries by label, clicks save and reads
 * the outcome from sent(). Tests that run on both forms get an "edit" flag per row, which
 * openForm() turns into the right screen. Where a test needs a reply to have come, it resets the
 * busy or waiting flag itself.
 */
#include "Constants.h"
#include "Records.h"
#include "ScreenFixture.h"
#include "model/ScreenState.h"
#include "support/ComboPicking.h"
#include "support/TapTargets.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/core/Clock.h"
#include "util/VelquorCallout.h"
#include "view/BusyDisplay.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/EditCallBack.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
// The one moment the other times are derived from: now.addDays(1) is 6 March 2024, 9:00. Because
// init() fixes the clock to it, stamps such as createdOn can be compared exactly.
const QDateTime now(QDate(2024, 3, 5), QTime(9, 0));
// Compared as a whole with the callout's text, so it has to match the form's wording to the
// letter.
const QString dndText = QStringLiteral("Dan Dnd is registred for do not disturb !");

void recordCallbackEvents()
{
    // Both types are recorded whichever form is open, so an event of the wrong type shows up in
    // sent() instead of looking like no event.
    for (const QString &type : {VelquorEvent::SAVE_CALLBACK_EVENT, VelquorEvent::UPDATE_CALLBACK_EVENT})
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
}

} // namespace

// Qt Test runs every test on one instance of this class, so anything a test leaves in a member or
// in static state is still there for the next one unless init() or cleanup() resets it.
class CallBackFormsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;
    VelquorModel *model() const { return VelquorModel::getInstance(); }
    template <class W = QWidget> W *find(const QString &name) const { return f->find<W>(name); }
    MobileComboBox *combo(const QString &name) const { return find<MobileComboBox>(name); }

    // A failing QVERIFY2 returns from this helper only. The test is marked as failed, but the
    // caller carries on with its next line, so later failures may just follow from the first one.
    void pick(const QString &comboName, const QString &label)
    {
        QVERIFY2(ComboPicking::pick(combo(comboName), label),
            qPrintable(comboName + QStringLiteral(": ") + label));
    }
    // The contact picker offers a company's contacts once that company is picked in the
    // form, the one the form shows already included.
    void showContactsOf(const QString &company)
    {
        // Both conditions are needed. An assign form opened on Bob already shows Bravo but offers
        // no contacts yet, so the company still has to be tapped; after a pick of Acme in the form
        // the contacts are there and the tap is left out.
        MobileComboBox *box = combo(QStringLiteral("companyName"));
        const bool offered = box->itemLabel(box->selectedItem()) == company
            && !ComboPicking::labelsOf(combo(QStringLiteral("empName"))).isEmpty();
        if (!offered)
            QVERIFY2(ComboPicking::tap(box, company), qPrintable(company));
    }
    // An invalid QDateTime stands for "no date", as in the rows of refusedEntriesSendNothing that
    // leave the date out.
    void setDue(const QDateTime &due)
    {
        find<DateSpinner>(QStringLiteral("callBackDate"))->setSelectedDate(due);
    }
    // Only clicks. Whether the form accepted the entries is for the caller to read from sent(),
    // message() or the field marks.
    void save() { QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton); }
    QString message() const { return find<QLabel>(QStringLiteral("message"))->text(); }
    // findChild gives null when there is no such callout, and callers dereference the result at
    // once, so call this only while one of the two forms is open.
    VelquorCallout *warning() const
    {
        return f->app->window()->findChild<VelquorCallout *>(QStringLiteral("dndCallout"));
    }
    View *active() const { return f->active(); }
    // Collects over a whole test, so a second accepted save makes the size 2. Check the size
    // before calling first(), which must not be used on an empty list.
    QList<VelquorEvent> sent() const { return RecordingCommand::events(); }

    void openAdd()
    {
        f->navigator()->pushView<AddCallBack>(Constants::NEW_CALL_BACK);
        f->settle();
        // Both forms use the same object names for their fields, so this check is what tells a
        // test that it is working on the form it meant to open.
        QVERIFY(qobject_cast<AddCallBack *>(active()));
    }
    void openEdit(const std::shared_ptr<CallBackVo> &record)
    {
        // The QVariant wraps the shared_ptr, so the form receives this very record and not a copy.
        // editSendsACopyAndNeverTheRecord depends on that to notice a form that writes into it.
        f->navigator()->pushView<EditCallBack>(QVariant::fromValue(record));
        f->settle();
        QVERIFY(qobject_cast<EditCallBack *>(active()));
    }
    // The add form, or the assign form on a callback of Bob, of Bravo.
    void openForm(bool edit)
    {
        if (!edit)
            return openAdd();
        auto record = stored();
        // Contact 22 belongs to company 11, so the assign form opens on Bravo and a later pick of
        // Acme or Empty Co is a real change of company.
        record->setEmployee_id(22);
        openEdit(record);
    }
    // Shared by the _data slots of the tests that run on both forms; such a test reads the column
    // with QFETCH(bool, edit).
    static void bothForms()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("add") << false;
        QTest::newRow("edit") << true;
    }
    // A callback of Ann about the widget, due tomorrow, with Tom.
    std::shared_ptr<CallBackVo> stored()
    {
        // Builds a new object with the same values on each call, so a test can push one and later
        // compare it with a second, unchanged one.
        auto record = records::callback(70, 20, 30, now.addDays(1));
        record->setAssignedTo(3);
        record->setAssignedOn(now.addDays(-1));
        record->setDetails(QStringLiteral("first call"));
        // Creator and modifier are user 3 while user 2 is signed in, and the stamps lie two days
        // back. A form that wrongly kept or overwrote one of them would therefore show a different
        // value.
        record->setCreatedBy(3);
        record->setCreatedOn(now.addDays(-2));
        record->setModifiedBy(3);
        record->setModifiedOn(now.addDays(-2));
        // Set to values other than those of a new callback (0 and null), so that losing them in an
        // update is noticed.
        record->setPotential(2);
        record->setStatus(QStringLiteral("open"));
        return record;
    }

private Q_SLOTS:
    void init()
    {
        // The clock is fixed before the screen is built, so code that asks for the time during
        // construction gets the test's time too.
        Clock::setFixed(now);
        f = std::make_unique<ScreenFixture>();
        recordCallbackEvents();
        // The flag is static and outlives the screen. addSendsANewCallback lowers it in its last
        // line, which a failed check would skip, so it is lowered here as well.
        AddCallBack::isBusyVisible() = false;
        // No reply comes in these tests: each starts with nothing on its way.
        ScreenState::awaitingReply(u"EditCallBack") = false;
        model()->setLogedInUserInfo(records::user(2, QStringLiteral("Mona Manager")));
        // One user for each case of the assignee list: Mona is signed in, Tom reports to her
        // (manager 2), Gone Away reports to her but is inactive, and Other Team reports to 9. Only
        // Tom and Mona may be offered.
        model()->allGroupUsersCollection()->appendRecords({records::user(2, QStringLiteral("Mona Manager")),
            records::user(3, QStringLiteral("Tom Team"), 2),
            records::user(5, QStringLiteral("Gone Away"), 2, false),
            records::user(6, QStringLiteral("Other Team"), 9)});
        // Empty Co has no contact below, which gives the tests a company whose pick leaves the
        // contact list empty.
        model()->allGroupCompnies()->appendRecords({records::company(10, QStringLiteral("Acme")),
            records::company(11, QStringLiteral("Bravo")), records::company(12, QStringLiteral("Empty Co"))});
        // Acme gets two contacts and Bravo one, so the lists can be told apart. Dan is the only
        // one with the do-not-disturb flag.
        model()->allGroupEmployees()->appendRecords({records::contact(20, QStringLiteral("Ann Able"), 10),
            records::contact(21, QStringLiteral("Dan Dnd"), 10, true),
            records::contact(22, QStringLiteral("Bob Bravo"), 11)});
        model()->allGroupProducts()->appendRecords(
            {records::product(30, QStringLiteral("Widget")), records::product(31, QStringLiteral("Gadget"))});
    }
    // Qt Test calls this after a failed test too, so pop-ups that a test did not get to close are
    // closed here while their window still exists.
    void cleanup()
    {
        for (PopUp *popUp : f->app->window()->findChildren<PopUp *>())
            popUp->closePopUp();
        // The screen goes before the clock is released, the reverse of init(), so it never runs on
        // the real time.
        f.reset();
        Clock::reset();
    }

    // Qt Test pairs a test with its rows by name: the slot with the _data suffix runs first, then
    // the test once per row. Rename both together, or the test loses its rows and QFETCH fails.
    void formsOfferTheModelsLists_data();
    void formsOfferTheModelsLists();
    void assigneesFollowTheUsersList_data();
    void assigneesFollowTheUsersList();
    void deletedRecordsAreNotOffered_data();
    void deletedRecordsAreNotOffered();
    void companyPickOffersItsContactsAndKeepsTheContact_data();
    void companyPickOffersItsContactsAndKeepsTheContact();
    void doNotDisturbIsPointedOutWithoutBlockingTheSave_data();
    void doNotDisturbIsPointedOutWithoutBlockingTheSave();
    void refusedEntriesSendNothing_data();
    void refusedEntriesSendNothing();
    void addSendsANewCallback_data();
    void addSendsANewCallback();
    void addResetEmptiesTheEntries();
    void editSendsACopyAndNeverTheRecord();
    void editResetFillsAgainAndKeepsTheAssignee();
    void editOfARecordOutsideTheModelAsksForNewPicks();
};

void CallBackFormsTest::formsOfferTheModelsLists_data()
{
    bothForms();
}

void CallBackFormsTest::formsOfferTheModelsLists()
{
    QFETCH(bool, edit);
    openForm(edit);
    QCOMPARE(active()->title(), edit ? QStringLiteral("Assign Callback") : QStringLiteral("Add Callback"));
    QCOMPARE(active()->viewMenu()->labels().size(), 2);
    QVERIFY(find(QStringLiteral("logoutButton")));
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("companyName"))),
        QStringList({QStringLiteral("Acme"), QStringLiteral("Bravo"), QStringLiteral("Empty Co")}));
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("productName"))),
        QStringList({QStringLiteral("Widget"), QStringLiteral("Gadget")}));
    // The signed-in user's active team, then the user; never someone who left.
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("assignedTo"))),
        QStringList({QStringLiteral("Tom Team"), QStringLiteral("Mona Manager")}));
    // No contacts until a company is picked in this form, even when the record names one;
    // a tap on the company the form shows is such a pick.
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("empName"))), QStringList());
    // The assign form starts with Bravo selected and still has an empty contact list. Tapping
    // Bravo again fills the list and must leave contact 22 of the record selected.
    if (edit) {
        QCOMPARE(combo(QStringLiteral("companyName"))
                     ->itemLabel(combo(QStringLiteral("companyName"))->selectedItem()),
            QStringLiteral("Bravo"));
        showContactsOf(QStringLiteral("Bravo"));
        QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("empName"))),
            QStringList{QStringLiteral("Bob Bravo")});
        QCOMPARE(combo(QStringLiteral("empName"))->selectedRecord<EmployeeVo>()->employeeID(), 22);
    }
    // Holds for the assign form too, although its record names user 3: the assignee is left open
    // so that it has to be chosen anew.
    QVERIFY(!combo(QStringLiteral("assignedTo"))->selectedItem().isValid());
    // Only the add form waits for its reply with a busy display.
    QCOMPARE(find<BusyDisplay>(QStringLiteral("busyDisplay"))->isVisible(), false);
    // The names are joined and compared with an empty text, so a failure prints the widgets that
    // are too small and not just a count.
    QCOMPARE(TapTargets::tooSmall(f->app->window()).join(QStringLiteral(", ")), QString());
}

void CallBackFormsTest::deletedRecordsAreNotOffered_data()
{
    bothForms();
}

// A deleted company, contact or product stays in the model's lists for the management screens;
// a call is not to be scheduled at it. The assign form still shows what its record names.
void CallBackFormsTest::deletedRecordsAreNotOffered()
{
    QFETCH(bool, edit);
    // Takes any of the record types through auto, changes the record in place and hands the same
    // pointer back, so it can wrap a builder call.
    auto deleted = [](auto record) {
        record->setIsActive(false);
        return record;
    };
    model()->allGroupCompnies()->append(deleted(records::company(13, QStringLiteral("Closed Co"))));
    // A deleted contact of an active company: 23 belongs to Acme, so it would turn up beside Ann
    // and Dan if only the company were looked at.
    model()->allGroupEmployees()->append(deleted(records::contact(23, QStringLiteral("Left Acme"), 10)));
    // The opposite case: contact 24 is active but belongs to the deleted company 13, which the
    // company list does not offer.
    model()->allGroupEmployees()->append(records::contact(24, QStringLiteral("Still There"), 13));
    model()->allGroupProducts()->append(deleted(records::product(32, QStringLiteral("Retired"))));
    if (edit) {
        auto record = stored();
        // The record points at a deleted contact and a deleted product. Both must be shown as
        // selected although neither is on offer, so selection and list contents are checked
        // separately.
        record->setEmployee_id(23);
        record->setProduct_id(32);
        openEdit(record);
        QCOMPARE(combo(QStringLiteral("empName"))->selectedRecord<EmployeeVo>()->employeeID(), 23);
        QCOMPARE(combo(QStringLiteral("productName"))->selectedRecord<ProductVo>()->productID(), 32);
        // The list opens without the record's deleted product, and another is picked from it.
        pick(QStringLiteral("productName"), QStringLiteral("Gadget"));
        QCOMPARE(combo(QStringLiteral("productName"))->selectedRecord<ProductVo>()->productID(), 31);
    } else {
        openAdd();
    }
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("companyName"))),
        QStringList({QStringLiteral("Acme"), QStringLiteral("Bravo"), QStringLiteral("Empty Co")}));
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("productName"))),
        QStringList({QStringLiteral("Widget"), QStringLiteral("Gadget")}));
    showContactsOf(QStringLiteral("Acme"));
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("empName"))),
        QStringList({QStringLiteral("Ann Able"), QStringLiteral("Dan Dnd")}));
    // A reload of the list follows: a product deleted or brought back since.
    model()->allGroupProducts()->setRecords({records::product(30, QStringLiteral("Widget")),
        deleted(records::product(31, QStringLiteral("Gadget"))),
        records::product(32, QStringLiteral("Retired"))});
    // The form is still open and must follow the new list: 31 is now deleted and drops out, 32 is
    // active again and comes in.
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("productName"))),
        QStringList({QStringLiteral("Widget"), QStringLiteral("Retired")}));
}

void CallBackFormsTest::assigneesFollowTheUsersList_data()
{
    bothForms();
}

// The users arrive with the loads that follow sign-in, perhaps after the form opened, and
// come again after every user save.
void CallBackFormsTest::assigneesFollowTheUsersList()
{
    QFETCH(bool, edit);
    UserVOList *users = model()->allGroupUsersCollection();
    // Empties what init() put in, to act out a form that opens before the users have been loaded.
    users->clear();
    openForm(edit);
    // Mona is offered even with an empty list, because the signed-in user is set in the model
    // apart from the users list.
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("assignedTo"))),
        QStringList{QStringLiteral("Mona Manager")});

    users->appendRecords(
        {records::user(3, QStringLiteral("Tom Team"), 2), records::user(7, QStringLiteral("Ida New"), 2)});
    // The team members are placed in the order of the list and the signed-in user stays last.
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("assignedTo"))),
        QStringList({QStringLiteral("Tom Team"), QStringLiteral("Ida New"), QStringLiteral("Mona Manager")}));
    pick(QStringLiteral("assignedTo"), QStringLiteral("Ida New"));

    // A reload brings new records: the pick stays on the same user.
    users->setRecords(
        {records::user(7, QStringLiteral("Ida New"), 2), records::user(3, QStringLiteral("Tom Team"), 2)});
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("assignedTo"))),
        QStringList({QStringLiteral("Ida New"), QStringLiteral("Tom Team"), QStringLiteral("Mona Manager")}));
    // User 7 has moved from second place to first, so a pick remembered by row would now be on
    // Tom.
    QCOMPARE(combo(QStringLiteral("assignedTo"))->selectedRecord<UserVO>()->userID(), 7);
    // Compares addresses: the selection must be the record now in the list, not the replaced one
    // with the same id.
    QCOMPARE(combo(QStringLiteral("assignedTo"))->selectedRecord<UserVO>(), users->at(0).get());

    // One who has left is no longer offered, nor kept as the pick.
    users->setRecords({records::user(7, QStringLiteral("Ida New"), 2, false),
        records::user(3, QStringLiteral("Tom Team"), 2)});
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("assignedTo"))),
        QStringList({QStringLiteral("Tom Team"), QStringLiteral("Mona Manager")}));
    // Ida's record is still in the list but inactive, so the pick is dropped and does not move on
    // to Tom or Mona.
    QVERIFY(!combo(QStringLiteral("assignedTo"))->selectedItem().isValid());
}

void CallBackFormsTest::companyPickOffersItsContactsAndKeepsTheContact_data()
{
    bothForms();
}

void CallBackFormsTest::companyPickOffersItsContactsAndKeepsTheContact()
{
    QFETCH(bool, edit);
    openForm(edit);
    // Starts from a company without contacts, so the names listed after the next pick can only
    // come from Acme.
    pick(QStringLiteral("companyName"), QStringLiteral("Empty Co"));
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("empName"))), QStringList());
    // Kept only to compare the pointer below, where the pick of Acme must have given the box
    // another list model. Don't use the object behind it after that pick.
    QAbstractItemModel *first = combo(QStringLiteral("empName"))->dataProvider();
    pick(QStringLiteral("companyName"), QStringLiteral("Acme"));
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("empName"))),
        QStringList({QStringLiteral("Ann Able"), QStringLiteral("Dan Dnd")}));
    QVERIFY(combo(QStringLiteral("empName"))->dataProvider() != first);

    pick(QStringLiteral("empName"), QStringLiteral("Ann Able"));
    pick(QStringLiteral("companyName"), QStringLiteral("Bravo"));
    QCOMPARE(
        ComboPicking::labelsOf(combo(QStringLiteral("empName"))), QStringList({QStringLiteral("Bob Bravo")}));
    // Ann, of Acme, stays picked under Bravo and is the contact sent.
    QCOMPARE(combo(QStringLiteral("empName"))->selectedRecord<EmployeeVo>()->employeeID(), 20);
    pick(QStringLiteral("productName"), QStringLiteral("Gadget"));
    pick(QStringLiteral("assignedTo"), QStringLiteral("Tom Team"));
    setDue(now.addDays(2));
    save();
    QCOMPARE(sent().size(), 1);
    // The two forms put their record in different fields of the event: the assign form in
    // updateCallbackVo, the add form in newCallbackVo.
    const auto saved = edit ? sent().first().updateCallbackVo : sent().first().newCallbackVo;
    QVERIFY(saved);
    QCOMPARE(saved->employee_id(), 20);
    QCOMPARE(saved->product_id(), 31);
}

void CallBackFormsTest::doNotDisturbIsPointedOutWithoutBlockingTheSave_data()
{
    bothForms();
}

void CallBackFormsTest::doNotDisturbIsPointedOutWithoutBlockingTheSave()
{
    QFETCH(bool, edit);
    openForm(edit);
    QVERIFY(!warning()->isOpen());

    showContactsOf(QStringLiteral("Acme"));
    pick(QStringLiteral("empName"), QStringLiteral("Dan Dnd"));
    QVERIFY(warning()->isOpen());
    // Checks the text the callout was given and then the text its label displays, since one could
    // change without the other.
    QCOMPARE(warning()->message(), dndText);
    QCOMPARE(warning()->displayArea()->text(), dndText);
    // The forms differ on purpose in this check: on the add form the callout is modal and styled
    // in red, on the assign form it is neither.
    QCOMPARE(warning()->isModal(), !edit);
    QCOMPARE(warning()->owner(), combo(QStringLiteral("empName")));
    QCOMPARE(warning()->displayArea()->styleSheet().contains(QStringLiteral("red")), !edit);

    // Picking a contact without the flag must take the warning away by itself, and picking Dan
    // again must bring it back.
    pick(QStringLiteral("empName"), QStringLiteral("Ann Able"));
    QVERIFY(!warning()->isOpen());
    pick(QStringLiteral("empName"), QStringLiteral("Dan Dnd"));
    QVERIFY(warning()->isOpen());
    // Closed by hand before the remaining picks, as it is modal on the add form. Dan stays the
    // selected contact, so the save below is one for a do-not-disturb contact.
    warning()->closePopUp();

    pick(QStringLiteral("productName"), QStringLiteral("Widget"));
    pick(QStringLiteral("assignedTo"), QStringLiteral("Tom Team"));
    setDue(now.addSecs(3600));
    save();
    QCOMPARE(sent().size(), 1);
}

void CallBackFormsTest::refusedEntriesSendNothing_data()
{
    // Each row spoils one entry only. "missing" names the field left empty, or is empty itself
    // when the due time is at fault, and "text" is what the message line must show afterwards.
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QString>("text");
    const QString past = QStringLiteral("Call Back must be a future date !");
    // Six rows for each form, and one more below for the assign form, make thirteen.
    for (bool edit : {false, true}) {
        const char *form = edit ? "edit" : "add";
        QTest::addRow("%s: no company", form)
            << edit << QStringLiteral("companyName") << now.addDays(1) << QString();
        QTest::addRow("%s: no contact", form)
            << edit << QStringLiteral("empName") << now.addDays(1) << QString();
        QTest::addRow("%s: no product", form)
            << edit << QStringLiteral("productName") << now.addDays(1) << QString();
        QTest::addRow("%s: no date", form)
            << edit << QStringLiteral("callBackDate") << QDateTime() << QString();
        // The limit itself is refused: a due time equal to now does not count as future.
        // addSendsANewCallback has the other side, where one second later is accepted.
        QTest::addRow("%s: due now", form) << edit << QString() << now << past;
        QTest::addRow("%s: due a minute ago", form) << edit << QString() << now.addSecs(-60) << past;
    }
    // Only the assign form insists on an assignee. The add form accepts none and sends 0, as the
    // "nobody picked" row of addSendsANewCallback shows.
    QTest::newRow("edit: no assignee") << true << QStringLiteral("assignedTo") << now.addDays(1) << QString();
}

void CallBackFormsTest::refusedEntriesSendNothing()
{
    QFETCH(bool, edit);
    QFETCH(QString, missing);
    QFETCH(QDateTime, due);
    QFETCH(QString, text);
    if (edit)
        openEdit(stored());
    else
        openAdd();
    // Leaves an old message behind, so the rows that expect an empty text prove that the save
    // cleared it.
    find<QLabel>(QStringLiteral("message"))->setText(QStringLiteral("from before"));
    // The company comes before the contact because the contact list is filled by the company pick.
    for (const auto &[name, label] : {std::pair{QStringLiteral("companyName"), QStringLiteral("Acme")},
             {QStringLiteral("empName"), QStringLiteral("Ann Able")},
             {QStringLiteral("productName"), QStringLiteral("Widget")},
             {QStringLiteral("assignedTo"), QStringLiteral("Tom Team")}}) {
        if (name == QStringLiteral("empName"))
            showContactsOf(QStringLiteral("Acme"));
        // Clearing is needed on the assign form, where the record has already filled company,
        // contact and product; leaving out the pick would leave a valid entry there.
        if (name != missing)
            pick(name, label);
        else
            combo(name)->setSelectedItem(nullptr);
    }
    // The contact step picks Acme again through showContactsOf(), which undoes the clearing made
    // in the loop. The company is therefore cleared once more, after the contact is in.
    if (missing == QStringLiteral("companyName"))
        combo(QStringLiteral("companyName"))->setSelectedItem(nullptr);
    setDue(due);
    save();
    QVERIFY(sent().isEmpty());
    // A refused save must not start the wait for a reply, since none would come to end it.
    QCOMPARE(AddCallBack::isBusyVisible().value(), false);
    QCOMPARE(message(), text);
    // The rows with a due time that is not in the future name no field; for them the message line
    // checked above is the whole answer.
    if (!missing.isEmpty()) {
        // The refused field is marked with its reason.
        QWidget *field = find(missing);
        QVERIFY(field->property("invalid").toBool());
        QVERIFY(!field->toolTip().isEmpty());
    }
}

void CallBackFormsTest::addSendsANewCallback_data()
{
    QTest::addColumn<QString>("assignee");
    QTest::addColumn<int>("assignedTo");
    // An empty name means that the test does not touch the assignee box at all.
    QTest::newRow("nobody picked") << QString() << 0;
    QTest::newRow("team member") << QStringLiteral("Tom Team") << 3;
}

void CallBackFormsTest::addSendsANewCallback()
{
    QFETCH(QString, assignee);
    QFETCH(int, assignedTo);
    openAdd();
    pick(QStringLiteral("companyName"), QStringLiteral("Acme"));
    pick(QStringLiteral("empName"), QStringLiteral("Ann Able"));
    pick(QStringLiteral("productName"), QStringLiteral("Widget"));
    if (!assignee.isEmpty())
        pick(QStringLiteral("assignedTo"), assignee);
    // The smallest step past the limit that the tests use, so it also guards against a check that
    // is too strict.
    setDue(now.addSecs(1));
    QTest::keyClicks(
        find<QPlainTextEdit>(QStringLiteral("details")), QStringLiteral("ask about the spring order"));
    save();

    QCOMPARE(sent().size(), 1);
    QCOMPARE(sent().first().type(), VelquorEvent::SAVE_CALLBACK_EVENT);
    const auto callback = sent().first().newCallbackVo;
    QVERIFY(callback);
    QCOMPARE(callback->callbackdate(), now.addSecs(1));
    QCOMPARE(callback->details(), QStringLiteral("ask about the spring order"));
    QCOMPARE(callback->employee_id(), 20);
    QCOMPARE(callback->product_id(), 30);
    QCOMPARE(callback->assignedTo(), assignedTo);
    // The assignment is stamped only together with an assignee; with nobody picked the time must
    // stay invalid.
    QCOMPARE(callback->assignedOn(), assignedTo ? now : QDateTime());
    QCOMPARE(callback->createdBy(), 2);
    QCOMPARE(callback->modifiedBy(), 2);
    QCOMPARE(callback->createdOn(), now);
    QCOMPARE(callback->modifiedOn(), now);
    QVERIFY(callback->isActive());
    // From here on come values the user has no entry for on the form. They must stay at 0 or null,
    // and isNull() is stricter than isEmpty(): a text set to "" would fail.
    QCOMPARE(callback->callBackID(), 0);
    QCOMPARE(callback->potential(), 0);
    QCOMPARE(callback->user_id(), 0);
    QVERIFY(callback->action().isNull());
    QVERIFY(callback->comment().isNull());
    QVERIFY(callback->status().isNull());
    // Busy until the reply; the form keeps its entries meanwhile.
    QVERIFY(AddCallBack::isBusyVisible());
    QVERIFY(find<BusyDisplay>(QStringLiteral("busyDisplay"))->isVisible());
    QCOMPARE(combo(QStringLiteral("empName"))->selectedRecord<EmployeeVo>()->employeeID(), 20);
    // A second tap while the save is under way would store the callback twice.
    save();
    QCOMPARE(sent().size(), 1);
    // Stands in for the reply that would end the wait.
    AddCallBack::isBusyVisible() = false;
}

void CallBackFormsTest::addResetEmptiesTheEntries()
{
    openAdd();
    pick(QStringLiteral("companyName"), QStringLiteral("Acme"));
    pick(QStringLiteral("empName"), QStringLiteral("Ann Able"));
    pick(QStringLiteral("productName"), QStringLiteral("Widget"));
    pick(QStringLiteral("assignedTo"), QStringLiteral("Tom Team"));
    setDue(now.addDays(1));
    find<QPlainTextEdit>(QStringLiteral("details"))->setPlainText(QStringLiteral("x"));
    // Any text will do here; it is there to show that a reset leaves the message line alone.
    find<QLabel>(QStringLiteral("message"))->setText(QStringLiteral("kept"));
    QTest::mouseClick(find(QStringLiteral("resetBtn")), Qt::LeftButton);
    for (const QString &name : {QStringLiteral("companyName"), QStringLiteral("empName"),
             QStringLiteral("productName"), QStringLiteral("assignedTo")})
        QVERIFY2(!combo(name)->selectedItem().isValid(), qPrintable(name));
    // The date must be gone altogether, not set back to the current day.
    QVERIFY(!find<DateSpinner>(QStringLiteral("callBackDate"))->hasDate());
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("details"))->toPlainText(), QString());
    // The message line and the contact list are left as they were.
    QCOMPARE(message(), QStringLiteral("kept"));
    // Acme's two contacts are still on offer although no company is selected any more.
    QCOMPARE(ComboPicking::labelsOf(combo(QStringLiteral("empName"))).size(), 2);
}

void CallBackFormsTest::editSendsACopyAndNeverTheRecord()
{
    // Keeps its own pointer to the pushed record, so it can be inspected after the save.
    const auto record = stored();
    openEdit(record);
    QCOMPARE(combo(QStringLiteral("empName"))->selectedRecord<EmployeeVo>()->employeeID(), 20);
    QCOMPARE(combo(QStringLiteral("companyName"))->selectedRecord<CompanyVo>()->companyID(), 10);
    QCOMPARE(combo(QStringLiteral("productName"))->selectedRecord<ProductVo>()->productID(), 30);
    QCOMPARE(find<DateSpinner>(QStringLiteral("callBackDate"))->selectedDate(), now.addDays(1));
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("details"))->toPlainText(), QStringLiteral("first call"));

    pick(QStringLiteral("assignedTo"), QStringLiteral("Mona Manager"));
    find<QPlainTextEdit>(QStringLiteral("details"))->setPlainText(QStringLiteral("first call, hand over"));
    setDue(now.addDays(3));
    save();
    QCOMPARE(sent().size(), 1);
    QCOMPARE(sent().first().type(), VelquorEvent::UPDATE_CALLBACK_EVENT);
    const auto copy = sent().first().updateCallbackVo;
    QVERIFY(copy && copy != record);
    // The event carries the form's own working copy, the same object and not a second copy.
    QCOMPARE(copy, static_cast<EditCallBack *>(active())->newCallBack());
    QCOMPARE(copy->callBackID(), 70);
    QCOMPARE(copy->assignedTo(), 2);
    // User 3 was assigned yesterday; handing over to user 2 must replace the time along with the
    // user.
    QCOMPARE(copy->assignedOn(), now);
    QCOMPARE(copy->modifiedBy(), 2);
    QCOMPARE(copy->modifiedOn(), now);
    QCOMPARE(copy->callbackdate(), now.addDays(3));
    QCOMPARE(copy->details(), QStringLiteral("first call, hand over"));
    // Kept from the record.
    QCOMPARE(copy->createdBy(), 3);
    QCOMPARE(copy->createdOn(), now.addDays(-2));
    QCOMPARE(copy->potential(), 2);
    QCOMPARE(copy->status(), QStringLiteral("open"));
    QCOMPARE(copy->employee_id(), 20);
    // The pushed record, which the assign list holds, is untouched.
    const auto untouched = stored();
    // The values are read by property name. QObject::property gives an invalid value for an
    // unknown name, on both records alike, so a misspelt name would pass unnoticed.
    for (const char *field :
        {"assignedTo", "assignedOn", "modifiedBy", "modifiedOn", "callbackdate", "details"})
        QCOMPARE(record->property(field), untouched->property(field));
    // No busy display on this form; a refusal keeps every entry.
    QVERIFY(!AddCallBack::isBusyVisible());
    QCOMPARE(combo(QStringLiteral("assignedTo"))->selectedRecord<UserVO>()->userID(), 2);
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("details"))->toPlainText(),
        QStringLiteral("first call, hand over"));
    // A second tap before the reply sends nothing: both replies would close a screen, the
    // assign list under the form too.
    save();
    QCOMPARE(sent().size(), 1);
    // The waiting flag is what blocks the second tap. With it lowered, the same entries can be
    // sent again, which brings the count to 2.
    ScreenState::awaitingReply(u"EditCallBack") = false; // the reply came: a refusal
    save();
    QCOMPARE(sent().size(), 2);
}

void CallBackFormsTest::editResetFillsAgainAndKeepsTheAssignee()
{
    auto record = stored();
    record->setEmployee_id(21); // Dan, registered for do-not-disturb
    openEdit(record);
    // Filled from the record, not picked: no warning.
    QVERIFY(!warning()->isOpen());
    // Every entry is given a value other than the record's, so a field the reset forgets is
    // noticed.
    pick(QStringLiteral("companyName"), QStringLiteral("Bravo"));
    pick(QStringLiteral("empName"), QStringLiteral("Bob Bravo"));
    pick(QStringLiteral("productName"), QStringLiteral("Gadget"));
    pick(QStringLiteral("assignedTo"), QStringLiteral("Tom Team"));
    setDue(now.addDays(5));
    find<QPlainTextEdit>(QStringLiteral("details"))->setPlainText(QStringLiteral("changed"));
    QTest::mouseClick(find(QStringLiteral("resetBtn")), Qt::LeftButton);
    QCOMPARE(combo(QStringLiteral("companyName"))->selectedRecord<CompanyVo>()->companyID(), 10);
    QCOMPARE(combo(QStringLiteral("empName"))->selectedRecord<EmployeeVo>()->employeeID(), 21);
    QCOMPARE(combo(QStringLiteral("productName"))->selectedRecord<ProductVo>()->productID(), 30);
    QCOMPARE(find<DateSpinner>(QStringLiteral("callBackDate"))->selectedDate(), now.addDays(1));
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("details"))->toPlainText(), QStringLiteral("first call"));
    // Tom comes from the pick above. The form opens without an assignee even though the record
    // names him, so a reset to the opening state would leave this box empty.
    QCOMPARE(combo(QStringLiteral("assignedTo"))->selectedRecord<UserVO>()->userID(), 3);
    // The reset selects Dan again, but the form does that and not the user, so no warning may
    // open.
    QVERIFY(!warning()->isOpen());
}

void CallBackFormsTest::editOfARecordOutsideTheModelAsksForNewPicks()
{
    auto record = stored();
    // Neither contact 99 nor product 98 is in the model that init() filled.
    record->setEmployee_id(99);
    record->setProduct_id(98);
    openEdit(record);
    // The company is empty as well: the record only names a contact, and without that contact
    // there is no company to derive.
    for (const QString &name :
        {QStringLiteral("companyName"), QStringLiteral("empName"), QStringLiteral("productName")})
        QVERIFY2(!combo(name)->selectedItem().isValid(), qPrintable(name));
    // With the assignee picked and the due time taken from the record, only the three unknown
    // entries are left to refuse.
    pick(QStringLiteral("assignedTo"), QStringLiteral("Tom Team"));
    save();
    QVERIFY(sent().isEmpty());
    // All three must be marked by the one save, not just the first one found.
    for (const QString &name :
        {QStringLiteral("companyName"), QStringLiteral("empName"), QStringLiteral("productName")})
        QVERIFY2(combo(name)->property("invalid").toBool(), qPrintable(name));
}

// Supplies main() with an application object and runs the tests. The .moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(CallBackFormsTest)
#include "tst_callbackforms.moc"
