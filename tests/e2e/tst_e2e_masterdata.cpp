// The master data kept from the tablet against the real server: an admin adds, finds, edits
// and deletes companies, contacts and users through the list screens and their forms.
#include "EndToEndFixture.h"
#include "support/ComboPicking.h"

#include "Database.h"
#include "DemoSeed.h"
#include "Login.h"
#include "ServerConfig.h"
#include "Velquor.h"
#include "VelquorServer.h"
#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/PopUp.h"
#include "toolkit/ViewNavigator.h"
#include "util/VelquorConfirmationCallout.h"
#include "view/CompanySuperAccount.h"
#include "view/ManagementCallout.h"
#include "view/ManagementFilterModel.h"
#include "view/ManagementList.h"
#include "view/VelquorHome.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
constexpr int serverWait = 15000;
}

class MasterDataEndToEndTest : public EndToEndFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void companyAndContactFromAddToDelete();
    void productFromAddToEdit();
    void newTeamMemberGetsMailAndSignsIn();
    void refusedEditShowsTheServersTextAndKeepsTheEntries();
    void refusedAddShowsTheServersTextAndKeepsEveryEntry();

private:
    ManagementList *list() const { return qobject_cast<ManagementList *>(active()); }
    void click(const QString &name);
    void signIn(const QString &userName, const QString &password);
    void signInAsAdmin();
    void openFromHome(const QString &action);
    void search(const QString &text);
    QStringList shown() const;
    void selectShown(const QString &label);
    void closeAlert();
    QVariant stored(const QString &sql, const QVariant &key) const;
};

void MasterDataEndToEndTest::initTestCase()
{
    QString error;
    QVERIFY2(startServer(&error), qPrintable(error));
    bool seeded = false;
    QVERIFY2(DemoSeed::seedIfEmpty(*m_server->database(), &seeded, &error), qPrintable(error));
}

void MasterDataEndToEndTest::init()
{
    QVERIFY(startApp());
}

void MasterDataEndToEndTest::cleanup()
{
    stopApp();
}

void MasterDataEndToEndTest::cleanupTestCase()
{
    m_server->stop();
}

void MasterDataEndToEndTest::click(const QString &name)
{
    settle();
    QWidget *button = find(name);
    QVERIFY2(button && button->isVisible(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void MasterDataEndToEndTest::signIn(const QString &userName, const QString &password)
{
    enterSignIn(userName, password);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), serverWait);
    VelquorModel *model = VelquorModel::getInstance();
    QTRY_VERIFY_WITH_TIMEOUT(model->allGroupCompnies()->size() > 0 && model->allGroupEmployees()->size() > 0
            && model->allGroupUsersCollection()->size() > 0 && model->allCountriesList()->size() > 0,
        serverWait);
    // Admins and managers also load the callbacks to assign; an empty list answers with an
    // alert, which would hide the next alert these tests wait for.
    if (model->logedInUserInfo()->role() != u"TEAM MEMBER"_qs) {
        QTRY_VERIFY_WITH_TIMEOUT(model->allCallbacksToAssign() || !alertText().isEmpty(), serverWait);
        closeAlert();
    }
}

void MasterDataEndToEndTest::signInAsAdmin()
{
    for (const DemoSeed::SignIn &account : DemoSeed::signIns()) {
        if (account.role == u"ADMIN"_qs)
            return signIn(account.userName, account.password);
    }
    QFAIL("the demo group has no admin");
}

void MasterDataEndToEndTest::openFromHome(const QString &action)
{
    tapHomeAction(action);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(list());
    QCOMPARE(active()->title(), action);
}

void MasterDataEndToEndTest::search(const QString &text)
{
    typeInto(u"searchCriteria"_qs, text);
    if (text.isEmpty())
        find<QLineEdit>(u"searchCriteria"_qs)->clear();
    click(u"searchIcon"_qs);
}

QStringList MasterDataEndToEndTest::shown() const
{
    QStringList names;
    const QAbstractItemModel *records = list()->shownRecords();
    for (int row = 0; row < records->rowCount(); ++row)
        names << records->index(row, 0).data().toString();
    return names;
}

void MasterDataEndToEndTest::selectShown(const QString &label)
{
    const int row = int(shown().indexOf(label));
    QVERIFY2(row >= 0, qPrintable(label));
    QListView *view = list()->list();
    const QModelIndex index = list()->shownRecords()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QVERIFY(list()->selectedRecord());
}

void MasterDataEndToEndTest::closeAlert()
{
    closePopUps();
}

QVariant MasterDataEndToEndTest::stored(const QString &sql, const QVariant &key) const
{
    QSqlQuery query = m_server->database()->run(sql, {key});
    return query.next() ? query.value(0) : QVariant();
}

void MasterDataEndToEndTest::companyAndContactFromAddToDelete()
{
    signInAsAdmin();
    VelquorModel *model = VelquorModel::getInstance();

    // A company, through the list's menu.
    openFromHome(u"Company Management"_qs);
    list()->viewMenu()->trigger(u"Add"_qs);
    settle();
    QCOMPARE(active()->title(), u"Add Company"_qs);
    typeInto(u"companyName"_qs, u"Orbit Analytics"_qs);
    typeInto(u"compAddress"_qs, u"4 Ring Road, Pune"_qs);
    typeInto(u"primaryEmail"_qs, u"hello@orbit.example"_qs);
    typeInto(u"phoneNo"_qs, u"+91 20 5550 1234"_qs);
    pick(u"country"_qs, model->allCountriesList()->at(0));
    pick(u"category"_qs, u"BPO/ITES"_qs);
    click(u"saveBtn"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(list() && shown().contains(u"Orbit Analytics"_qs), serverWait);
    QCOMPARE(active()->title(), u"Company Management"_qs);

    // Searched as typed: a pattern, letter case, an invalid pattern, nothing.
    search(u"^Orbit\\s+Ana"_qs);
    QCOMPARE(shown(), QStringList{u"Orbit Analytics"_qs});
    search(u"orbit"_qs);
    QCOMPARE(shown(), QStringList{});
    search(u"Orbit (An"_qs);
    QCOMPARE(shown(), QStringList{});
    search(u"zzzz"_qs);
    QCOMPARE(shown(), QStringList{});
    QVERIFY(find(u"emptyLabel"_qs)->isVisible());
    search(u"Orbit"_qs);
    QCOMPARE(shown(), QStringList{u"Orbit Analytics"_qs});

    // Edited, and seen after the reload.
    selectShown(u"Orbit Analytics"_qs);
    list()->viewMenu()->trigger(u"Edit"_qs);
    settle();
    QCOMPARE(find<QLineEdit>(u"primaryEmail"_qs)->text(), u"hello@orbit.example"_qs);
    typeInto(u"website"_qs, u"www.orbit.example"_qs);
    click(u"saveBtn"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);
    QTRY_COMPARE_WITH_TIMEOUT(
        stored(u"SELECT website FROM companies WHERE company_name = ?"_qs, u"Orbit Analytics"_qs).toString(),
        u"www.orbit.example"_qs, serverWait);
    const auto companyOf = [model](const QString &name) -> std::shared_ptr<CompanyVo> {
        for (const auto &company : *model->allGroupCompnies()) {
            if (company->companyName() == name)
                return company;
        }
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(companyOf(u"Orbit Analytics"_qs)
            && companyOf(u"Orbit Analytics"_qs)->companyID() > 0
            && companyOf(u"Orbit Analytics"_qs)->website() == u"www.orbit.example"_qs,
        serverWait);

    // A contact of it, marked do-not-disturb.
    VelquorUtility::goBack();
    openFromHome(u"Employee Management"_qs);
    list()->viewMenu()->trigger(u"Add"_qs);
    settle();
    pick(u"companyName"_qs, u"Orbit Analytics"_qs);
    typeInto(u"empName"_qs, u"Dana Diaz"_qs);
    typeInto(u"position"_qs, u"Buyer"_qs);
    typeInto(u"emailID"_qs, u"dana@orbit.example"_qs);
    typeInto(u"phoneNo"_qs, u"+91 20 5550 9876"_qs);
    QTest::mouseClick(find<QCheckBox>(u"isRegisteredForDnd"_qs), Qt::LeftButton);
    click(u"saveBtn"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(list() && shown().contains(u"Dana Diaz"_qs), serverWait);
    QCOMPARE(stored(u"SELECT is_dnd_active FROM employees WHERE name = ?"_qs, u"Dana Diaz"_qs).toInt(), 1);
    search(u"^d.*z$"_qs);
    QCOMPARE(shown(), QStringList{u"Dana Diaz"_qs});
    search(u"DANA"_qs);
    QCOMPARE(shown(), QStringList{u"Dana Diaz"_qs});

    // Edited through the long-press callout.
    selectShown(u"Dana Diaz"_qs);
    list()->onTimerComplete();
    QTest::mouseClick(list()->managementCallout()->findChild<QToolButton *>(u"editIcon"_qs), Qt::LeftButton);
    settle();
    QCOMPARE(active()->title(), u"Edit Employee Details"_qs);
    typeInto(u"position"_qs, u"Head of Buying"_qs);
    click(u"saveBtn"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);
    QTRY_COMPARE_WITH_TIMEOUT(
        stored(u"SELECT position FROM employees WHERE name = ?"_qs, u"Dana Diaz"_qs).toString(),
        u"Head of Buying"_qs, serverWait);
    // The reload replaces the contact the form copied.
    QTRY_VERIFY_WITH_TIMEOUT(
        [model] {
            for (const auto &contact : *model->allGroupEmployees()) {
                if (contact->name() == u"Dana Diaz"_qs)
                    return contact->position() == u"Head of Buying"_qs && contact->isDND_Active();
            }
            return false;
        }(),
        serverWait);

    // Deleted: "No" and a tap beside the question send nothing; "Yes" retires the contact.
    search(u"dana"_qs);
    selectShown(u"Dana Diaz"_qs);
    VelquorConfirmationCallout *question = list()->callOut();
    list()->viewMenu()->trigger(u"Delete"_qs);
    QCOMPARE(question->message(), u"Are you sure want to delete  Employee -Dana Diaz ?"_qs);
    QTest::mouseClick(question->findChild<QPushButton *>(u"noButton"_qs), Qt::LeftButton);
    list()->viewMenu()->trigger(u"Delete"_qs);
    QTest::mouseClick(list()->list()->viewport(), Qt::LeftButton, {}, {4, 4});
    QTRY_VERIFY(!question->isOpen());
    // A delete marks the record before it sends it: still active, so nothing left.
    QVERIFY(list()->selectedRecord()->property("isActive").toBool());
    QVERIFY(qobject_cast<ManagementList *>(active()));

    selectShown(u"Dana Diaz"_qs);
    list()->viewMenu()->trigger(u"Delete"_qs);
    QTest::mouseClick(question->findChild<QPushButton *>(u"yesButton"_qs), Qt::LeftButton);
    // The command pops the list on success: back on the home screen.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), serverWait);
    QCOMPARE(stored(u"SELECT is_active FROM employees WHERE name = ?"_qs, u"Dana Diaz"_qs).toInt(), 0);
    openFromHome(u"Employee Management"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(u"Dana Diaz"_qs), serverWait);
    search(u"dana"_qs);
    QCOMPARE(shown(), QStringList{});
}

void MasterDataEndToEndTest::productFromAddToEdit()
{
    signInAsAdmin();
    openFromHome(u"Product Management"_qs);
    list()->viewMenu()->trigger(u"Add"_qs);
    settle();
    QCOMPARE(active()->title(), u"Add Product"_qs);
    typeInto(u"productName"_qs, u"Solar Panel X2"_qs);
    typeInto(u"description"_qs, u"a roof panel of 400 W"_qs);
    typeInto(u"pricePerUnit"_qs, u"249.50"_qs);
    click(u"saveBtn"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(list() && shown().contains(u"Solar Panel X2"_qs), serverWait);

    search(u"solar\\s+panel\\s+x\\d"_qs);
    QCOMPARE(shown(), QStringList{u"Solar Panel X2"_qs});
    search(u"[solar"_qs);
    QCOMPARE(shown(), QStringList{});
    search(u"nothing like it"_qs);
    QCOMPARE(shown(), QStringList{});

    search(u"SOLAR"_qs);
    selectShown(u"Solar Panel X2"_qs);
    list()->viewMenu()->trigger(u"Edit"_qs);
    settle();
    QCOMPARE(active()->title(), u"Edit Product Details"_qs);
    typeInto(u"productName"_qs, u"Solar Panel X3"_qs);
    click(u"saveBtn"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);
    QTRY_VERIFY_WITH_TIMEOUT(
        stored(u"SELECT COUNT(*) FROM products WHERE product_name = ?"_qs, u"Solar Panel X3"_qs).toInt() == 1,
        serverWait);
    // The list, built anew under the form, shows the reload as it arrives.
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(u"Solar Panel X3"_qs), serverWait);
    QVERIFY(!shown().contains(u"Solar Panel X2"_qs));
}

void MasterDataEndToEndTest::newTeamMemberGetsMailAndSignsIn()
{
    signInAsAdmin();
    openFromHome(u"User Management"_qs);
    click(u"addIcon"_qs);
    settle();
    QCOMPARE(active()->title(), u"AddUser"_qs);
    typeInto(u"personName"_qs, u"Nina North"_qs);
    typeInto(u"userName"_qs, u"nina.north"_qs);
    typeInto(u"email"_qs, u"nina@north.example"_qs);
    typeInto(u"phoneNo"_qs, u"+44 20 7946 0111"_qs);
    pick(u"roleList"_qs, u"TEAM MEMBER"_qs);
    click(u"saveBtn"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);

    // The sign-in details arrive by mail, and they work.
    QString userId, password;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QDir outbox(m_dir.filePath(u"outbox"_qs));
            for (const QFileInfo &info : outbox.entryInfoList({u"*.eml"_qs}, QDir::Files)) {
                QFile file(info.filePath());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
                if (!text.contains(u"nina@north.example"_qs))
                    continue;
                userId = QRegularExpression(u"^User ID: *(\\S+)"_qs, QRegularExpression::MultilineOption)
                             .match(text)
                             .captured(1);
                password = QRegularExpression(u"^Password: *(\\S+)"_qs, QRegularExpression::MultilineOption)
                               .match(text)
                               .captured(1);
                return true;
            }
            return false;
        }(),
        serverWait);
    QCOMPARE(userId, u"nina.north"_qs);
    VelquorUtility::logout();
    signIn(userId, password);
    QCOMPARE(VelquorModel::getInstance()->logedInUserInfo()->role(), u"TEAM MEMBER"_qs);

    // Back as the admin: found by user ID, without letter case; edited with the update alert.
    VelquorUtility::logout();
    signInAsAdmin();
    openFromHome(u"User Management"_qs);
    search(u"NINA\\.N"_qs);
    QCOMPARE(shown(), QStringList{u"Nina North"_qs});
    search(u"nina("_qs);
    QCOMPARE(shown(), QStringList{});
    search(u"^north"_qs);
    QCOMPARE(shown(), QStringList{});
    search(u"north$"_qs);
    QCOMPARE(shown(), QStringList{u"Nina North"_qs});
    selectShown(u"Nina North"_qs);
    list()->viewMenu()->trigger(u"Edit"_qs);
    settle();
    typeInto(u"phoneNo"_qs, u"+44 20 7946 0222"_qs);
    click(u"saveBtn"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(alertText().contains(u"Record updated sucessfully !"_qs), true, serverWait);
    QVERIFY(list());
    QCOMPARE(stored(u"SELECT phone_no FROM users WHERE user_name = ?"_qs, u"nina.north"_qs).toString(),
        u"+44 20 7946 0222"_qs);
    // The reload brings the users back with the change.
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            for (const auto &user : *VelquorModel::getInstance()->allGroupUsersCollection()) {
                if (user->userName() == u"nina.north"_qs)
                    return user->phone_no() == u"+44 20 7946 0222"_qs;
            }
            return false;
        }(),
        serverWait);
}

void MasterDataEndToEndTest::refusedEditShowsTheServersTextAndKeepsTheEntries()
{
    signInAsAdmin();
    const QString me = VelquorModel::getInstance()->logedInUserInfo()->name();
    openFromHome(u"User Management"_qs);
    search(u"^"_qs + QRegularExpression::escape(me) + u"$"_qs);
    selectShown(me);
    list()->viewMenu()->trigger(u"Edit"_qs);
    settle();
    // The group's only admin steps down: the server refuses, the form stays as typed.
    pick(u"roleList"_qs, u"MANAGER"_qs);
    typeInto(u"phoneNo"_qs, u"+44 20 7946 0333"_qs);
    click(u"saveBtn"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(
        alertText().contains(u"The group needs at least one active administrator."_qs), true, serverWait);
    QCOMPARE(active()->title(), u"Edit User Details"_qs);
    QCOMPARE(find<QLineEdit>(u"phoneNo"_qs)->text(), u"+44 20 7946 0333"_qs);
    QCOMPARE(find<MobileComboBox>(u"roleList"_qs)->selectedItem().toString(), u"MANAGER"_qs);
    QCOMPARE(stored(u"SELECT role FROM users WHERE name = ?"_qs, me).toString(), u"ADMIN"_qs);
}

void MasterDataEndToEndTest::refusedAddShowsTheServersTextAndKeepsEveryEntry()
{
    signInAsAdmin();
    const QString taken = VelquorModel::getInstance()->logedInUserInfo()->userName();
    const QList<std::shared_ptr<UserVO>> managers = VelquorUtility::getAllManagers();
    QVERIFY(!managers.isEmpty());
    const QString manager = managers.first()->name();
    openFromHome(u"User Management"_qs);
    click(u"addIcon"_qs);
    settle();
    // A user name already in use: the server says so and nothing typed is lost.
    typeInto(u"personName"_qs, u"Second Self"_qs);
    typeInto(u"userName"_qs, taken);
    typeInto(u"email"_qs, u"second@self.example"_qs);
    typeInto(u"phoneNo"_qs, u"+44 20 7946 0444"_qs);
    pick(u"roleList"_qs, u"TEAM MEMBER"_qs);
    pick(u"roName"_qs, manager);
    click(u"saveBtn"_qs);
    const QString refusal = u"The user name %1 is already taken."_qs.arg(taken);
    QTRY_COMPARE_WITH_TIMEOUT(alertText().contains(refusal), true, serverWait);
    QCOMPARE(m_app->window()->findChild<QLabel *>(u"alertText"_qs)->text(), refusal);
    QCOMPARE(active()->title(), u"AddUser"_qs);
    QCOMPARE(find<QLineEdit>(u"personName"_qs)->text(), u"Second Self"_qs);
    QCOMPARE(find<QLineEdit>(u"userName"_qs)->text(), taken);
    QCOMPARE(find<QLineEdit>(u"email"_qs)->text(), u"second@self.example"_qs);
    QCOMPARE(find<QLineEdit>(u"phoneNo"_qs)->text(), u"+44 20 7946 0444"_qs);
    QCOMPARE(find<MobileComboBox>(u"roleList"_qs)->selectedItem().toString(), u"TEAM MEMBER"_qs);
    QCOMPARE(find<MobileComboBox>(u"roName"_qs)->selectedRecord<UserVO>()->name(), manager);
    QCOMPARE(stored(u"SELECT COUNT(*) FROM users WHERE name = ?"_qs, u"Second Self"_qs).toInt(), 0);
}

QTEST_MAIN(MasterDataEndToEndTest)
#include "tst_e2e_masterdata.moc"
