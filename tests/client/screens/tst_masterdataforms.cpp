// The contact, company and user forms: what their checks refuse, what a save sends, and
// what the view forms show.
#include "ScreenFixture.h"

#include "components/mobile/MobileComboBox.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "model/ScreenState.h"
#include "security/vo/UserVO.h"
#include "support/ComboPicking.h"
#include "toolkit/core/Clock.h"
#include "view/company/AddCompany.h"
#include "view/company/EditCompany.h"
#include "view/company/ViewCompany.h"
#include "view/employee/AddEmployee.h"
#include "view/employee/EditEmployee.h"
#include "view/employee/ViewEmployee.h"
#include "view/user/AddUser.h"
#include "view/user/EditUser.h"
#include "view/user/viewUser.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// The instant the fixed clock gives to the forms. It differs from the creation time below, so a
// stamp set by a save can be told from one carried over from the opened record.
const QDateTime now(QDate(2024, 3, 5), QTime(9, 30));
const QDateTime created(QDate(2024, 3, 1), QTime(8, 0));
} // namespace

// Qt Test runs init() before and cleanup() after every test function and every data row, so no row
// sees another's screens or edited records. A test opens a form with open(), fills it with type(),
// click() or a picker's setSelectedItem(), and then reads RecordingCommand::events() to see what a
// save would have sent, or that nothing was sent.
class MasterDataFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void titles_data();
    void titles();
    void addContactRefusesWithoutSendingThenSends();
    void editContactSendsAWorkingCopyAndResetRestores();
    void editContactKeepsACompanyNoLongerListed();
    void contactFormLetsGoOfACompanyTheReloadReplaced();
    void contactFormsOfferOnlyActiveCompanies_data();
    void contactFormsOfferOnlyActiveCompanies();
    void viewContact_data();
    void viewContact();
    void aLongAddressShowsWholeOnAPhone_data();
    void aLongAddressShowsWholeOnAPhone();
    void addCompanyNeedsItsAddressAndSendsTheGroup();
    void editCompanySendsAWorkingCopyAndResetRestores();
    void companyCountriesFollowTheModelsList();
    void addUserHasNoPasswordAndSendsNoManagerAsZero();
    void editUserReactivatesAndKeepsItsManager();
    void viewUserNamesTheManager();
    void managerListOffersNoRetiredManagerButTheStoredOne();
    void aSecondTapSendsNothingUntilTheReply_data();
    void aSecondTapSendsNothingUntilTheReply();

private:
    // Pushes the screen with its record, lets the fixture settle, and casts whatever is then
    // active. The result is null if another view ended up on top. With no argument the screen gets
    // an invalid QVariant, which is how titles() opens even the edit and view forms.
    template <class Screen> Screen *open(const QVariant &data = {})
    {
        f->navigator()->pushView<Screen>(data);
        f->settle();
        return qobject_cast<Screen *>(f->active());
    }
    // Clears the field before typing, so the text replaces what the form loaded instead of being
    // added to it. A failed QVERIFY2 returns from this helper only: the test is marked as failed,
    // but its next lines still run.
    void type(const QString &field, const QString &text)
    {
        auto *edit = f->find<QLineEdit>(field);
        QVERIFY2(edit, qPrintable(field));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The name has to belong to a button on the open screen, as the pointer is used without a null
    // test. The same holds for the labels read by text() and the fields read by marked().
    void click(const QString &button) { QTest::mouseClick(f->find<QPushButton>(button), Qt::LeftButton); }
    QString text(const QString &label) const { return f->find<QLabel>(label)->text(); }
    // Reads the dynamic property a refusing form sets on the field. A property that was never set
    // reads as an invalid QVariant, which turns into false, so an untouched field counts as
    // unmarked.
    bool marked(const QString &field) const { return f->find(field)->property("invalid").toBool(); }

    std::unique_ptr<ScreenFixture> f;
    // These are the same objects the model's lists hold, not copies. A test that changes member or
    // acme therefore changes what the pickers and view forms read, and can check afterwards that a
    // save left the record alone.
    std::shared_ptr<UserVO> admin, manager, member;
    std::shared_ptr<CompanyVo> acme, zeta;
};

// Builds the world each test starts from: a signed-in admin, one manager, one team member who
// reports to her, two active companies and two countries. The ids and the group number set here
// are the expected values in the checks further down.
void MasterDataFormsTest::init()
{
    f = std::make_unique<ScreenFixture>();
    // With the clock stopped, created and modified stamps can be compared for equality instead of
    // within a tolerance.
    Clock::setFixed(now);
    // The flag is reached through a static call and so outlives the fixture. A test that ends
    // after a save, with no reply, can leave it raised, and the next test's first save would then
    // send nothing.
    ScreenState::awaitingReply(u"MasterDataForm") = false;
    // The six save events go to a command that only records them. This is what lets the tests
    // count sends and look into the record each event carries.
    for (const QString &type : {VelquorEvent::ADD_EMPLOYEE_EVENT, VelquorEvent::EDIT_EMPLOYEE_EVENT,
             VelquorEvent::ADD_NEWCOMPANY_EVENT, VelquorEvent::EDIT_COMPANY_EVENT,
             VelquorEvent::ADD_NEWUSER_EVENT, VelquorEvent::EDIT_USER_EVENT})
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
    // Gives every user an active flag and a lower-case user name, such as "mia manager". The id is
    // what other records refer to in their created, modified and manager fields.
    auto user = [](int id, const QString &name, const QString &role, int group) {
        auto u = std::make_shared<UserVO>();
        u->setUserID(id);
        u->setName(name);
        u->setUserName(name.toLower());
        u->setRole(role);
        u->setGroupID(group);
        u->setIsActive(true);
        return u;
    };
    // The signed-in user. Her id 1 is expected as creator or modifier of what the forms send, and
    // her group 7 as the group of saved companies and users.
    admin = user(1, QStringLiteral("Alex Admin"), QStringLiteral("ADMIN"), 7);
    manager = user(2, QStringLiteral("Mia Manager"), QStringLiteral("MANAGER"), 7);
    member = user(3, QStringLiteral("Tom Member"), QStringLiteral("TEAM MEMBER"), 7);
    // Tom's manager is stored as an id. The forms have to look up user 2 to show or pick Mia
    // Manager.
    member->setReportManger(2);
    auto company = [](int id, const QString &name) {
        auto c = std::make_shared<CompanyVo>();
        c->setCompanyID(id);
        c->setCompanyName(name);
        c->setIsActive(true);
        return c;
    };
    // Ids 10 and 11 are the only listed companies. Tests use 99 for a company the list does not
    // know.
    acme = company(10, QStringLiteral("Acme"));
    zeta = company(11, QStringLiteral("Zeta"));
    VelquorModel *model = VelquorModel::getInstance();
    model->setLogedInUserInfo(admin);
    model->allGroupUsersCollection()->setRecords({admin, manager, member});
    model->allGroupCompnies()->setRecords({acme, zeta});
    model->allCountriesList()->setStrings({QStringLiteral("France"), QStringLiteral("India")});
}

// Runs after a failed check as well, so real time is back whatever happened. The screens are
// destroyed first, while the clock still stands still.
void MasterDataFormsTest::cleanup()
{
    f.reset();
    Clock::reset();
}

// The first column is the key that titles() looks up, so a new row also needs an entry in the
// table there.
void MasterDataFormsTest::titles_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("backIcon");
    QTest::newRow("AddEmployee") << QStringLiteral("AddEmployee") << QStringLiteral("Add Employee") << false;
    QTest::newRow("ViewEmployee") << QStringLiteral("ViewEmployee") << QStringLiteral("Employee Details")
                                  << false;
    QTest::newRow("EditEmployee") << QStringLiteral("EditEmployee") << QStringLiteral("Edit Employee Details")
                                  << false;
    QTest::newRow("AddCompany") << QStringLiteral("AddCompany") << QStringLiteral("Add Company") << false;
    QTest::newRow("ViewCompany") << QStringLiteral("ViewCompany") << QStringLiteral("Company Details")
                                 << false;
    QTest::newRow("EditCompany") << QStringLiteral("EditCompany") << QStringLiteral("Edit Company") << false;
    QTest::newRow("AddUser") << QStringLiteral("AddUser") << QStringLiteral("AddUser") << true;
    QTest::newRow("viewUser") << QStringLiteral("viewUser") << QStringLiteral("User Details") << true;
    QTest::newRow("EditUser") << QStringLiteral("EditUser") << QStringLiteral("Edit User Details") << false;
}

// Opens each form without a record and checks what frames it: title, menu, logout button, and
// whether a back icon is there. The icon is compared both ways, so a form that should lack one
// fails if it shows up.
void MasterDataFormsTest::titles()
{
    QFETCH(QString, screen);
    QFETCH(QString, title);
    QFETCH(bool, backIcon);
    // The table holds functions rather than opened views, so building it opens nothing. Only the
    // entry for the current row is called, and a single screen is pushed.
    const QHash<QString, std::function<View *()>> screens{
        {QStringLiteral("AddEmployee"), [this] { return open<AddEmployee>(); }},
        {QStringLiteral("ViewEmployee"), [this] { return open<ViewEmployee>(); }},
        {QStringLiteral("EditEmployee"), [this] { return open<EditEmployee>(); }},
        {QStringLiteral("AddCompany"), [this] { return open<AddCompany>(); }},
        {QStringLiteral("ViewCompany"), [this] { return open<ViewCompany>(); }},
        {QStringLiteral("EditCompany"), [this] { return open<EditCompany>(); }},
        {QStringLiteral("AddUser"), [this] { return open<AddUser>(); }},
        {QStringLiteral("viewUser"), [this] { return open<viewUser>(); }},
        {QStringLiteral("EditUser"), [this] { return open<EditUser>(); }},
    };
    // For an unknown key, QHash::value() returns an empty std::function, and calling that throws.
    // Every screen name in the data rows must therefore appear in the table.
    View *view = screens.value(screen)();
    QVERIFY(view);
    QCOMPARE(view->title(), title);
    QCOMPARE(view->viewMenu()->labels(), (QStringList{QStringLiteral("Back"), QStringLiteral("Help")}));
    QVERIFY(f->find(QStringLiteral("logoutButton")));
    QCOMPARE(f->find(QStringLiteral("backButton")) != nullptr, backIcon);
    // No form has a password input.
    for (const QLineEdit *edit : view->findChildren<QLineEdit *>())
        QVERIFY(edit->echoMode() == QLineEdit::Normal);
}

// Presses save three times: on an empty form, with a malformed e-mail address, and with good
// entries. The recorded events must stand at none, none and one, so the checks run before anything
// is sent.
void MasterDataFormsTest::addContactRefusesWithoutSendingThenSends()
{
    open<AddEmployee>();
    click(QStringLiteral("saveBtn"));
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(QStringLiteral("companyName")));
    QVERIFY(marked(QStringLiteral("empName")));

    // The picker takes the record itself as a raw pointer. The form has to turn it into the
    // company id, 11 for Zeta, in the record it sends.
    f->find<MobileComboBox>(QStringLiteral("companyName"))->setSelectedItem(zeta.get());
    type(QStringLiteral("empName"), QStringLiteral("Dana Diaz"));
    type(QStringLiteral("position"), QStringLiteral("Buyer"));
    type(QStringLiteral("emailID"), QStringLiteral("not an address"));
    click(QStringLiteral("saveBtn"));
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(QStringLiteral("emailID")));
    // type() empties the field first, so the bad address is gone and does not become the start of
    // the new one.
    type(QStringLiteral("emailID"), QStringLiteral("dana@zeta.example"));
    type(QStringLiteral("phoneNo"), QStringLiteral("+1 555 0100"));
    QTest::mouseClick(f->find<QCheckBox>(QStringLiteral("isRegisteredForDnd")), Qt::LeftButton);
    click(QStringLiteral("saveBtn"));

    QCOMPARE(RecordingCommand::events().size(), 1);
    const VelquorEvent sent = RecordingCommand::events().first();
    QCOMPARE(sent.type(), VelquorEvent::ADD_EMPLOYEE_EVENT);
    const EmployeeVo &r = *sent.newEmployeeVo;
    QCOMPARE(r.company_id(), 11);
    QCOMPARE(r.name(), QStringLiteral("Dana Diaz"));
    QCOMPARE(r.position(), QStringLiteral("Buyer"));
    QCOMPARE(r.email(), QStringLiteral("dana@zeta.example"));
    QCOMPARE(r.phoneNo(), QStringLiteral("+1 555 0100"));
    QVERIFY(r.isDND_Active());
    QVERIFY(r.isActive());
    // A contact not yet stored goes out with id 0, while the creator, the modifier and both times
    // are filled in by the form from the signed-in user and the clock.
    QCOMPARE(r.employeeID(), 0);
    QCOMPARE(r.createdBy(), 1);
    QCOMPARE(r.modifiedBy(), 1);
    QCOMPARE(r.createdOn(), now);
    QCOMPARE(r.modifiedOn(), now);

    // Reset: nothing picked, empty fields, the mark cleared.
    click(QStringLiteral("resetBtn"));
    // No reply to the save has come at this point, yet reset must still empty the form.
    QVERIFY(!f->find<MobileComboBox>(QStringLiteral("companyName"))->selectedItem().isValid());
    QVERIFY(f->find<QLineEdit>(QStringLiteral("empName"))->text().isEmpty());
    QVERIFY(!f->find<QCheckBox>(QStringLiteral("isRegisteredForDnd"))->isChecked());
}

// The record starts with phone "111" and creator and modifier 2. After the edit the sent copy
// carries the new phone and modifier 1, the opened record still has "111" and modifier 2, and
// reset must go back to "111" and not to the number that was sent.
void MasterDataFormsTest::editContactSendsAWorkingCopyAndResetRestores()
{
    auto opened = std::make_shared<EmployeeVo>();
    opened->setEmployeeID(40);
    opened->setCompany_id(10);
    opened->setName(QStringLiteral("Dana Diaz"));
    opened->setPhoneNo(QStringLiteral("111"));
    opened->setIsActive(true);
    opened->setCreatedBy(2);
    opened->setCreatedOn(created);
    opened->setModifiedBy(2);
    opened->setModifiedOn(created);
    VelquorModel::getInstance()->allGroupEmployees()->setRecords({opened});
    open<EditEmployee>(QVariant::fromValue(opened));
    QCOMPARE(f->find<MobileComboBox>(QStringLiteral("companyName"))->selectedRecord<CompanyVo>(), acme.get());
    QCOMPARE(f->find<QLineEdit>(QStringLiteral("empName"))->text(), QStringLiteral("Dana Diaz"));

    type(QStringLiteral("phoneNo"), QStringLiteral("+1 555 0199"));
    click(QStringLiteral("saveBtn"));
    QCOMPARE(RecordingCommand::events().size(), 1);
    const std::shared_ptr<EmployeeVo> sent = RecordingCommand::events().first().newEmployeeVo;
    // Compares the pointers: the form must fill a record of its own. If it sent the opened one,
    // the model would show the edit before the server had accepted it.
    QVERIFY(sent != opened);
    QCOMPARE(sent->phoneNo(), QStringLiteral("+1 555 0199"));
    QCOMPARE(sent->employeeID(), 40);
    QCOMPARE(sent->company_id(), 10);
    QCOMPARE(sent->createdBy(), 2);
    QCOMPARE(sent->createdOn(), created);
    QVERIFY(sent->isActive());
    // Only the modified pair moves to the signed-in user and the current time. The creator and the
    // creation time checked above must pass through unchanged.
    QCOMPARE(sent->modifiedBy(), 1);
    QCOMPARE(sent->modifiedOn(), now);
    // The model's record waits for the reload.
    QCOMPARE(opened->phoneNo(), QStringLiteral("111"));
    QCOMPARE(opened->modifiedBy(), 2);

    type(QStringLiteral("empName"), QStringLiteral("Someone Else"));
    click(QStringLiteral("resetBtn"));
    QCOMPARE(f->find<QLineEdit>(QStringLiteral("empName"))->text(), QStringLiteral("Dana Diaz"));
    QCOMPARE(f->find<QLineEdit>(QStringLiteral("phoneNo"))->text(), QStringLiteral("111"));
}

// The contact's company 99 is not in the list, so the picker has nothing to select. On an edit
// that must neither block the save nor wipe the id: 99 goes out again along with the changed
// position. The add form, in contrast, refuses an empty picker.
void MasterDataFormsTest::editContactKeepsACompanyNoLongerListed()
{
    auto opened = std::make_shared<EmployeeVo>();
    opened->setEmployeeID(41);
    opened->setCompany_id(99);
    opened->setName(QStringLiteral("Lee Gone"));
    opened->setIsActive(true);
    open<EditEmployee>(QVariant::fromValue(opened));
    QVERIFY(!f->find<MobileComboBox>(QStringLiteral("companyName"))->selectedItem().isValid());
    type(QStringLiteral("position"), QStringLiteral("Buyer"));
    click(QStringLiteral("saveBtn"));
    QCOMPARE(RecordingCommand::events().size(), 1);
    QCOMPARE(RecordingCommand::events().first().newEmployeeVo->company_id(), 99);
    QCOMPARE(RecordingCommand::events().first().newEmployeeVo->position(), QStringLiteral("Buyer"));
}

void MasterDataFormsTest::contactFormLetsGoOfACompanyTheReloadReplaced()
{
    // Held by the model's list alone, as a loaded company is.
    auto orbit = std::make_shared<CompanyVo>();
    orbit->setCompanyID(20);
    orbit->setCompanyName(QStringLiteral("Orbit"));
    orbit->setIsActive(true);
    VelquorModel::getInstance()->allGroupCompnies()->setRecords({orbit});
    open<AddEmployee>();
    auto *picker = f->find<MobileComboBox>(QStringLiteral("companyName"));
    picker->setSelectedItem(orbit.get());
    // Drops the test's own reference, leaving the list as the last owner. Replacing the list then
    // really destroys the picked record, and a picker that kept the raw pointer would be left with
    // a dangling one.
    orbit.reset();
    type(QStringLiteral("empName"), QStringLiteral("Dana Diaz"));

    // The companies are loaded again (a save elsewhere, a slow sign-in): the picked record is gone.
    auto reloaded = std::make_shared<CompanyVo>();
    reloaded->setCompanyID(20);
    reloaded->setCompanyName(QStringLiteral("Orbit"));
    reloaded->setIsActive(true);
    // Same id and name, but another object. The selection is tied to the object, so the picker
    // must come up empty instead of matching the new record by id 20.
    VelquorModel::getInstance()->allGroupCompnies()->setRecords({reloaded});
    QVERIFY(!picker->selectedItem().isValid());
    QVERIFY(picker->inputBox()->text().isEmpty());
    click(QStringLiteral("saveBtn"));
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(QStringLiteral("companyName")));
    // Losing the company must not cost the user the other entries: the name typed before the
    // reload is still there, and picking the company again is enough to save.
    QCOMPARE(f->find<QLineEdit>(QStringLiteral("empName"))->text(), QStringLiteral("Dana Diaz"));

    picker->setSelectedItem(reloaded.get());
    click(QStringLiteral("saveBtn"));
    QCOMPARE(RecordingCommand::events().size(), 1);
    QCOMPARE(RecordingCommand::events().first().newEmployeeVo->company_id(), 20);
}

void MasterDataFormsTest::contactFormsOfferOnlyActiveCompanies_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("add contact") << false;
    QTest::newRow("edit a contact of a deleted company") << true;
}

// A deleted company stays in the model's list for the management screens; no contact is to be
// added to it or moved to it. An edited contact's own company still shows, and is kept.
void MasterDataFormsTest::contactFormsOfferOnlyActiveCompanies()
{
    QFETCH(bool, edit);
    auto closed = std::make_shared<CompanyVo>();
    closed->setCompanyID(12);
    closed->setCompanyName(QStringLiteral("Closed Co"));
    closed->setIsActive(false);
    // The inactive company stands between the two active ones, so the picker has to leave out a
    // row in the middle and keep the order of the rest.
    VelquorModel::getInstance()->allGroupCompnies()->setRecords({acme, closed, zeta});
    if (edit) {
        auto opened = std::make_shared<EmployeeVo>();
        opened->setEmployeeID(42);
        opened->setCompany_id(12);
        opened->setName(QStringLiteral("Lee Left"));
        opened->setIsActive(true);
        open<EditEmployee>(QVariant::fromValue(opened));
    } else {
        open<AddEmployee>();
        type(QStringLiteral("empName"), QStringLiteral("Dana Diaz"));
    }
    auto *picker = f->find<MobileComboBox>(QStringLiteral("companyName"));
    // On the edit form the input box shows a name that the list below it does not offer. The shown
    // text and the choices have to be worked out separately.
    QCOMPARE(picker->inputBox()->text(), edit ? QStringLiteral("Closed Co") : QString());
    QCOMPARE(ComboPicking::labelsOf(picker), (QStringList{QStringLiteral("Acme"), QStringLiteral("Zeta")}));
    // The helper reports whether it could pick the label, and here it must fail. The selection
    // stays as it was, which the save that follows relies on.
    QVERIFY(!ComboPicking::tap(picker, QStringLiteral("Closed Co")));
    click(QStringLiteral("saveBtn"));
    if (edit) {
        QCOMPARE(RecordingCommand::events().size(), 1);
        QCOMPARE(RecordingCommand::events().first().newEmployeeVo->company_id(), 12);
    } else {
        QVERIFY(RecordingCommand::events().isEmpty());
        QVERIFY(marked(QStringLiteral("companyName")));
    }
    // Brought back, it is offered again.
    closed->setIsActive(true);
    // The picker was found before this change and its form is still open, so it has to take up the
    // new list without being opened again.
    VelquorModel::getInstance()->allGroupCompnies()->setRecords({acme, closed, zeta});
    QVERIFY(ComboPicking::tap(picker, QStringLiteral("Closed Co")));
}

void MasterDataFormsTest::viewContact_data()
{
    QTest::addColumn<bool>("dnd");
    QTest::addColumn<bool>("modifiedKnown");
    QTest::addColumn<QString>("dndText");
    QTest::addColumn<QString>("modifiedText");
    QTest::addColumn<QString>("name");
    // The second column steers two lookups in the test: when true, both the company id and the
    // modifying user's id are listed; when false, neither is.
    QTest::newRow("do not disturb, changed")
        << true << true << QStringLiteral("Yes") << QStringLiteral("Alex Admin on 5 Mar 2024, 09:30")
        << QStringLiteral("Dana Diaz");
    QTest::newRow("free to call, never changed")
        << false << false << QStringLiteral("No") << QString() << QStringLiteral("Dana Diaz");
    // Another user typed the name: it shows as typed, markup and all.
    QTest::newRow("a name that looks like markup") << false << false << QStringLiteral("No") << QString()
                                                   << QStringLiteral("<b>Dana</b> &amp; <img src=\"x\">Diaz");
}

void MasterDataFormsTest::viewContact()
{
    QFETCH(bool, dnd);
    QFETCH(bool, modifiedKnown);
    QFETCH(QString, dndText);
    QFETCH(QString, modifiedText);
    QFETCH(QString, name);
    auto contact = std::make_shared<EmployeeVo>();
    contact->setName(name);
    // Company 99 is not in the list, so its label must stay empty rather than show the number.
    contact->setCompany_id(modifiedKnown ? 10 : 99);
    contact->setIsDND_Active(dnd);
    contact->setCreatedBy(2);
    contact->setCreatedOn(created);
    // No listed user has id 55. The modified time is set in every row, so the empty text expected
    // for this case means that without a name the whole line is dropped, date included.
    contact->setModifiedBy(modifiedKnown ? 1 : 55);
    contact->setModifiedOn(now);
    open<ViewEmployee>(QVariant::fromValue(contact));
    QCOMPARE(text(QStringLiteral("isRegisteredForDnd")), dndText);
    QCOMPARE(text(QStringLiteral("companyName")), modifiedKnown ? QStringLiteral("Acme") : QString());
    // User id and time are joined into one text: id 2 and 08:00 on the first of March 2024 give
    // "Mia Manager on 1 Mar 2024, 08:00", with no leading zero on the day.
    QCOMPARE(text(QStringLiteral("createdBy")), QStringLiteral("Mia Manager on 1 Mar 2024, 08:00"));
    QCOMPARE(text(QStringLiteral("modified")), modifiedText);
    // What a screen reader reads out is what the label draws.
    QCOMPARE(QAccessible::queryAccessibleInterface(f->find<QLabel>(QStringLiteral("empName")))
                 ->text(QAccessible::Name),
        name);
}

void MasterDataFormsTest::aLongAddressShowsWholeOnAPhone_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("label");
    QTest::newRow("a contact's e-mail") << QStringLiteral("ViewEmployee") << QStringLiteral("emailID");
    QTest::newRow("a company's e-mail") << QStringLiteral("ViewCompany") << QStringLiteral("primaryEmail");
    QTest::newRow("a company's website") << QStringLiteral("ViewCompany") << QStringLiteral("website");
    QTest::newRow("a user's e-mail") << QStringLiteral("viewUser") << QStringLiteral("email");
}

void MasterDataFormsTest::aLongAddressShowsWholeOnAPhone()
{
    // Held upright, a phone showed "ben.rossi@brightline.example.c": an address has no blank
    // to wrap at, so it pushed the page past the screen's edge and lost its end there (and
    // the ends of the rows under it with it).
    QFETCH(QString, screen);
    QFETCH(QString, label);
    const QString address = QStringLiteral("maximiliane.wolkenstein@harbour-logistics.example.com");
    // The size is set before the screen is opened, so the form is laid out at phone width from the
    // start.
    f->app->window()->resize(360, 640);
    if (screen == u"ViewEmployee") {
        auto contact = std::make_shared<EmployeeVo>();
        contact->setName(QStringLiteral("Maximiliane Wolkenstein"));
        contact->setCompany_id(10);
        contact->setEmail(address);
        open<ViewEmployee>(QVariant::fromValue(contact));
    } else if (screen == u"ViewCompany") {
        auto company = std::make_shared<CompanyVo>();
        company->setCompanyName(QStringLiteral("Harbour Logistics"));
        company->setPrimaryEmail(address);
        company->setWebsite(
            QStringLiteral("https://") + address.section(u'@', 1) + QStringLiteral("/contact"));
        open<ViewCompany>(QVariant::fromValue(company));
    } else {
        member->setEmail(address);
        open<viewUser>(QVariant::fromValue(member));
    }
    QWidget *window = f->app->window();
    // Content that demands more width can force a window to grow. Checking the size again after
    // opening proves that the page fits 360 pixels, and that the next checks measure against that
    // width.
    QTRY_COMPARE(window->size(), QSize(360, 640));
    auto *value = f->find<QLabel>(label);
    QVERIFY(value && value->isVisible());
    QVERIFY(value->text().contains(u'@') || value->text().startsWith(u"https://"));
    // The label's rectangle is moved into window coordinates first, since it sits inside nested
    // widgets. QRect::right() is the last pixel inside, so in a window 360 wide it may be 359 at
    // most. The check is repeated for a while to let the layout finish.
    QTRY_VERIFY2(QRect(value->mapTo(window, QPoint(0, 0)), value->size()).right() < window->width(),
        qPrintable(QStringLiteral("the value ends at %1 of %2")
                       .arg(QRect(value->mapTo(window, QPoint(0, 0)), value->size()).right())
                       .arg(window->width())));
    const QFontMetrics metrics(value->font());
    const int room = value->contentsRect().width();
    // Rounds up to the fewest lines the text can take. With 300 pixels of room, a text 650 wide
    // gives (650 + 299) / 300 = 3. Breaking at letters can need more lines but not fewer, so a
    // label lower than this cuts its text off.
    const int lines = (metrics.horizontalAdvance(value->text()) + room - 1) / room;
    QVERIFY(value->contentsRect().height() >= lines * metrics.height());
}

void MasterDataFormsTest::addCompanyNeedsItsAddressAndSendsTheGroup()
{
    open<AddCompany>();
    type(QStringLiteral("companyName"), QStringLiteral("Orbit Ltd"));
    // Countries and categories are plain strings in their pickers, unlike companies and managers,
    // which are records.
    f->find<MobileComboBox>(QStringLiteral("country"))->setSelectedItem(QStringLiteral("India"));
    f->find<MobileComboBox>(QStringLiteral("category"))->setSelectedItem(QStringLiteral("BPO/ITES"));
    click(QStringLiteral("saveBtn"));
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(QStringLiteral("compAddress")));
    auto *address = f->find<QPlainTextEdit>(QStringLiteral("compAddress"));
    // The address is a multi-line field, which type() cannot fill because it looks for a
    // QLineEdit. The Return key adds a line break here, and the sent text must keep it as "\n".
    QTest::keyClicks(address, QStringLiteral("1 Ring Road"));
    QTest::keyClick(address, Qt::Key_Return);
    QTest::keyClicks(address, QStringLiteral("Pune"));
    click(QStringLiteral("saveBtn"));
    QCOMPARE(RecordingCommand::events().size(), 1);
    const CompanyVo &r = *RecordingCommand::events().first().newCompanyVo;
    QCOMPARE(r.companyName(), QStringLiteral("Orbit Ltd"));
    QCOMPARE(r.company_address(), QStringLiteral("1 Ring Road\nPune"));
    QCOMPARE(r.country(), QStringLiteral("India"));
    QCOMPARE(r.category(), QStringLiteral("BPO/ITES"));
    // The website was left blank and the save still went through, so it is not among the fields
    // the form insists on.
    QVERIFY(r.website().isEmpty());
    QCOMPARE(r.groupID(), 7);
    QCOMPARE(r.createdBy(), 1);
    QCOMPARE(r.createdOn(), now);
    QVERIFY(r.isActive());
    QCOMPARE(r.companyID(), 0);
}

void MasterDataFormsTest::editCompanySendsAWorkingCopyAndResetRestores()
{
    acme->setCompany_address(QStringLiteral("Main Street"));
    acme->setCountry(QStringLiteral("France"));
    acme->setCategory(QStringLiteral("BPO/ITES"));
    // Deliberately not the admin's group 7, so the check on the sent record can tell the signed-in
    // user's group from the one stored on the company.
    acme->setGroupID(3);
    acme->setCreatedBy(2);
    acme->setCreatedOn(created);
    open<EditCompany>(QVariant::fromValue(acme));
    QCOMPARE(f->find<MobileComboBox>(QStringLiteral("country"))->selectedItem().toString(),
        QStringLiteral("France"));
    type(QStringLiteral("companyName"), QStringLiteral("Acme Group"));
    click(QStringLiteral("saveBtn"));
    QCOMPARE(RecordingCommand::events().size(), 1);
    const std::shared_ptr<CompanyVo> sent = RecordingCommand::events().first().newCompanyVo;
    QVERIFY(sent != acme);
    QCOMPARE(sent->companyID(), 10);
    QCOMPARE(sent->companyName(), QStringLiteral("Acme Group"));
    QCOMPARE(sent->company_address(), QStringLiteral("Main Street"));
    QCOMPARE(sent->groupID(), 7);
    QCOMPARE(sent->createdBy(), 2);
    QCOMPARE(sent->createdOn(), created);
    QVERIFY(sent->isActive());
    QCOMPARE(sent->modifiedBy(), 1);
    QCOMPARE(sent->modifiedOn(), now);
    // The model's record, which every list shows, waits for the reload.
    QCOMPARE(acme->companyName(), QStringLiteral("Acme"));
    QCOMPARE(acme->groupID(), 3);
    // Nothing set a modified time on this company, so a valid one here would mean the save had
    // written into the model's record.
    QVERIFY(!acme->modifiedOn().isValid());
    // Until the server answers, the form stays with every entry.
    QCOMPARE(f->active()->metaObject()->className(), "EditCompany");
    QCOMPARE(f->find<QLineEdit>(QStringLiteral("companyName"))->text(), QStringLiteral("Acme Group"));

    // Reset shows the record as opened, not the entries a refused save sent.
    click(QStringLiteral("resetBtn"));
    QCOMPARE(f->find<QLineEdit>(QStringLiteral("companyName"))->text(), QStringLiteral("Acme"));
}

void MasterDataFormsTest::companyCountriesFollowTheModelsList()
{
    open<AddCompany>();
    auto *country = f->find<MobileComboBox>(QStringLiteral("country"));
    QCOMPARE(country->dataProvider(), VelquorModel::getInstance()->allCountriesList());
    // Replaces the list object itself, not just its contents. A form that had only kept the
    // pointer it got on opening would go on showing the old countries.
    VelquorModel::getInstance()->setAllCountriesList(new StringListModel({QStringLiteral("Peru")}));
    QCOMPARE(country->dataProvider(), VelquorModel::getInstance()->allCountriesList());
    QCOMPARE(country->dataProvider()->rowCount(), 1);
}

void MasterDataFormsTest::addUserHasNoPasswordAndSendsNoManagerAsZero()
{
    open<AddUser>();
    QVERIFY(f->find<QLabel>(QStringLiteral("formIntro"))->text().contains(QStringLiteral("e-mailed")));
    // The manager list offers the group's managers.
    QCOMPARE(f->find<MobileComboBox>(QStringLiteral("roName"))->dataProvider()->rowCount(), 1);
    type(QStringLiteral("personName"), QStringLiteral("Nina New"));
    type(QStringLiteral("userName"), QStringLiteral("nina"));
    click(QStringLiteral("saveBtn"));
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(QStringLiteral("email")));
    QVERIFY(marked(QStringLiteral("roleList")));
    type(QStringLiteral("email"), QStringLiteral("nina@example.com"));
    f->find<MobileComboBox>(QStringLiteral("roleList"))->setSelectedItem(QStringLiteral("TEAM MEMBER"));
    click(QStringLiteral("saveBtn"));
    QCOMPARE(RecordingCommand::events().size(), 1);
    const UserVO &r = *RecordingCommand::events().first().newUserVo;
    QCOMPARE(r.name(), QStringLiteral("Nina New"));
    QCOMPARE(r.userName(), QStringLiteral("nina"));
    QCOMPARE(r.role(), QStringLiteral("TEAM MEMBER"));
    // No manager was picked, and the form lets that pass: the field goes out as 0, while a missing
    // e-mail or role stops the save.
    QCOMPARE(r.reportManger(), 0);
    QVERIFY(r.password().isEmpty());
    QCOMPARE(r.groupID(), 7);
    QVERIFY(r.isActive());
}

void MasterDataFormsTest::editUserReactivatesAndKeepsItsManager()
{
    // The user starts out inactive and in group 4. Saving must send an active user in the admin's
    // group 7, and leave both old values on the model's record.
    member->setIsActive(false);
    member->setGroupID(4);
    open<EditUser>(QVariant::fromValue(member));
    auto *roName = f->find<MobileComboBox>(QStringLiteral("roName"));
    QCOMPARE(roName->selectedRecord<UserVO>(), manager.get());
    QCOMPARE(f->find<MobileComboBox>(QStringLiteral("roleList"))->selectedItem().toString(),
        QStringLiteral("TEAM MEMBER"));
    // Empties the manager picker before saving. The sent record must still name manager 2: on an
    // edit, nothing picked means keep the stored manager, not remove it.
    roName->setSelectedItem(QVariant());
    type(QStringLiteral("phoneNo"), QStringLiteral("+44 20 7946 0000"));
    click(QStringLiteral("saveBtn"));
    QCOMPARE(RecordingCommand::events().size(), 1);
    const std::shared_ptr<UserVO> sent = RecordingCommand::events().first().newUserVo;
    QVERIFY(sent != member);
    QCOMPARE(sent->userID(), 3);
    QVERIFY(sent->isActive());
    QCOMPARE(sent->reportManger(), 2);
    QCOMPARE(sent->groupID(), 7);
    QCOMPARE(sent->phone_no(), QStringLiteral("+44 20 7946 0000"));
    // The model's record stays deleted, in its old group, until the reload shows the change.
    QVERIFY(!member->isActive());
    QCOMPARE(member->groupID(), 4);
    QVERIFY(member->phone_no().isEmpty());

    click(QStringLiteral("resetBtn"));
    QVERIFY(f->find<QLineEdit>(QStringLiteral("phoneNo"))->text().isEmpty());
    // Reset reads the opened record again, so the manager cleared above is picked once more.
    QCOMPARE(roName->selectedRecord<UserVO>(), manager.get());
}

void MasterDataFormsTest::viewUserNamesTheManager()
{
    member->setCreatedBy(1);
    member->setCreatedOn(created);
    open<viewUser>(QVariant::fromValue(member));
    QCOMPARE(text(QStringLiteral("roName")), QStringLiteral("Mia Manager"));
    QCOMPARE(text(QStringLiteral("role")), QStringLiteral("TEAM MEMBER"));
    QCOMPARE(text(QStringLiteral("createdBy")), QStringLiteral("Alex Admin on 1 Mar 2024, 08:00"));
    // The creator was set above but no modifier was, so this line must stay empty.
    QVERIFY(text(QStringLiteral("modified")).isEmpty());
}

void MasterDataFormsTest::managerListOffersNoRetiredManagerButTheStoredOne()
{
    // Unlike the users from init(), this one gets no call to setIsActive(). The flag keeps its
    // default, and that is what makes her count as retired.
    auto retired = std::make_shared<UserVO>();
    retired->setUserID(4);
    retired->setName(QStringLiteral("Rita Retired"));
    retired->setRole(QStringLiteral("MANAGER"));
    retired->setGroupID(7);
    VelquorModel::getInstance()->allGroupUsersCollection()->append(retired);
    // Finds the picker anew on every call, because the two forms opened below each have their own.
    auto offered = [this] {
        QStringList names;
        const QAbstractItemModel *managers
            = f->find<MobileComboBox>(QStringLiteral("roName"))->dataProvider();
        for (int row = 0; row < managers->rowCount(); ++row)
            names << managers->index(row, 0).data().toString();
        return names;
    };
    // The server refuses a retired manager for a new report.
    open<AddUser>();
    QCOMPARE(offered(), QStringList{QStringLiteral("Mia Manager")});
    // One already stored stays on offer, picked, so that saving keeps it.
    member->setReportManger(4);
    // This form opens on top of the add form. Its list has to depend on the user being edited: the
    // retired manager is added only because Tom's record now names her id 4.
    open<EditUser>(QVariant::fromValue(member));
    QCOMPARE(offered(), (QStringList{QStringLiteral("Mia Manager"), QStringLiteral("Rita Retired")}));
    QCOMPARE(f->find<MobileComboBox>(QStringLiteral("roName"))->selectedRecord<UserVO>(), retired.get());
}

void MasterDataFormsTest::aSecondTapSendsNothingUntilTheReply_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("add contact") << QStringLiteral("AddEmployee");
    QTest::newRow("edit contact") << QStringLiteral("EditEmployee");
    QTest::newRow("edit company") << QStringLiteral("EditCompany");
    QTest::newRow("edit user") << QStringLiteral("EditUser");
}

// Brings a form to a state that passes its checks, then saves twice without a reply and once after
// it. The count must go from 1 to 2, so the wait swallows only the tap in between and does not
// lock the form for good.
void MasterDataFormsTest::aSecondTapSendsNothingUntilTheReply()
{
    QFETCH(QString, screen);
    auto contact = std::make_shared<EmployeeVo>();
    contact->setEmployeeID(40);
    contact->setCompany_id(10);
    contact->setName(QStringLiteral("Dana Diaz"));
    if (screen == QStringLiteral("AddEmployee")) {
        open<AddEmployee>();
        // The company and the name are the two fields the add form marks when empty, so filling
        // them is enough for a save to go out.
        f->find<MobileComboBox>(QStringLiteral("companyName"))->setSelectedItem(zeta.get());
        type(QStringLiteral("empName"), QStringLiteral("Dana Diaz"));
    } else if (screen == QStringLiteral("EditEmployee")) {
        open<EditEmployee>(QVariant::fromValue(contact));
    } else if (screen == QStringLiteral("EditCompany")) {
        // init() leaves these fields blank. They are filled so that the form's own checks do not
        // stop the save, which would leave the count at 0 and test nothing about the second tap.
        acme->setCompany_address(QStringLiteral("Main Street"));
        acme->setCountry(QStringLiteral("France"));
        acme->setCategory(QStringLiteral("BPO/ITES"));
        open<EditCompany>(QVariant::fromValue(acme));
    } else {
        open<EditUser>(QVariant::fromValue(member));
    }
    // Makes sure the intended form is on top before the taps, so that the events counted below
    // come from it.
    QCOMPARE(f->active()->metaObject()->className(), screen.toLatin1());

    // Tapped twice before the server answers: the record goes once (a second new record,
    // or a second pop that would close the list under the form, never follows).
    click(QStringLiteral("saveBtn"));
    click(QStringLiteral("saveBtn"));
    QCOMPARE(RecordingCommand::events().size(), 1);

    // The server refuses: its reply ends the wait, and the form can send again.
    ScreenState::awaitingReply(u"MasterDataForm") = false;
    click(QStringLiteral("saveBtn"));
    // Events add up over the test: one from the first tap and one from the tap after the reply.
    QCOMPARE(RecordingCommand::events().size(), 2);
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(MasterDataFormsTest)
#include "tst_masterdataforms.moc"
