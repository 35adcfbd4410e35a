// The master data kept from the tablet against the real server: an admin adds, finds, edits
// and deletes companies, contacts and users through the list screens and their forms.
#include "EndToEndFixture.h"
#include "support/ComboPicking.h"

#include "Crypto.h"
#include "Database.h"
#include "DemoSeed.h"
#include "Login.h"
#include "ServerConfig.h"
#include "Velquor.h"
#include "VelquorServer.h"
#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "model/HomeActionTable.h"
#include "model/VelquorModel.h"
#include "services/PendingCall.h"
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
#include <QScopeGuard>
#include <QSettings>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// In milliseconds, for the QTRY waits on something the server has to answer. These macros poll and
// go on as soon as the condition holds, so a generous limit costs time only when a test is about
// to fail.
constexpr int serverWait = 15000;

// Between the client and the server on loopback: forwards every byte, except that while
// `loseAnswersTo` names a service, a connection that sent a request for it is cut as soon as
// the server's answer begins, as a link lost after the server committed would be.
class LossyLink
{
public:
    // Ties each client connection to one of its own to the server at `serverPort`. The handler is
    // connected before the listener opens, so no client can arrive unnoticed. No port is passed to
    // the listener, so the system picks a free one. False means the port could not be opened.
    bool listen(quint16 serverPort)
    {
        m_serverPort = serverPort;
        QObject::connect(&m_listener, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket *client = m_listener.nextPendingConnection())
                forward(client);
        });
        return m_listener.listen(QHostAddress::LocalHost);
    }
    // Valid only after listen() has succeeded, because the port is not known before that.
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort())); }
    // The requests for `service` that reached the server so far.
    int requestsFor(const QString &service) const
    {
        // Counts request lines in the joined bytes of all connections, so a line split over two
        // reads is still found if no other connection's bytes fall between them. The " HTTP/"
        // after the name keeps a service whose name merely begins with `service` out of the count.
        return int(m_sent.count("POST /velquor/" + service.toLatin1() + " HTTP/"));
    }

    // Empty lets every answer through. The value is read as each request arrives, so a change
    // affects later requests, while a connection already marked for cutting stays marked.
    QString loseAnswersTo;

private:
    // Sets up one connection pair and returns at once; the rest happens in the signal handlers.
    // The handlers outlive this call, so the state they have in common is held by shared pointers
    // and goes away with them.
    void forward(QTcpSocket *client)
    {
        // As a child of `client`, the server socket is deleted together with it, so one
        // deleteLater() below cleans up the pair.
        auto *server = new QTcpSocket(client);
        // Set by the client's handler and read by the server's: this connection has sent a request
        // whose answer is to be lost.
        auto losing = std::make_shared<bool>(false);
        // Holds what the client sends before the connection to the server is up. It is written in
        // one go on `connected`; without it the start of a fast client's request would depend on
        // timing.
        auto early = std::make_shared<QByteArray>();
        QObject::connect(server, &QTcpSocket::connected, [server, early] { server->write(*early); });
        QObject::connect(client, &QTcpSocket::readyRead, [this, client, server, losing, early] {
            const QByteArray bytes = client->readAll();
            // Recorded before the bytes are passed on, so a request whose answer is then lost is
            // counted as well.
            m_sent += bytes;
            // Looks at a single read, so the request line has to arrive in one piece to be
            // recognised. The space after the name ends the path: "productSaveService" does not
            // match a service with a longer name.
            if (!loseAnswersTo.isEmpty() && bytes.contains("POST /velquor/" + loseAnswersTo.toLatin1() + " "))
                *losing = true;
            if (server->state() == QAbstractSocket::ConnectedState)
                server->write(bytes);
            else
                *early += bytes;
        });
        QObject::connect(server, &QTcpSocket::readyRead, [client, server, losing] {
            // The first bytes of an answer show that the server has handled the request. They are
            // not read or passed on, so the client sees a broken connection and not a partial
            // answer.
            if (*losing) {
                // This abort emits `disconnected`, which already starts to close the client
                // through the connection below. `client` can still be used on the next line
                // because its deletion is deferred to the event loop.
                server->abort();
                client->abort();
                return;
            }
            client->write(server->readAll());
        });
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        // Unlike abort(), disconnectFromHost() first writes out what is still buffered, so an
        // answer that the server ends by closing the connection reaches the client whole.
        QObject::connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }

    QTcpServer m_listener;
    quint16 m_serverPort = 0;
    // The bytes from all clients since listen(), never cleared: requestsFor() gives totals, so a
    // test compares with 1 and then 2, not with 1 twice.
    QByteArray m_sent;
};
} // namespace

// Drives the real screens by mouse and keyboard and checks each result on the screen, in the
// client's model and in the server's database. One server, with its data, serves the whole run,
// while the app is started anew for each test, so tests add records under names of their own. The
// helpers use QVERIFY, which by default leaves only the helper when it fails; the calling test
// goes on unless it asks currentTestFailed().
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
    void aSaveWhoseAnswerWasLostIsStoredOnceWhenSavedAgain();
    void newTeamMemberGetsMailAndSignsIn();
    // Has to run before ownAccountEditFollowsTheSignIn, and Qt Test runs the slots in the order
    // declared here. The first row of that test leaves a second active admin behind, and then the
    // server would have no reason to refuse this edit.
    void refusedEditShowsTheServersTextAndKeepsTheEntries();
    void refusedAddShowsTheServersTextAndKeepsEveryEntry();
    void refusedRenameLeavesTheListAsLoaded();
    void ownAccountEditFollowsTheSignIn_data();
    void ownAccountEditFollowsTheSignIn();
    void deletingOwnAccountSignsOut();
    void managerKeepsProducts();

private:
    // Null while another screen is in front, which is how the tests tell that a form has closed.
    // Ask again after each change of screen instead of keeping the pointer, since the screen in
    // front may be another object.
    ManagementList *list() const { return qobject_cast<ManagementList *>(active()); }
    void click(const QString &name);
    void signIn(const QString &userName, const QString &password);
    void signInAsAdmin();
    void openFromHome(const QString &action);
    void search(const QString &text);
    QStringList shown() const;
    void selectShown(const QString &label);
    void editUser(const QString &name);
    void closeAlert();
    QVariant stored(const QString &sql, const QVariant &key) const;
    // A new active user of the demo group who signs in with this user name and password.
    void addAccount(const QString &name, const QString &userName, const QString &role);
};

// Starts the one server that the tests share. If this fails, Qt Test runs none of them, so the
// tests can use m_server without a check.
void MasterDataEndToEndTest::initTestCase()
{
    QString error;
    QVERIFY2(startDemoServer(&error), qPrintable(error));
}

// Runs before each test and before each data row, so each begins with a fresh app and nobody
// signed in.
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

// Taps a widget as a user would. One that is missing or hidden fails here under its name, which
// tells more than a later wait that runs out.
void MasterDataEndToEndTest::click(const QString &name)
{
    settle();
    QWidget *button = find(name);
    QVERIFY2(button && button->isVisible(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Signs in and returns only when the home screen is in front and the lists the tests read have
// been loaded.
void MasterDataEndToEndTest::signIn(const QString &userName, const QString &password)
{
    enterSignIn(userName, password);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), serverWait);
    VelquorModel *model = VelquorModel::getInstance();
    // The home screen can be in front before these lists have arrived. Later steps take the first
    // company or country without a check, so an empty list has to be ruled out here.
    QTRY_VERIFY_WITH_TIMEOUT(model->allGroupCompnies()->size() > 0 && model->allGroupEmployees()->size() > 0
            && model->allGroupUsersCollection()->size() > 0 && model->allCountriesList()->size() > 0,
        serverWait);
    // Admins and managers also load the callbacks to assign; an empty list answers with an
    // alert, which would hide the next alert these tests wait for.
    if (model->logedInUserInfo()->role() != QStringLiteral("TEAM MEMBER")) {
        // Either outcome ends the wait: the callbacks have come, or the alert that there are none
        // is up.
        QTRY_VERIFY_WITH_TIMEOUT(model->allCallbacksToAssign() || !alertText().isEmpty(), serverWait);
        closeAlert();
    }
}

// Takes the first admin among the demo accounts. The return inside the loop skips the QFAIL, which
// is reached only when no account has that role.
void MasterDataEndToEndTest::signInAsAdmin()
{
    for (const DemoSeed::SignIn &account : DemoSeed::signIns()) {
        if (account.role == QStringLiteral("ADMIN"))
            return signIn(account.userName, account.password);
    }
    QFAIL("the demo group has no admin");
}

// Needs the home screen in front, so a test that is on a list goes back first. `action` serves
// twice, as the label to tap and as the title expected on the list screen.
void MasterDataEndToEndTest::openFromHome(const QString &action)
{
    tapHomeAction(action);
    // A failed check inside tapHomeAction() only returns from there, so the outcome is asked for
    // before going on.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(list());
    QCOMPARE(active()->title(), action);
}

// The text goes in as typed and is taken as a regular expression, so a caller with a literal name
// has to escape it. Going by the tests below, the company list minds letter case, the contact,
// product and user lists do not, and an invalid pattern finds nothing.
void MasterDataEndToEndTest::search(const QString &text)
{
    typeInto(QStringLiteral("searchCriteria"), text);
    if (text.isEmpty())
        find<QLineEdit>(QStringLiteral("searchCriteria"))->clear();
    click(QStringLiteral("searchIcon"));
}

// The labels in the order of the rows, after the search has narrowed them. It uses list() without
// a check, so a wait that may start on another screen has to test list() first, as in `list() &&
// shown().contains(...)`.
QStringList MasterDataEndToEndTest::shown() const
{
    QStringList names;
    const QAbstractItemModel *records = list()->shownRecords();
    for (int row = 0; row < records->rowCount(); ++row)
        names << records->index(row, 0).data().toString();
    return names;
}

// Taps the first row whose label is exactly `label`; a label not shown gives row -1 and fails with
// its text.
void MasterDataEndToEndTest::selectShown(const QString &label)
{
    const int row = int(shown().indexOf(label));
    QVERIFY2(row >= 0, qPrintable(label));
    QListView *view = list()->list();
    const QModelIndex index = list()->shownRecords()->index(row, 0);
    // Has to come before visualRect(): a row scrolled out of view has a rectangle outside the
    // viewport, and a tap at its centre would miss it.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // Makes sure the tap selected a record, since the Edit, View and Delete that follow work on
    // the selection.
    QVERIFY(list()->selectedRecord());
}

// The user management list, narrowed to the user of this exact name, and its edit form.
void MasterDataEndToEndTest::editUser(const QString &name)
{
    openFromHome(QStringLiteral("User Management"));
    search(QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral("$"));
    selectShown(name);
    list()->viewMenu()->trigger(QStringLiteral("Edit"));
    settle();
}

void MasterDataEndToEndTest::closeAlert()
{
    closePopUps();
}

// Reads the server's database directly, so a check does not depend on what the client believes.
// Gives the first column of the first row, with `key` bound to the single placeholder. With no row
// the result is an invalid QVariant, which toInt() turns into 0 and toString() into an empty text,
// so a comparison with 0 does not prove that the row exists.
QVariant MasterDataEndToEndTest::stored(const QString &sql, const QVariant &key) const
{
    QSqlQuery query = m_server->database()->run(sql, {key});
    return query.next() ? query.value(0) : QVariant();
}

// Writes the row straight into the database, without the form or the service. Call it before
// signing in, so that the user list loaded then includes the account. The password is the user
// name with "-pw" added: "leaving" signs in with "leaving-pw".
void MasterDataEndToEndTest::addAccount(const QString &name, const QString &userName, const QString &role)
{
    // The new user joins the group of the demo user "admin", so that they share its companies,
    // contacts and users.
    const QVariant group
        = stored(QStringLiteral("SELECT group_id FROM users WHERE user_name = ?"), QStringLiteral("admin"));
    QVERIFY(group.isValid());
    m_server->database()->insert(
        QStringLiteral("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, email, "
                       "role, is_active, created_on, modified_on) VALUES (?, ?, ?, ?, ?, ?, ?, 1, "
                       "'2024-03-01 08:00:00', '2024-03-01 08:00:00') RETURNING id"),
        {group, name, userName, userName.toLower(), Crypto::hashPassword(userName + QStringLiteral("-pw")),
            userName + QStringLiteral("@example.com"), role});
}

// One long test because the steps build on each other: the contact needs the company added first,
// and the delete at the end needs the contact.
void MasterDataEndToEndTest::companyAndContactFromAddToDelete()
{
    signInAsAdmin();
    VelquorModel *model = VelquorModel::getInstance();

    // A company, through the list's menu.
    openFromHome(QStringLiteral("Company Management"));
    list()->viewMenu()->trigger(QStringLiteral("Add"));
    settle();
    QCOMPARE(active()->title(), QStringLiteral("Add Company"));
    typeInto(QStringLiteral("companyName"), QStringLiteral("Orbit Analytics"));
    typeInto(QStringLiteral("compAddress"), QStringLiteral("4 Ring Road, Pune"));
    typeInto(QStringLiteral("primaryEmail"), QStringLiteral("hello@orbit.example"));
    typeInto(QStringLiteral("phoneNo"), QStringLiteral("+91 20 5550 1234"));
    // Picked as a record from the loaded list, while the category below is picked by its text.
    pick(QStringLiteral("country"), model->allCountriesList()->at(0));
    pick(QStringLiteral("category"), QStringLiteral("BPO/ITES"));
    click(QStringLiteral("saveBtn"));
    // Two things have to come true: the form has closed, and the list holds the new company.
    // list() is tested first because shown() cannot do without it.
    QTRY_VERIFY_WITH_TIMEOUT(list() && shown().contains(QStringLiteral("Orbit Analytics")), serverWait);
    QCOMPARE(active()->title(), QStringLiteral("Company Management"));

    // Searched as typed: a pattern, letter case, an invalid pattern, nothing.
    search(QStringLiteral("^Orbit\\s+Ana"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Orbit Analytics")});
    // Company names are matched with letter case, so "orbit" does not find "Orbit Analytics".
    search(QStringLiteral("orbit"));
    QCOMPARE(shown(), QStringList{});
    // The bracket is never closed, so this is no valid pattern. It has to give an empty list, not
    // an error or the full list.
    search(QStringLiteral("Orbit (An"));
    QCOMPARE(shown(), QStringList{});
    search(QStringLiteral("zzzz"));
    QCOMPARE(shown(), QStringList{});
    QVERIFY(find(QStringLiteral("emptyLabel"))->isVisible());
    search(QStringLiteral("Orbit"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Orbit Analytics")});

    // Edited, and seen after the reload.
    selectShown(QStringLiteral("Orbit Analytics"));
    list()->viewMenu()->trigger(QStringLiteral("Edit"));
    settle();
    // The edit form opens filled from the selected record; this value was typed into the Add form
    // earlier.
    QCOMPARE(find<QLineEdit>(QStringLiteral("primaryEmail"))->text(), QStringLiteral("hello@orbit.example"));
    typeInto(QStringLiteral("website"), QStringLiteral("www.orbit.example"));
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);
    QTRY_COMPARE_WITH_TIMEOUT(stored(QStringLiteral("SELECT website FROM companies WHERE company_name = ?"),
                                  QStringLiteral("Orbit Analytics"))
                                  .toString(),
        QStringLiteral("www.orbit.example"), serverWait);
    // Searches the model's collection anew on each call, because a reload can replace the records
    // between two tries of the wait below. Null when no company has the name.
    const auto companyOf = [model](const QString &name) -> std::shared_ptr<CompanyVo> {
        for (const auto &company : *model->allGroupCompnies()) {
            if (company->companyName() == name)
                return company;
        }
        return nullptr;
    };
    // The null test has to stay first, as the other two conditions use the result directly. The
    // whole expression is evaluated again on each try.
    QTRY_VERIFY_WITH_TIMEOUT(companyOf(QStringLiteral("Orbit Analytics"))
            && companyOf(QStringLiteral("Orbit Analytics"))->companyID() > 0
            && companyOf(QStringLiteral("Orbit Analytics"))->website() == QStringLiteral("www.orbit.example"),
        serverWait);

    // A contact of it, marked do-not-disturb.
    VelquorUtility::goBack();
    openFromHome(QStringLiteral("Employee Management"));
    list()->viewMenu()->trigger(QStringLiteral("Add"));
    settle();
    pick(QStringLiteral("companyName"), QStringLiteral("Orbit Analytics"));
    typeInto(QStringLiteral("empName"), QStringLiteral("Dana Diaz"));
    typeInto(QStringLiteral("position"), QStringLiteral("Buyer"));
    typeInto(QStringLiteral("emailID"), QStringLiteral("dana@orbit.example"));
    typeInto(QStringLiteral("phoneNo"), QStringLiteral("+91 20 5550 9876"));
    QTest::mouseClick(find<QCheckBox>(QStringLiteral("isRegisteredForDnd")), Qt::LeftButton);
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(list() && shown().contains(QStringLiteral("Dana Diaz")), serverWait);
    QCOMPARE(stored(QStringLiteral("SELECT is_dnd_active FROM employees WHERE name = ?"),
                 QStringLiteral("Dana Diaz"))
                 .toInt(),
        1);
    // Matches "Dana Diaz" from first to last letter although the pattern is in lower case: unlike
    // the company search, this one ignores letter case.
    search(QStringLiteral("^d.*z$"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Dana Diaz")});
    search(QStringLiteral("DANA"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Dana Diaz")});

    // Edited through the long-press callout.
    selectShown(QStringLiteral("Dana Diaz"));
    // Calls what the long-press timer would call, so the test need not hold the mouse button down
    // until it fires.
    list()->onTimerComplete();
    QTest::mouseClick(
        list()->managementCallout()->findChild<QToolButton *>(QStringLiteral("editIcon")), Qt::LeftButton);
    settle();
    QCOMPARE(active()->title(), QStringLiteral("Edit Employee Details"));
    typeInto(QStringLiteral("position"), QStringLiteral("Head of Buying"));
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);
    QTRY_COMPARE_WITH_TIMEOUT(
        stored(QStringLiteral("SELECT position FROM employees WHERE name = ?"), QStringLiteral("Dana Diaz"))
            .toString(),
        QStringLiteral("Head of Buying"), serverWait);
    // The reload replaces the contact the form copied.
    QTRY_VERIFY_WITH_TIMEOUT(
        [model] {
            // The first contact of that name decides. The do-not-disturb mark is checked along
            // with the position, because an edit of one field must not lose the others.
            for (const auto &contact : *model->allGroupEmployees()) {
                if (contact->name() == QStringLiteral("Dana Diaz"))
                    return contact->position() == QStringLiteral("Head of Buying") && contact->isDND_Active();
            }
            return false;
        }(),
        serverWait);

    // Deleted: "No" and a tap beside the question send nothing; "Yes" retires the contact.
    search(QStringLiteral("dana"));
    selectShown(QStringLiteral("Dana Diaz"));
    // The same callout object asks all three times below. It is fetched once, while this list is
    // in front, and is not used after the list has gone.
    VelquorConfirmationCallout *question = list()->callOut();
    list()->viewMenu()->trigger(QStringLiteral("Delete"));
    // The exact text, including the two spaces before "Employee".
    QCOMPARE(question->message(), QStringLiteral("Are you sure want to delete  Employee -Dana Diaz ?"));
    QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("noButton")), Qt::LeftButton);
    list()->viewMenu()->trigger(QStringLiteral("Delete"));
    // A tap near the corner of the list, away from the buttons, has to close the question like a
    // "No".
    QTest::mouseClick(list()->list()->viewport(), Qt::LeftButton, {}, {4, 4});
    QTRY_VERIFY(!question->isOpen());
    // A delete marks the record before it sends it: still active, so nothing left.
    QVERIFY(list()->selectedRecord()->property("isActive").toBool());
    QVERIFY(qobject_cast<ManagementList *>(active()));

    selectShown(QStringLiteral("Dana Diaz"));
    list()->viewMenu()->trigger(QStringLiteral("Delete"));
    QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("yesButton")), Qt::LeftButton);
    // The command pops the list on success: back on the home screen.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), serverWait);
    // Deleting keeps the row and sets is_active to 0. No wait is needed, as the home screen comes
    // back only once the server has confirmed.
    QCOMPARE(
        stored(QStringLiteral("SELECT is_active FROM employees WHERE name = ?"), QStringLiteral("Dana Diaz"))
            .toInt(),
        0);
    openFromHome(QStringLiteral("Employee Management"));
    // The delete sent a copy: the list holds Dana as she was until the reload after it answers.
    const auto deletedShown = [this] {
        // During the wait the list may be missing, or not yet hold the contact; both count as "not
        // yet" and the wait goes on.
        const ManagementFilterModel *records = list() ? list()->shownRecords() : nullptr;
        for (int row = 0; records && row < records->rowCount(); ++row) {
            const QModelIndex index = records->index(row, 0);
            if (index.data().toString() == u"Dana Diaz")
                return index.data(ManagementFilterModel::DeletedRole).toBool();
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(deletedShown(), serverWait);
    // The list without a search still shows a deleted contact, marked as such, but a search leaves
    // it out.
    search(QStringLiteral("dana"));
    QCOMPARE(shown(), QStringList{});
}

void MasterDataEndToEndTest::productFromAddToEdit()
{
    signInAsAdmin();
    openFromHome(QStringLiteral("Product Management"));
    list()->viewMenu()->trigger(QStringLiteral("Add"));
    settle();
    QCOMPARE(active()->title(), QStringLiteral("Add Product"));
    typeInto(QStringLiteral("productName"), QStringLiteral("Solar Panel X2"));
    typeInto(QStringLiteral("description"), QStringLiteral("a roof panel of 400 W"));
    typeInto(QStringLiteral("pricePerUnit"), QStringLiteral("249.50"));
    // Tapped twice before the server answers: one product, and back on the list, not further.
    click(QStringLiteral("saveBtn"));
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(list() && shown().contains(QStringLiteral("Solar Panel X2")), serverWait);
    QCOMPARE(active()->title(), QStringLiteral("Product Management"));
    // The count shows that the second tap added no second row; the name in the list alone would
    // not tell.
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM products WHERE product_name = ?"),
                 QStringLiteral("Solar Panel X2"))
                 .toInt(),
        1);

    // Each part of the pattern is needed: "\s+" takes the spaces and "\d" the 2 of "Solar Panel
    // X2", and letter case is ignored.
    search(QStringLiteral("solar\\s+panel\\s+x\\d"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Solar Panel X2")});
    // An opened but unfinished character class, a second kind of invalid pattern, also finds
    // nothing.
    search(QStringLiteral("[solar"));
    QCOMPARE(shown(), QStringList{});
    search(QStringLiteral("nothing like it"));
    QCOMPARE(shown(), QStringList{});

    search(QStringLiteral("SOLAR"));
    selectShown(QStringLiteral("Solar Panel X2"));
    list()->viewMenu()->trigger(QStringLiteral("Edit"));
    settle();
    QCOMPARE(active()->title(), QStringLiteral("Edit Product Details"));
    typeInto(QStringLiteral("productName"), QStringLiteral("Solar Panel X3"));
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);
    QTRY_VERIFY_WITH_TIMEOUT(stored(QStringLiteral("SELECT COUNT(*) FROM products WHERE product_name = ?"),
                                 QStringLiteral("Solar Panel X3"))
                                 .toInt()
            == 1,
        serverWait);
    // The list, built anew under the form, shows the reload as it arrives.
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(QStringLiteral("Solar Panel X3")), serverWait);
    // With the old name gone, the edit has changed the product and not added another beside it.
    QVERIFY(!shown().contains(QStringLiteral("Solar Panel X2")));
}

// The server commits the new product, and the answer is lost on the way: the user is told
// the connection failed, taps Save again on the unchanged form, and the product is there once.
void MasterDataEndToEndTest::aSaveWhoseAnswerWasLostIsStoredOnceWhenSavedAgain()
{
    LossyLink link;
    QVERIFY(link.listen(m_server->baseUrl().port()));
    // Has to precede the sign-in, so that the app's calls go through the link from the start.
    QVERIFY(useServer(link.baseUrl()));
    // Points the app back at the server itself, also when a check fails and leaves the test early.
    // It is declared after `link` and therefore runs before the link is destroyed.
    const auto direct = qScopeGuard([this] { useServer(m_server->baseUrl()); });
    signInAsAdmin();
    openFromHome(QStringLiteral("Product Management"));
    list()->viewMenu()->trigger(QStringLiteral("Add"));
    settle();
    typeInto(QStringLiteral("productName"), QStringLiteral("Lost Answer Lamp"));
    typeInto(QStringLiteral("description"), QStringLiteral("a desk lamp"));
    typeInto(QStringLiteral("pricePerUnit"), QStringLiteral("19.90"));
    // Hides the member function of the same name within this test, which is why the body calls it
    // through `this`.
    const auto stored = [this] {
        return this
            ->stored(QStringLiteral("SELECT COUNT(*) FROM products WHERE product_name = ?"),
                QStringLiteral("Lost Answer Lamp"))
            .toInt();
    };

    // Set only now, so that the sign-in and the loading of the list are answered normally. From
    // here each answer to a product save is cut off.
    link.loseAnswersTo = QStringLiteral("productSaveService");
    // Tapped twice while the first is under way: one request.
    click(QStringLiteral("saveBtn"));
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(
        alertText().contains(QStringLiteral("Unable to connect to the server!")), serverWait);
    // One request for two taps. The next line shows that the server stored the product although
    // the user was told that the connection failed.
    QCOMPARE(link.requestsFor(QStringLiteral("productSaveService")), 1);
    QCOMPARE(stored(), 1);
    QCOMPARE(active()->title(), QStringLiteral("Add Product"));
    closeAlert();

    // The cut connection was aborted with its mark, so the next save travels over a new one and
    // its answer comes through.
    link.loseAnswersTo.clear();
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(list() && shown().contains(QStringLiteral("Lost Answer Lamp")), serverWait);
    // The second save did reach the server, so the count of 1 on the next line means that the
    // server did not store the repeated product again, not that the client kept it back.
    QCOMPARE(link.requestsFor(QStringLiteral("productSaveService")), 2);
    QCOMPARE(stored(), 1);
}

void MasterDataEndToEndTest::newTeamMemberGetsMailAndSignsIn()
{
    signInAsAdmin();
    openFromHome(QStringLiteral("User Management"));
    // Opens the form by the icon on the list, where the other tests use the menu.
    click(QStringLiteral("addIcon"));
    settle();
    QCOMPARE(active()->title(), QStringLiteral("AddUser"));
    typeInto(QStringLiteral("personName"), QStringLiteral("Nina North"));
    typeInto(QStringLiteral("userName"), QStringLiteral("nina.north"));
    typeInto(QStringLiteral("email"), QStringLiteral("nina@north.example"));
    typeInto(QStringLiteral("phoneNo"), QStringLiteral("+44 20 7946 0111"));
    pick(QStringLiteral("roleList"), QStringLiteral("TEAM MEMBER"));
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);
    // Back on the user list, which shows the new user (and the pick lists offer them).
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(QStringLiteral("Nina North")), serverWait);

    // The sign-in details arrive by mail, and they work.
    QString userId, password;
    // The mail may appear later than the answer to the save, so the folder is read again on each
    // try until a mail names the new address.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QDir outbox(m_dir.filePath(QStringLiteral("outbox")));
            for (const QFileInfo &info : outbox.entryInfoList({QStringLiteral("*.eml")}, QDir::Files)) {
                QFile file(info.filePath());
                // A file that cannot be opened is passed over, and the next try looks at it again.
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
                if (!text.contains(QStringLiteral("nina@north.example")))
                    continue;
                // The multiline option lets "^" match at the start of each line, not just at the
                // start of the mail. A line "User ID: nina.north" gives "nina.north".
                userId = QRegularExpression(
                    QStringLiteral("^User ID: *(\\S+)"), QRegularExpression::MultilineOption)
                             .match(text)
                             .captured(1);
                password = QRegularExpression(
                    QStringLiteral("^Password: *(\\S+)"), QRegularExpression::MultilineOption)
                               .match(text)
                               .captured(1);
                // Ends the wait as soon as the mail is found, even if a pattern matched nothing.
                // An empty user ID is then caught by the comparison below, an empty password by
                // the sign-in.
                return true;
            }
            return false;
        }(),
        serverWait);
    QCOMPARE(userId, QStringLiteral("nina.north"));
    VelquorUtility::logout();
    signIn(userId, password);
    QCOMPARE(VelquorModel::getInstance()->logedInUserInfo()->role(), QStringLiteral("TEAM MEMBER"));

    // Back as the admin: found by user ID, without letter case; edited with the update alert.
    VelquorUtility::logout();
    signInAsAdmin();
    openFromHome(QStringLiteral("User Management"));
    // Only the user name can match here: "Nina North" has a space where the pattern wants a dot.
    search(QStringLiteral("NINA\\.N"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Nina North")});
    search(QStringLiteral("nina("));
    QCOMPARE(shown(), QStringList{});
    // Neither "Nina North" nor "nina.north" begins with "north", while both end with it, which the
    // next search uses.
    search(QStringLiteral("^north"));
    QCOMPARE(shown(), QStringList{});
    search(QStringLiteral("north$"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Nina North")});
    selectShown(QStringLiteral("Nina North"));
    list()->viewMenu()->trigger(QStringLiteral("Edit"));
    settle();
    typeInto(QStringLiteral("phoneNo"), QStringLiteral("+44 20 7946 0222"));
    click(QStringLiteral("saveBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(
        alertText().contains(QStringLiteral("Record updated sucessfully !")), true, serverWait);
    QVERIFY(list());
    QCOMPARE(
        stored(QStringLiteral("SELECT phone_no FROM users WHERE user_name = ?"), QStringLiteral("nina.north"))
            .toString(),
        QStringLiteral("+44 20 7946 0222"));
    // The reload brings the users back with the change.
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            for (const auto &user : *VelquorModel::getInstance()->allGroupUsersCollection()) {
                if (user->userName() == QStringLiteral("nina.north"))
                    return user->phone_no() == QStringLiteral("+44 20 7946 0222");
            }
            return false;
        }(),
        serverWait);
}

void MasterDataEndToEndTest::refusedEditShowsTheServersTextAndKeepsTheEntries()
{
    signInAsAdmin();
    const QString me = VelquorModel::getInstance()->logedInUserInfo()->name();
    editUser(me);
    // The group's only admin steps down: the server refuses, the form stays as typed.
    pick(QStringLiteral("roleList"), QStringLiteral("MANAGER"));
    typeInto(QStringLiteral("phoneNo"), QStringLiteral("+44 20 7946 0333"));
    click(QStringLiteral("saveBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(
        alertText().contains(QStringLiteral("The group needs at least one active administrator.")), true,
        serverWait);
    QCOMPARE(active()->title(), QStringLiteral("Edit User Details"));
    // The number typed before the refusal is still in the field, so the user can correct the role
    // and save again.
    QCOMPARE(find<QLineEdit>(QStringLiteral("phoneNo"))->text(), QStringLiteral("+44 20 7946 0333"));
    QCOMPARE(find<MobileComboBox>(QStringLiteral("roleList"))->selectedItem().toString(),
        QStringLiteral("MANAGER"));
    // The refusal holds for the whole edit: in the database the user is still an admin.
    QCOMPARE(stored(QStringLiteral("SELECT role FROM users WHERE name = ?"), me).toString(),
        QStringLiteral("ADMIN"));
}

void MasterDataEndToEndTest::refusedAddShowsTheServersTextAndKeepsEveryEntry()
{
    signInAsAdmin();
    const QString taken = VelquorModel::getInstance()->logedInUserInfo()->userName();
    const QList<std::shared_ptr<UserVO>> managers = VelquorUtility::getAllManagers();
    // Guards first() on the next line, which must not be called on an empty list.
    QVERIFY(!managers.isEmpty());
    const QString manager = managers.first()->name();
    openFromHome(QStringLiteral("User Management"));
    click(QStringLiteral("addIcon"));
    settle();
    // A user name already in use: the server says so and nothing typed is lost.
    typeInto(QStringLiteral("personName"), QStringLiteral("Second Self"));
    typeInto(QStringLiteral("userName"), taken);
    typeInto(QStringLiteral("email"), QStringLiteral("second@self.example"));
    typeInto(QStringLiteral("phoneNo"), QStringLiteral("+44 20 7946 0444"));
    pick(QStringLiteral("roleList"), QStringLiteral("TEAM MEMBER"));
    pick(QStringLiteral("roName"), manager);
    click(QStringLiteral("saveBtn"));
    const QString refusal = QStringLiteral("The user name %1 is already taken.").arg(taken);
    QTRY_COMPARE_WITH_TIMEOUT(alertText().contains(refusal), true, serverWait);
    // The wait above accepts a longer text. This checks that the alert shows the server's sentence
    // and nothing else.
    QCOMPARE(m_app->window()->findChild<QLabel *>(QStringLiteral("alertText"))->text(), refusal);
    QCOMPARE(active()->title(), QStringLiteral("AddUser"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("personName"))->text(), QStringLiteral("Second Self"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("userName"))->text(), taken);
    QCOMPARE(find<QLineEdit>(QStringLiteral("email"))->text(), QStringLiteral("second@self.example"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("phoneNo"))->text(), QStringLiteral("+44 20 7946 0444"));
    QCOMPARE(find<MobileComboBox>(QStringLiteral("roleList"))->selectedItem().toString(),
        QStringLiteral("TEAM MEMBER"));
    // Compares the name of the picked record, so the selection itself has survived and not merely
    // a text in the field.
    QCOMPARE(find<MobileComboBox>(QStringLiteral("roName"))->selectedRecord<UserVO>()->name(), manager);
    QCOMPARE(
        stored(QStringLiteral("SELECT COUNT(*) FROM users WHERE name = ?"), QStringLiteral("Second Self"))
            .toInt(),
        0);
}

void MasterDataEndToEndTest::refusedRenameLeavesTheListAsLoaded()
{
    signInAsAdmin();
    VelquorModel *model = VelquorModel::getInstance();
    const QString taken = model->logedInUserInfo()->userName();
    // Ends up as the last active team member, since the loop does not stop at the first. The
    // pointer is to the model's own record, so a change to that record would show in `member`.
    std::shared_ptr<UserVO> member;
    for (const std::shared_ptr<UserVO> &user : *model->allGroupUsersCollection()) {
        if (user->isActive() && user->role() == QStringLiteral("TEAM MEMBER"))
            member = user;
    }
    QVERIFY(member);
    const QString name = member->name();
    const QString userName = member->userName();
    editUser(name);
    // Renamed to the admin's sign-in name: refused, and nothing of it reaches the list.
    typeInto(QStringLiteral("personName"), QStringLiteral("Renamed Member"));
    typeInto(QStringLiteral("userName"), taken);
    click(QStringLiteral("saveBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(
        alertText().contains(QStringLiteral("The user name %1 is already taken.").arg(taken)), true,
        serverWait);
    closeAlert();
    QCOMPARE(find<QLineEdit>(QStringLiteral("userName"))->text(), taken);
    // The form still holds the typed name, yet the record in the model is untouched: typing and
    // saving must not write to it before the server agrees.
    QCOMPARE(member->name(), name);
    QCOMPARE(member->userName(), userName);

    active()->viewMenu()->trigger(QStringLiteral("Back"));
    settle();
    QVERIFY(list());
    QVERIFY(shown().contains(name));
    QVERIFY(!shown().contains(QStringLiteral("Renamed Member")));
    search(QStringLiteral("Renamed"));
    QVERIFY(shown().isEmpty());
    // Looked up by ID, because the name and the user name are the very fields the refused edit
    // tried to change.
    QCOMPARE(stored(QStringLiteral("SELECT user_name FROM users WHERE id = ?"), member->userID()).toString(),
        userName);
}

void MasterDataEndToEndTest::ownAccountEditFollowsTheSignIn_data()
{
    // Each row runs as a test of its own, with a new app. The database carries over from row to
    // row, so each needs its own user name.
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("role");
    // The screen the saved form leaves the user on: the user list while it is still theirs.
    QTest::addColumn<bool>("backHome");
    QTest::newRow("renamed, still an admin") << "ada.own"
                                             << "ADMIN" << false;
    QTest::newRow("stepped down to a manager") << "ben.own"
                                               << "MANAGER" << true;
    QTest::newRow("stepped down to a team member") << "cy.own"
                                                   << "TEAM MEMBER" << true;
}

void MasterDataEndToEndTest::ownAccountEditFollowsTheSignIn()
{
    QFETCH(QString, userName);
    QFETCH(QString, role);
    QFETCH(bool, backHome);
    const QString before = QStringLiteral("Before ") + userName;
    const QString after = QStringLiteral("After ") + userName;
    const QString mail = userName + QStringLiteral("@renamed.example");
    // Each account starts as an admin, whatever the row says; the row's role is the one picked in
    // the form. For "ada.own" the names are "Before ada.own" and "After ada.own".
    addAccount(before, userName, QStringLiteral("ADMIN"));
    signIn(userName, userName + QStringLiteral("-pw"));
    VelquorModel *model = VelquorModel::getInstance();
    // Kept to compare later by pointer. An equal copy would not do, as screens holding the old
    // record would then go on showing the old name and role.
    const std::shared_ptr<UserVO> me = model->logedInUserInfo();
    QCOMPARE(me->name(), before);

    editUser(before);
    typeInto(QStringLiteral("personName"), after);
    typeInto(QStringLiteral("email"), mail);
    pick(QStringLiteral("roleList"), role);
    click(QStringLiteral("saveBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(
        alertText().contains(QStringLiteral("Record updated sucessfully !")), true, serverWait);
    QCOMPARE(stored(QStringLiteral("SELECT role FROM users WHERE user_name = ?"), userName).toString(), role);

    // Signed in as the account now is: the same record, so what holds it follows.
    QCOMPARE(model->logedInUserInfo(), me);
    QCOMPARE(me->name(), after);
    QCOMPARE(me->email(), mail);
    QCOMPARE(me->role(), role);
    QStringList labels, expected;
    // The actions on offer have to match those of the new role in kind and order, so an admin who
    // stepped down no longer sees what only an admin may open.
    for (const auto &action : *model->homeActionCollection())
        labels << action->label;
    for (const HomeAction &action : HomeActionTable::actionsFor(role))
        expected << action.label;
    QCOMPARE(labels, expected);
    // Pointers are compared here too: the list has to contain the signed-in record itself, not
    // another one for the same user.
    QVERIFY(VelquorUtility::getAllReporties().contains(me));
    QCOMPARE(qobject_cast<VelquorHome *>(active()) != nullptr, backHome);
    closeAlert();
    // Only the user who is still an admin is on the user list now; the others are already on the
    // home screen, and going back would take them away from it.
    if (!backHome) {
        QVERIFY(list());
        VelquorUtility::goBack();
        settle();
    }
    QTRY_VERIFY(qobject_cast<VelquorHome *>(active()));
    QCOMPARE(find<QLabel>(QStringLiteral("welcome"))->text(), QStringLiteral("Welcome ") + after);

    // What the new role offers, the server answers without a refusal.
    tapHomeAction(QStringLiteral("Employee Management"));
    QVERIFY(list());
    list()->viewMenu()->trigger(QStringLiteral("Add"));
    settle();
    // The first company loaded will do; signIn() made sure that there is one.
    pick(QStringLiteral("companyName"), model->allGroupCompnies()->at(0)->companyName());
    typeInto(QStringLiteral("empName"), QStringLiteral("Contact of ") + userName);
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(
        list() && shown().contains(QStringLiteral("Contact of ") + userName), serverWait);
    // A request the new role may not make would have brought up an alert by now.
    QCOMPARE(alertText(), QString());
}

void MasterDataEndToEndTest::deletingOwnAccountSignsOut()
{
    // A second admin besides the demo group's own, because the server does not let a group lose
    // its last active one.
    addAccount(QStringLiteral("Leaving Admin"), QStringLiteral("leaving"), QStringLiteral("ADMIN"));
    signIn(QStringLiteral("leaving"), QStringLiteral("leaving-pw"));
    openFromHome(QStringLiteral("User Management"));
    search(QStringLiteral("^Leaving Admin$"));
    selectShown(QStringLiteral("Leaving Admin"));
    list()->viewMenu()->trigger(QStringLiteral("Delete"));
    QTest::mouseClick(
        list()->callOut()->findChild<QPushButton *>(QStringLiteral("yesButton")), Qt::LeftButton);
    // The server ended the sign-in with the account: the app follows, instead of staying on a
    // home screen whose every request the server now refuses.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(active()), serverWait);
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(
        stored(QStringLiteral("SELECT is_active FROM users WHERE user_name = ?"), QStringLiteral("leaving"))
            .toInt(),
        0);
    // The reload of the users the delete started is refused with the session: no failed
    // connection is reported for it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            for (const PendingCall *call :
                VelquorServiceLocator::getInstance()->findChildren<PendingCall *>()) {
                if (!call->isFinished())
                    return false;
            }
            return true;
        }(),
        serverWait);
    QVERIFY2(!alertText().contains(QStringLiteral("Unable to connect")), qPrintable(alertText()));
}

// A manager's round of the products: added, viewed with who made it, changed, deleted; the
// list says which is deleted and a search no longer finds it.
void MasterDataEndToEndTest::managerKeepsProducts()
{
    signIn(QStringLiteral("maria"), QStringLiteral("demo-manager-3190"));
    const QString me = VelquorModel::getInstance()->logedInUserInfo()->name();
    openFromHome(QStringLiteral("Product Management"));
    list()->viewMenu()->trigger(QStringLiteral("Add"));
    settle();
    typeInto(QStringLiteral("productName"), QStringLiteral("Maria's Kit"));
    typeInto(QStringLiteral("description"), QStringLiteral("a starter kit"));
    typeInto(QStringLiteral("comments"), QStringLiteral("ships in a week"));
    typeInto(QStringLiteral("pricePerUnit"), QStringLiteral("7"));
    click(QStringLiteral("saveBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(list() && shown().contains(QStringLiteral("Maria's Kit")), serverWait);

    search(QStringLiteral("maria's kit"));
    selectShown(QStringLiteral("Maria's Kit"));
    list()->viewMenu()->trigger(QStringLiteral("View"));
    settle();
    QCOMPARE(active()->title(), QStringLiteral("Product Details"));
    // The price comes back as it was typed, without added decimals.
    QCOMPARE(find<QLabel>(QStringLiteral("pricePerUnit"))->text(), QStringLiteral("7"));
    QCOMPARE(
        find<QPlainTextEdit>(QStringLiteral("comments"))->toPlainText(), QStringLiteral("ships in a week"));
    // The text goes on with a time that the test cannot know, so only the name and " on " are
    // compared.
    QVERIFY(find<QLabel>(QStringLiteral("createdBy"))->text().startsWith(me + QStringLiteral(" on ")));
    VelquorUtility::goBack();
    settle();

    search(QStringLiteral("maria's kit"));
    selectShown(QStringLiteral("Maria's Kit"));
    list()->viewMenu()->trigger(QStringLiteral("Edit"));
    settle();
    QCOMPARE(find<QLineEdit>(QStringLiteral("pricePerUnit"))->text(), QStringLiteral("7"));
    typeInto(QStringLiteral("pricePerUnit"), QStringLiteral("7.25"));
    click(QStringLiteral("saveBtn"));
    // Repeats the query until the change from 7 to 7.25 is stored. The row can change before the
    // client has its answer, hence the separate wait for the list below.
    QTRY_COMPARE_WITH_TIMEOUT(
        stored(QStringLiteral("SELECT price_per_unit FROM products WHERE product_name = ?"),
            QStringLiteral("Maria's Kit"))
            .toDouble(),
        7.25, serverWait);
    QTRY_VERIFY_WITH_TIMEOUT(list(), serverWait);

    search(QStringLiteral("maria's kit"));
    selectShown(QStringLiteral("Maria's Kit"));
    list()->viewMenu()->trigger(QStringLiteral("Delete"));
    QTest::mouseClick(
        list()->callOut()->findChild<QPushButton *>(QStringLiteral("yesButton")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), serverWait);
    QCOMPARE(stored(QStringLiteral("SELECT is_active FROM products WHERE product_name = ?"),
                 QStringLiteral("Maria's Kit"))
                 .toInt(),
        0);
    // The lists reloaded after a delete are asked for as a manager too, and none of it may bring
    // up a refusal.
    QCOMPARE(alertText(), QString());
    openFromHome(QStringLiteral("Product Management"));
    // The deleted product stays in the list without a search, and its mark arrives with the
    // reload, so a row not yet marked only means another try.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            const QAbstractItemModel *rows = list()->shownRecords();
            for (int row = 0; row < rows->rowCount(); ++row) {
                if (rows->index(row, 0).data().toString() == QStringLiteral("Maria's Kit"))
                    return rows->index(row, 0).data(ManagementFilterModel::DeletedRole).toBool();
            }
            return false;
        }(),
        serverWait);
    search(QStringLiteral("maria's kit"));
    QCOMPARE(shown(), QStringList{});
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MasterDataEndToEndTest)
#include "tst_e2e_masterdata.moc"
