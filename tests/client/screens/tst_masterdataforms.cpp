// The contact, company and user forms: what their checks refuse, what a save sends, and
// what the view forms show.
#include "ScreenFixture.h"

#include "components/mobile/MobileComboBox.h"
#include "security/vo/UserVO.h"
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

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QDateTime now(QDate(2024, 3, 5), QTime(9, 30));
const QDateTime created(QDate(2024, 3, 1), QTime(8, 0));
} // namespace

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
    void viewContact_data();
    void viewContact();
    void addCompanyNeedsItsAddressAndSendsTheGroup();
    void editCompanyWritesTheModelsRecord();
    void companyCountriesFollowTheModelsList();
    void addUserHasNoPasswordAndSendsNoManagerAsZero();
    void editUserReactivatesAndKeepsItsManager();
    void viewUserNamesTheManager();

private:
    template <class Screen> Screen *open(const QVariant &data = {})
    {
        f->navigator()->pushView<Screen>(data);
        f->settle();
        return qobject_cast<Screen *>(f->active());
    }
    void type(const QString &field, const QString &text)
    {
        auto *edit = f->find<QLineEdit>(field);
        QVERIFY2(edit, qPrintable(field));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void click(const QString &button) { QTest::mouseClick(f->find<QPushButton>(button), Qt::LeftButton); }
    QString text(const QString &label) const { return f->find<QLabel>(label)->text(); }
    bool marked(const QString &field) const { return f->find(field)->property("invalid").toBool(); }

    std::unique_ptr<ScreenFixture> f;
    std::shared_ptr<UserVO> admin, manager, member;
    std::shared_ptr<CompanyVo> acme, zeta;
};

void MasterDataFormsTest::init()
{
    f = std::make_unique<ScreenFixture>();
    Clock::setFixed(now);
    for (const QString &type : {VelquorEvent::ADD_EMPLOYEE_EVENT, VelquorEvent::EDIT_EMPLOYEE_EVENT,
             VelquorEvent::ADD_NEWCOMPANY_EVENT, VelquorEvent::EDIT_COMPANY_EVENT,
             VelquorEvent::ADD_NEWUSER_EVENT, VelquorEvent::EDIT_USER_EVENT})
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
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
    admin = user(1, u"Alex Admin"_qs, u"ADMIN"_qs, 7);
    manager = user(2, u"Mia Manager"_qs, u"MANAGER"_qs, 7);
    member = user(3, u"Tom Member"_qs, u"TEAM MEMBER"_qs, 7);
    member->setReportManger(2);
    auto company = [](int id, const QString &name) {
        auto c = std::make_shared<CompanyVo>();
        c->setCompanyID(id);
        c->setCompanyName(name);
        c->setIsActive(true);
        return c;
    };
    acme = company(10, u"Acme"_qs);
    zeta = company(11, u"Zeta"_qs);
    VelquorModel *model = VelquorModel::getInstance();
    model->setLogedInUserInfo(admin);
    model->allGroupUsersCollection()->setRecords({admin, manager, member});
    model->allGroupCompnies()->setRecords({acme, zeta});
    model->allCountriesList()->setStrings({u"France"_qs, u"India"_qs});
}

void MasterDataFormsTest::cleanup()
{
    f.reset();
    Clock::reset();
}

void MasterDataFormsTest::titles_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("backIcon");
    QTest::newRow("AddEmployee") << u"AddEmployee"_qs << u"Add Employee"_qs << false;
    QTest::newRow("ViewEmployee") << u"ViewEmployee"_qs << u"Employee Details"_qs << false;
    QTest::newRow("EditEmployee") << u"EditEmployee"_qs << u"Edit Employee Details"_qs << false;
    QTest::newRow("AddCompany") << u"AddCompany"_qs << u"Add Company"_qs << false;
    QTest::newRow("ViewCompany") << u"ViewCompany"_qs << u"Company Details"_qs << false;
    QTest::newRow("EditCompany") << u"EditCompany"_qs << u"Edit Company"_qs << false;
    QTest::newRow("AddUser") << u"AddUser"_qs << u"AddUser"_qs << true;
    QTest::newRow("viewUser") << u"viewUser"_qs << u"User Details"_qs << true;
    QTest::newRow("EditUser") << u"EditUser"_qs << u"Edit User Details"_qs << false;
}

void MasterDataFormsTest::titles()
{
    QFETCH(QString, screen);
    QFETCH(QString, title);
    QFETCH(bool, backIcon);
    const QHash<QString, std::function<View *()>> screens{
        {u"AddEmployee"_qs, [this] { return open<AddEmployee>(); }},
        {u"ViewEmployee"_qs, [this] { return open<ViewEmployee>(); }},
        {u"EditEmployee"_qs, [this] { return open<EditEmployee>(); }},
        {u"AddCompany"_qs, [this] { return open<AddCompany>(); }},
        {u"ViewCompany"_qs, [this] { return open<ViewCompany>(); }},
        {u"EditCompany"_qs, [this] { return open<EditCompany>(); }},
        {u"AddUser"_qs, [this] { return open<AddUser>(); }},
        {u"viewUser"_qs, [this] { return open<viewUser>(); }},
        {u"EditUser"_qs, [this] { return open<EditUser>(); }},
    };
    View *view = screens.value(screen)();
    QVERIFY(view);
    QCOMPARE(view->title(), title);
    QCOMPARE(view->viewMenu()->labels(), (QStringList{u"Back"_qs, u"Help"_qs}));
    QVERIFY(f->find(u"logoutButton"_qs));
    QCOMPARE(f->find(u"backButton"_qs) != nullptr, backIcon);
    // No form has a password input.
    for (const QLineEdit *edit : view->findChildren<QLineEdit *>())
        QVERIFY(edit->echoMode() == QLineEdit::Normal);
}

void MasterDataFormsTest::addContactRefusesWithoutSendingThenSends()
{
    open<AddEmployee>();
    click(u"saveBtn"_qs);
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(u"companyName"_qs));
    QVERIFY(marked(u"empName"_qs));

    f->find<MobileComboBox>(u"companyName"_qs)->setSelectedItem(zeta.get());
    type(u"empName"_qs, u"Dana Diaz"_qs);
    type(u"position"_qs, u"Buyer"_qs);
    type(u"emailID"_qs, u"not an address"_qs);
    click(u"saveBtn"_qs);
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(u"emailID"_qs));
    type(u"emailID"_qs, u"dana@zeta.example"_qs);
    type(u"phoneNo"_qs, u"+1 555 0100"_qs);
    QTest::mouseClick(f->find<QCheckBox>(u"isRegisteredForDnd"_qs), Qt::LeftButton);
    click(u"saveBtn"_qs);

    QCOMPARE(RecordingCommand::events().size(), 1);
    const VelquorEvent sent = RecordingCommand::events().first();
    QCOMPARE(sent.type(), VelquorEvent::ADD_EMPLOYEE_EVENT);
    const EmployeeVo &r = *sent.newEmployeeVo;
    QCOMPARE(r.company_id(), 11);
    QCOMPARE(r.name(), u"Dana Diaz"_qs);
    QCOMPARE(r.position(), u"Buyer"_qs);
    QCOMPARE(r.email(), u"dana@zeta.example"_qs);
    QCOMPARE(r.phoneNo(), u"+1 555 0100"_qs);
    QVERIFY(r.isDND_Active());
    QVERIFY(r.isActive());
    QCOMPARE(r.employeeID(), 0);
    QCOMPARE(r.createdBy(), 1);
    QCOMPARE(r.modifiedBy(), 1);
    QCOMPARE(r.createdOn(), now);
    QCOMPARE(r.modifiedOn(), now);

    // Reset: nothing picked, empty fields, the mark cleared.
    click(u"resetBtn"_qs);
    QVERIFY(!f->find<MobileComboBox>(u"companyName"_qs)->selectedItem().isValid());
    QVERIFY(f->find<QLineEdit>(u"empName"_qs)->text().isEmpty());
    QVERIFY(!f->find<QCheckBox>(u"isRegisteredForDnd"_qs)->isChecked());
}

void MasterDataFormsTest::editContactSendsAWorkingCopyAndResetRestores()
{
    auto opened = std::make_shared<EmployeeVo>();
    opened->setEmployeeID(40);
    opened->setCompany_id(10);
    opened->setName(u"Dana Diaz"_qs);
    opened->setPhoneNo(u"111"_qs);
    opened->setIsActive(true);
    opened->setCreatedBy(2);
    opened->setCreatedOn(created);
    opened->setModifiedBy(2);
    opened->setModifiedOn(created);
    VelquorModel::getInstance()->allGroupEmployees()->setRecords({opened});
    open<EditEmployee>(QVariant::fromValue(opened));
    QCOMPARE(f->find<MobileComboBox>(u"companyName"_qs)->selectedRecord<CompanyVo>(), acme.get());
    QCOMPARE(f->find<QLineEdit>(u"empName"_qs)->text(), u"Dana Diaz"_qs);

    type(u"phoneNo"_qs, u"+1 555 0199"_qs);
    click(u"saveBtn"_qs);
    QCOMPARE(RecordingCommand::events().size(), 1);
    const std::shared_ptr<EmployeeVo> sent = RecordingCommand::events().first().newEmployeeVo;
    QVERIFY(sent != opened);
    QCOMPARE(sent->phoneNo(), u"+1 555 0199"_qs);
    QCOMPARE(sent->employeeID(), 40);
    QCOMPARE(sent->company_id(), 10);
    QCOMPARE(sent->createdBy(), 2);
    QCOMPARE(sent->createdOn(), created);
    QVERIFY(sent->isActive());
    QCOMPARE(sent->modifiedBy(), 1);
    QCOMPARE(sent->modifiedOn(), now);
    // The model's record waits for the reload.
    QCOMPARE(opened->phoneNo(), u"111"_qs);
    QCOMPARE(opened->modifiedBy(), 2);

    type(u"empName"_qs, u"Someone Else"_qs);
    click(u"resetBtn"_qs);
    QCOMPARE(f->find<QLineEdit>(u"empName"_qs)->text(), u"Dana Diaz"_qs);
    QCOMPARE(f->find<QLineEdit>(u"phoneNo"_qs)->text(), u"111"_qs);
}

void MasterDataFormsTest::editContactKeepsACompanyNoLongerListed()
{
    auto opened = std::make_shared<EmployeeVo>();
    opened->setEmployeeID(41);
    opened->setCompany_id(99);
    opened->setName(u"Lee Gone"_qs);
    opened->setIsActive(true);
    open<EditEmployee>(QVariant::fromValue(opened));
    QVERIFY(!f->find<MobileComboBox>(u"companyName"_qs)->selectedItem().isValid());
    type(u"position"_qs, u"Buyer"_qs);
    click(u"saveBtn"_qs);
    QCOMPARE(RecordingCommand::events().size(), 1);
    QCOMPARE(RecordingCommand::events().first().newEmployeeVo->company_id(), 99);
    QCOMPARE(RecordingCommand::events().first().newEmployeeVo->position(), u"Buyer"_qs);
}

void MasterDataFormsTest::viewContact_data()
{
    QTest::addColumn<bool>("dnd");
    QTest::addColumn<bool>("modifiedKnown");
    QTest::addColumn<QString>("dndText");
    QTest::addColumn<QString>("modifiedText");
    QTest::newRow("do not disturb, changed")
        << true << true << u"Yes"_qs << u"Alex Admin on 5 Mar 2024, 09:30"_qs;
    QTest::newRow("free to call, never changed") << false << false << u"No"_qs << QString();
}

void MasterDataFormsTest::viewContact()
{
    QFETCH(bool, dnd);
    QFETCH(bool, modifiedKnown);
    QFETCH(QString, dndText);
    QFETCH(QString, modifiedText);
    auto contact = std::make_shared<EmployeeVo>();
    contact->setName(u"Dana Diaz"_qs);
    contact->setCompany_id(modifiedKnown ? 10 : 99);
    contact->setIsDND_Active(dnd);
    contact->setCreatedBy(2);
    contact->setCreatedOn(created);
    contact->setModifiedBy(modifiedKnown ? 1 : 55);
    contact->setModifiedOn(now);
    open<ViewEmployee>(QVariant::fromValue(contact));
    QCOMPARE(text(u"isRegisteredForDnd"_qs), dndText);
    QCOMPARE(text(u"companyName"_qs), modifiedKnown ? u"Acme"_qs : QString());
    QCOMPARE(text(u"createdBy"_qs), u"Mia Manager on 1 Mar 2024, 08:00"_qs);
    QCOMPARE(text(u"modified"_qs), modifiedText);
}

void MasterDataFormsTest::addCompanyNeedsItsAddressAndSendsTheGroup()
{
    open<AddCompany>();
    type(u"companyName"_qs, u"Orbit Ltd"_qs);
    f->find<MobileComboBox>(u"country"_qs)->setSelectedItem(u"India"_qs);
    f->find<MobileComboBox>(u"category"_qs)->setSelectedItem(u"BPO/ITES"_qs);
    click(u"saveBtn"_qs);
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(u"compAddress"_qs));
    auto *address = f->find<QPlainTextEdit>(u"compAddress"_qs);
    QTest::keyClicks(address, u"1 Ring Road"_qs);
    QTest::keyClick(address, Qt::Key_Return);
    QTest::keyClicks(address, u"Pune"_qs);
    click(u"saveBtn"_qs);
    QCOMPARE(RecordingCommand::events().size(), 1);
    const CompanyVo &r = *RecordingCommand::events().first().newCompanyVo;
    QCOMPARE(r.companyName(), u"Orbit Ltd"_qs);
    QCOMPARE(r.company_address(), u"1 Ring Road\nPune"_qs);
    QCOMPARE(r.country(), u"India"_qs);
    QCOMPARE(r.category(), u"BPO/ITES"_qs);
    QVERIFY(r.website().isEmpty());
    QCOMPARE(r.groupID(), 7);
    QCOMPARE(r.createdBy(), 1);
    QCOMPARE(r.createdOn(), now);
    QVERIFY(r.isActive());
    QCOMPARE(r.companyID(), 0);
}

void MasterDataFormsTest::editCompanyWritesTheModelsRecord()
{
    acme->setCompany_address(u"Main Street"_qs);
    acme->setCountry(u"France"_qs);
    acme->setCategory(u"BPO/ITES"_qs);
    acme->setGroupID(3);
    acme->setCreatedBy(2);
    open<EditCompany>(QVariant::fromValue(acme));
    QCOMPARE(f->find<MobileComboBox>(u"country"_qs)->selectedItem().toString(), u"France"_qs);
    type(u"companyName"_qs, u"Acme Group"_qs);
    // Leaving the inputs alone until a save leaves the record alone.
    QCOMPARE(acme->companyName(), u"Acme"_qs);
    click(u"saveBtn"_qs);
    QCOMPARE(RecordingCommand::events().size(), 1);
    QCOMPARE(RecordingCommand::events().first().newCompanyVo, acme);
    QCOMPARE(acme->companyName(), u"Acme Group"_qs);
    QCOMPARE(acme->groupID(), 7);
    QCOMPARE(acme->createdBy(), 2);
    QCOMPARE(acme->modifiedOn(), now);
    // A refused save keeps the form and every entry.
    QCOMPARE(f->active()->metaObject()->className(), "EditCompany");
    QCOMPARE(f->find<QLineEdit>(u"companyName"_qs)->text(), u"Acme Group"_qs);
}

void MasterDataFormsTest::companyCountriesFollowTheModelsList()
{
    open<AddCompany>();
    auto *country = f->find<MobileComboBox>(u"country"_qs);
    QCOMPARE(country->dataProvider(), VelquorModel::getInstance()->allCountriesList());
    VelquorModel::getInstance()->setAllCountriesList(new StringListModel({u"Peru"_qs}));
    QCOMPARE(country->dataProvider(), VelquorModel::getInstance()->allCountriesList());
    QCOMPARE(country->dataProvider()->rowCount(), 1);
}

void MasterDataFormsTest::addUserHasNoPasswordAndSendsNoManagerAsZero()
{
    open<AddUser>();
    QVERIFY(f->find<QLabel>(u"formIntro"_qs)->text().contains(u"e-mailed"_qs));
    // The manager list offers the group's managers.
    QCOMPARE(f->find<MobileComboBox>(u"roName"_qs)->dataProvider()->rowCount(), 1);
    type(u"personName"_qs, u"Nina New"_qs);
    type(u"userName"_qs, u"nina"_qs);
    click(u"saveBtn"_qs);
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(marked(u"email"_qs));
    QVERIFY(marked(u"roleList"_qs));
    type(u"email"_qs, u"nina@example.com"_qs);
    f->find<MobileComboBox>(u"roleList"_qs)->setSelectedItem(u"TEAM MEMBER"_qs);
    click(u"saveBtn"_qs);
    QCOMPARE(RecordingCommand::events().size(), 1);
    const UserVO &r = *RecordingCommand::events().first().newUserVo;
    QCOMPARE(r.name(), u"Nina New"_qs);
    QCOMPARE(r.userName(), u"nina"_qs);
    QCOMPARE(r.role(), u"TEAM MEMBER"_qs);
    QCOMPARE(r.reportManger(), 0);
    QVERIFY(r.password().isEmpty());
    QCOMPARE(r.groupID(), 7);
    QVERIFY(r.isActive());
}

void MasterDataFormsTest::editUserReactivatesAndKeepsItsManager()
{
    member->setIsActive(false);
    member->setGroupID(4);
    open<EditUser>(QVariant::fromValue(member));
    auto *roName = f->find<MobileComboBox>(u"roName"_qs);
    QCOMPARE(roName->selectedRecord<UserVO>(), manager.get());
    QCOMPARE(f->find<MobileComboBox>(u"roleList"_qs)->selectedItem().toString(), u"TEAM MEMBER"_qs);
    roName->setSelectedItem(QVariant());
    type(u"phoneNo"_qs, u"+44 20 7946 0000"_qs);
    click(u"saveBtn"_qs);
    QCOMPARE(RecordingCommand::events().size(), 1);
    QCOMPARE(RecordingCommand::events().first().newUserVo, member);
    QVERIFY(member->isActive());
    QCOMPARE(member->reportManger(), 2);
    QCOMPARE(member->groupID(), 7);
    QCOMPARE(member->phone_no(), u"+44 20 7946 0000"_qs);
}

void MasterDataFormsTest::viewUserNamesTheManager()
{
    member->setCreatedBy(1);
    member->setCreatedOn(created);
    open<viewUser>(QVariant::fromValue(member));
    QCOMPARE(text(u"roName"_qs), u"Mia Manager"_qs);
    QCOMPARE(text(u"role"_qs), u"TEAM MEMBER"_qs);
    QCOMPARE(text(u"createdBy"_qs), u"Alex Admin on 1 Mar 2024, 08:00"_qs);
    QVERIFY(text(u"modified"_qs).isEmpty());
}

QTEST_MAIN(MasterDataFormsTest)
#include "tst_masterdataforms.moc"
