/*
 * Drives the client's real screens with simulated keys and clicks against a server running in the
 * same process on loopback, from sign-in and registration to account recovery and logout. The
 * application is rebuilt around every test, while the server, its database and its outbox folder
 * last for the whole run, so accounts registered by one test are still there in the next. Answers
 * arrive through the event loop, so a test acts, then polls the screen or the shared model until
 * the expected state appears. The mails the server writes to the outbox supply the credentials for
 * signing in to newly registered accounts.
 */
#include "Database.h"
#include "DemoSeed.h"
#include "EndToEndFixture.h"
#include "Login.h"
#include "MailDelivery.h"
#include "ScreenshotTour.h"
#include "ServerConfig.h"
#include "Velquor.h"
#include "VelquorServer.h"
#include "VelquorUtility.h"
#include "model/VelquorModel.h"
#include "services/ClientSettings.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/PopUp.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "view/BusyDisplay.h"
#include "view/CompanySuperAccount.h"
#include "view/VelquorHome.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A screen opened from the home screen.
class AboveHome : public View
{
    Q_OBJECT
};

namespace {
// The whole list is compared with the home screen's labels, so a missing, additional or reordered
// entry fails the test.
const QStringList adminActions = {QStringLiteral("My Callbacks"), QStringLiteral("Assign Callbacks"),
    QStringLiteral("Add New Callbacks"), QStringLiteral("Reports"), QStringLiteral("Employee Management"),
    QStringLiteral("Company Management"), QStringLiteral("Product Management"),
    QStringLiteral("User Management")};
// The administrator's entries without Company Management and User Management.
const QStringList managerActions = {QStringLiteral("My Callbacks"), QStringLiteral("Assign Callbacks"),
    QStringLiteral("Add New Callbacks"), QStringLiteral("Reports"), QStringLiteral("Employee Management"),
    QStringLiteral("Product Management")};
// The manager's entries without Assign Callbacks and Product Management.
const QStringList memberActions = {QStringLiteral("My Callbacks"), QStringLiteral("Add New Callbacks"),
    QStringLiteral("Reports"), QStringLiteral("Employee Management")};
const QString connectionFailure
    = QStringLiteral("Unable to connect to the server! Please check your internet connection");
// Compared whole with the login screen's message, so spelling, punctuation and the line break must
// match character for character.
const QString registered
    = QStringLiteral("Your Company's Super User account is created sucessfully!.Please check your email id "
                     "for login credentials.\nIf you doesn't find the email in your inbox, then please try "
                     "to have a look into your spam folder.");

// One mail as read from the outbox. mails() fills it by position, so the order of the fields must
// match the order of the values there.
struct Mail
{
    QString to;
    // Empty when the mail has no line for it, as is the password; tests check both before they
    // sign in with them.
    QString userId;
    QString password;
    // What follows the first blank line, that is, the mail without its headers.
    QString body;
};

// The registration form's fields, in the order of the form.
const QStringList registrationFields
    = {QStringLiteral("groupName"), QStringLiteral("ownerName"), QStringLiteral("companyName"),
        QStringLiteral("primaryEMail"), QStringLiteral("contactNo"), QStringLiteral("website")};
} // namespace

// Qt Test runs the private slots in the order of their declaration and takes the rows of a test
// from the slot of the same name ending in _data. The helpers further down are plain methods, so
// they are not run as tests.
class EndToEndTest : public EndToEndFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void signInShowsTheActionsOfTheRole_data();
    void signInShowsTheActionsOfTheRole();
    void wrongPasswordKeepsTheForm();
    void serverDownShowsTheConnectionAlert();
    void registrationMailsASignInThatWorks();
    void awkwardEntriesRegisterAsTyped_data();
    void awkwardEntriesRegisterAsTyped();
    void accountRecovery();
    void logoutFromAboveHomeReturnsToLoginInOneStep();
    void screenshotsForReview();

private:
    void signIn(const QString &userName, const QString &password);
    bool homeShown() const;
    QStringList homeLabels() const;
    QList<Mail> mails() const;
    void registerCompany(const QString &groupName, const QString &email);
    void registerWith(const QStringList &entries);
};

void EndToEndTest::initTestCase()
{
    QString error;
    bool seeded = false;
    // The database file lies in a new temporary folder, so the demo group must have been seeded
    // just now. A failure here keeps the tests from running.
    QVERIFY2(startDemoServer(&error, &seeded), qPrintable(error));
    QVERIFY(seeded);
}

void EndToEndTest::init()
{
    // Runs before each row of a data-driven test as well, so no row starts signed in from the one
    // before it.
    QVERIFY(startApp());
}

void EndToEndTest::cleanup()
{
    // Also runs after a failed test, whose checks return early and may leave an alert open or a
    // user signed in.
    stopApp();
}

void EndToEndTest::cleanupTestCase()
{
    // The temporary folder goes later, with the fixture: it is declared before the server and is
    // therefore destroyed after it.
    m_server->stop();
}

void EndToEndTest::signIn(const QString &userName, const QString &password)
{
    // Returns once the button is clicked, before the server has answered; the caller has to wait
    // for the outcome.
    enterSignIn(userName, password);
}

// Polled while screens change, so it must cope with another screen being active, when find()
// yields null. A list without rows does not count as shown.
bool EndToEndTest::homeShown() const
{
    auto *list = find<QListView>(QStringLiteral("homeList"));
    return qobject_cast<VelquorHome *>(active()) && list && list->model() && list->model()->rowCount() > 0;
}

QStringList EndToEndTest::homeLabels() const
{
    QStringList labels;
    // Not checked for null: call this only after homeShown() has been true.
    QAbstractItemModel *model = find<QListView>(QStringLiteral("homeList"))->model();
    for (int row = 0; row < model->rowCount(); ++row)
        labels << model->index(row, 0).data(ObservableListModel::RecordRole).value<HomeAction>().label;
    return labels;
}

// Returns the mails of the whole run, oldest first, since nothing here empties the outbox. A
// caller must pick its own by address or compare counts. If the wait runs out, it only warns and
// reads what is there.
QList<Mail> EndToEndTest::mails() const
{
    // Mail leaves from the server's delivery thread after the answer: a bounded wait for it.
    if (!m_server->mailDelivery()->waitUntilIdle())
        qWarning("the mail thread is still busy");
    QList<Mail> found;
    const QDir outbox(m_dir.filePath(QStringLiteral("outbox")));
    // QDir::Time alone puts the newest first; reversed, the newest is last, which
    // accountRecovery() relies on.
    const QFileInfoList files
        = outbox.entryInfoList({QStringLiteral("*.eml")}, QDir::Files, QDir::Time | QDir::Reversed);
    // The multiline option lets ^ and $ match at each line; without it only a mail beginning with
    // the header would match.
    static const QRegularExpression to(QStringLiteral("^To: *(.*)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression user(
        QStringLiteral("^User ID: *(\\S+)"), QRegularExpression::MultilineOption);
    // Mails label the password in one of two ways; both "Temporary password: abc" and "Password:
    // abc" give "abc".
    static const QRegularExpression password(
        QStringLiteral("^(?:Temporary password|Password): *(\\S+)"), QRegularExpression::MultilineOption);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // With carriage returns gone, a blank line is exactly two line feeds, which the search for
        // the body depends on.
        const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
        // For "To: a@b", a blank line and "Hello", the line feeds are found at 7 and the body
        // starts at 9, with "Hello". A pattern that does not match captures an empty string.
        found.append({to.match(text).captured(1).trimmed(), user.match(text).captured(1),
            password.match(text).captured(1), text.mid(text.indexOf(QStringLiteral("\n\n")) + 2)});
    }
    return found;
}

void EndToEndTest::registerCompany(const QString &groupName, const QString &email)
{
    // The order is that of registrationFields. "Fjord Fish" registers the company "Fjord Fish
    // Ltd"; owner, phone and website are the same for each caller.
    registerWith({groupName, QStringLiteral("Olga Owner"), groupName + QStringLiteral(" Ltd"), email,
        QStringLiteral("+47 22 33 44 55"), QStringLiteral("www.example.org")});
}

// Expects the login screen to be active and one entry per registration field. It returns after the
// click on the form's button, without waiting for the answer. A failed check ends only this
// helper, not the test that called it.
void EndToEndTest::registerWith(const QStringList &entries)
{
    m_app->navigator()->finishTransition();
    QTest::mouseClick(find(QStringLiteral("createAccountButton")), Qt::LeftButton);
    // Finished a second time because the click started the slide to the form, which takes no input
    // until it is over.
    m_app->navigator()->finishTransition();
    QVERIFY(qobject_cast<CompanySuperAccount *>(active()));
    for (qsizetype i = 0; i < registrationFields.size(); ++i) {
        const QString &text = entries.at(i);
        // One character beyond ASCII sends the whole entry the other way: "O'Brien & Søn" is
        // committed in one piece, while "+47 (22) 33-44.55" is typed key by key.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
            typeInto(registrationFields.at(i), text);
            continue;
        }
        // Letters beyond ASCII come from the keyboard's input method, committed whole.
        auto *edit = find<QLineEdit>(registrationFields.at(i));
        QVERIFY(edit);
        edit->setFocus();
        // The committed text replaces a selection, so whatever the field held does not stay in
        // front of it.
        edit->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        // sendEvent delivers before it returns, so the text can be compared at once.
        QCoreApplication::sendEvent(edit, &commit);
        QCOMPARE(edit->text(), text);
    }
    QTest::mouseClick(find(QStringLiteral("createAccountBtn")), Qt::LeftButton);
}

void EndToEndTest::signInShowsTheActionsOfTheRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("actions");
    // The role is used twice: to find a demo account, and to compare with the role the client
    // holds after sign-in.
    QTest::newRow("admin") << QStringLiteral("ADMIN") << adminActions;
    QTest::newRow("manager") << QStringLiteral("MANAGER") << managerActions;
    QTest::newRow("team member") << QStringLiteral("TEAM MEMBER") << memberActions;
}

void EndToEndTest::signInShowsTheActionsOfTheRole()
{
    QFETCH(QString, role);
    QFETCH(QStringList, actions);
    DemoSeed::SignIn account;
    for (const DemoSeed::SignIn &signIn : DemoSeed::signIns()) {
        if (signIn.role == role) {
            account = signIn;
            break;
        }
    }
    // The account stays empty when no demo sign-in has the role; stop here rather than type an
    // empty user name.
    QVERIFY(!account.userName.isEmpty());

    // The blanks around the user name must not keep the sign-in from working.
    signIn(QStringLiteral("  ") + account.userName + QStringLiteral(" "), account.password);
    // The 15 seconds outlast the 10000 ms request timeout the fixture writes to the client's
    // settings.
    QTRY_VERIFY_WITH_TIMEOUT(homeShown(), 15000);
    QCOMPARE(homeLabels(), actions);
    QCOMPARE(active()->title(), QStringLiteral("Administrator"));
    QVERIFY(find<QLabel>(QStringLiteral("welcome"))->text().startsWith(QStringLiteral("Welcome ")));
    // Checked first because the next line dereferences it.
    QVERIFY(VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(VelquorModel::getInstance()->logedInUserInfo()->role(), role);
    QVERIFY(!Login::isBusyVisible());
    // The loads that follow sign-in fill the group's lists.
    QTRY_VERIFY_WITH_TIMEOUT(!VelquorModel::getInstance()->groupDetails().isAbsent(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(VelquorModel::getInstance()->allCountriesList()->size() > 0, 15000);
    QVERIFY(alertText().isEmpty());
}

void EndToEndTest::wrongPasswordKeepsTheForm()
{
    const DemoSeed::SignIn account = DemoSeed::signIns().last();
    signIn(account.userName, QStringLiteral("not the password"));
    // Looked at straight after the click, without waiting: the indicator must show while the
    // request is still under way.
    QVERIFY(find<BusyDisplay>(QStringLiteral("busyDisplay"))->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(QStringLiteral("message"))->text(),
        QStringLiteral("Invalid User ID and Password !"), 15000);
    QVERIFY(!find<BusyDisplay>(QStringLiteral("busyDisplay"))->isVisible());
    QVERIFY(qobject_cast<Login *>(active()));
    // Both entries stay as typed, so the user can correct the one that was wrong.
    QCOMPARE(find<QLineEdit>(QStringLiteral("userName"))->text(), account.userName);
    QCOMPARE(find<QLineEdit>(QStringLiteral("password"))->text(), QStringLiteral("not the password"));
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
}

void EndToEndTest::serverDownShowsTheConnectionAlert()
{
    ServerConfig config = m_server->config();
    // A database file of its own keeps this short-lived server away from the one the other tests
    // use.
    config.databaseUrl = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("stopped.sqlite"));
    VelquorServer stopped(config);
    QVERIFY(stopped.start() != 0);
    const QUrl address = stopped.baseUrl();
    // Starting and then stopping a server yields a well-formed loopback address where it no longer
    // answers.
    stopped.stop();
    QVERIFY(useServer(address));

    // The credentials are valid, so only the connection can make this sign-in fail.
    signIn(DemoSeed::signIns().first().userName, DemoSeed::signIns().first().password);
    // This text exactly: the other commands end theirs with a full stop or " !".
    QTRY_COMPARE_WITH_TIMEOUT(alertText().split(u'\n').contains(connectionFailure), true, 15000);
    QVERIFY(!Login::isBusyVisible());
    QVERIFY(!find<BusyDisplay>(QStringLiteral("busyDisplay"))->isVisible());
    QVERIFY(qobject_cast<Login *>(active()));
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
    // Neither init() nor cleanup() sets the server address, so without this the tests that follow
    // would still call the stopped server.
    QVERIFY(useServer(m_server->baseUrl()));
}

void EndToEndTest::registrationMailsASignInThatWorks()
{
    const QString email = QStringLiteral("olga@fjord-fish.example");
    registerCompany(QStringLiteral("Fjord Fish"), email);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(active()), 15000);
    QTRY_COMPARE(find<QLabel>(QStringLiteral("message"))->text(), registered);
    QVERIFY(!CompanySuperAccount::isBusyVisible());

    // The message on the screen does not prove that the mail has been written; mails() waits for
    // the delivery thread first.
    const QList<Mail> sent = mails();
    auto mail = std::find_if(sent.cbegin(), sent.cend(), [&](const Mail &m) { return m.to.contains(email); });
    // Must come before the iterator is dereferenced below.
    QVERIFY(mail != sent.cend());
    QVERIFY(!mail->userId.isEmpty() && !mail->password.isEmpty());

    signIn(mail->userId, mail->password);
    QTRY_VERIFY_WITH_TIMEOUT(homeShown(), 15000);
    QCOMPARE(homeLabels(), adminActions);
    // A new group has no callbacks to hand on yet, and sign-in's load of them says so.
    QTRY_COMPARE_WITH_TIMEOUT(
        alertText().split(u'\n').contains(QStringLiteral("No data found !")), true, 15000);
    // Left open, this alert would satisfy the wait for the refusal further down before the server
    // had answered.
    MobileAlert::alertPopUp()->closePopUp();

    // The same address again: the server refuses, the form keeps every entry.
    VelquorUtility::logout();
    registerCompany(QStringLiteral("Fjord Fish Two"), email);
    // The server's own words, exactly: a failure's connection alert is not this refusal.
    const QString refusal
        = QStringLiteral("An account for %1 already exists. Please use another primary e-mail address, "
                         "or recover the account's password.")
              .arg(email);
    QTRY_VERIFY_WITH_TIMEOUT(!alertText().isEmpty(), 15000);
    QVERIFY2(alertText().split(u'\n').contains(refusal), qPrintable(alertText()));
    QVERIFY(qobject_cast<CompanySuperAccount *>(active()));
    // What registerCompany() typed for "Fjord Fish Two", in the order of the form.
    const QStringList kept = {QStringLiteral("Fjord Fish Two"), QStringLiteral("Olga Owner"),
        QStringLiteral("Fjord Fish Two Ltd"), email, QStringLiteral("+47 22 33 44 55"),
        QStringLiteral("www.example.org")};
    for (qsizetype i = 0; i < registrationFields.size(); ++i)
        QCOMPARE(find<QLineEdit>(registrationFields.at(i))->text(), kept.at(i));
    QVERIFY(!CompanySuperAccount::isBusyVisible());
}

// An address can register only once in the whole run, so a new row needs an e-mail address that no
// other test uses.
void EndToEndTest::awkwardEntriesRegisterAsTyped_data()
{
    QTest::addColumn<QStringList>("entries"); // group, owner, company, e-mail, phone, website
    // Characters that separate or quote parts of forms, URLs and HTML. The capitals in the address
    // must survive too, as it is later compared exactly.
    QTest::newRow("form and URL delimiters") << QStringList{
        QStringLiteral("Fish & Chips \"Nord\" <Ltd> 100% +=#?"), QStringLiteral("O'Brien & S\u00f8n"),
        QStringLiteral("\u00dcnal & \u00c7elik A.\u015e. %26 a+b=c"),
        QStringLiteral("Olga+Sales@Fjord-Fish.example"), QStringLiteral("+47 (22) 33-44.55"),
        QStringLiteral("https://fjord.example/?a=1&b=2#top")};
    // An emoji takes two QChars, so cutting or converting the text one character at a time would
    // damage it.
    QTest::newRow("right to left and emoji")
        << QStringList{QStringLiteral("\u05d3\u05d2\u05d9 \u05d4\u05e4\u05d9\u05d5\u05e8\u05d3 \U0001F41F"),
               QStringLiteral("\u0623\u0648\u0644\u063a\u0627"),
               QStringLiteral("\u0634\u0631\u0643\u0629 \U0001F3A3 Ltd"),
               QStringLiteral("o.l-g_a@fjord-rtl.example"), QStringLiteral("22334455"),
               QStringLiteral("www.example.org")};
    // Decoding once too often would show here: "a%2Bb" would come back as "a+b", and "x&amp;y" as
    // "x&y".
    QTest::newRow("text that looks encoded") << QStringList{QStringLiteral("=?UTF-8?B?SGk=?= %41%0A"),
        QStringLiteral("a%2Bb"), QStringLiteral("x&amp;y <b>bold</b>"), QStringLiteral("a%b@percent.example"),
        QStringLiteral("22334455"), QStringLiteral("www.example.org")};
}

// What the company typed arrives whole: in the mail, as the user ID it signs in with, and in
// the group details read back after sign-in. The address again, in other letter case, is the
// same account.
void EndToEndTest::awkwardEntriesRegisterAsTyped()
{
    QFETCH(QStringList, entries);
    // Entry 4, the phone number, is left out; only the loop at the end compares it, in the form.
    const QString groupName = entries.at(0), owner = entries.at(1), company = entries.at(2),
                  email = entries.at(3), website = entries.at(5);
    registerWith(entries);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(active()), 15000);
    QTRY_COMPARE(find<QLabel>(QStringLiteral("message"))->text(), registered);

    const QList<Mail> sent = mails();
    auto mail = std::find_if(sent.cbegin(), sent.cend(), [&](const Mail &m) { return m.to == email; });
    QVERIFY2(mail != sent.cend(), qPrintable(email));
    QCOMPARE(mail->userId, email);
    // A single arg() call leaves the "%2" inside an owner such as "a%2Bb" alone, as inserted text
    // is not searched again.
    QVERIFY2(mail->body.contains(QStringLiteral("Hello %1,").arg(owner)), qPrintable(mail->body));
    QVERIFY2(mail->body.contains(u'"' + groupName + u'"'), qPrintable(mail->body));

    signIn(mail->userId, mail->password);
    QTRY_VERIFY_WITH_TIMEOUT(homeShown(), 15000);
    const VelquorModel *model = VelquorModel::getInstance();
    // The home screen can be up before the group details have arrived, so they need a wait of
    // their own.
    QTRY_VERIFY_WITH_TIMEOUT(!model->groupDetails().isAbsent(), 15000);
    QCOMPARE(model->groupDetails()[u"GROUP_NAME"].text(), groupName);
    QCOMPARE(model->groupDetails()[u"COMPANY"].text(), company);
    QCOMPARE(model->groupDetails()[u"WEBSITE"].text(), website);
    QCOMPARE(model->logedInUserInfo()->name(), owner);
    QCOMPARE(model->logedInUserInfo()->email(), email);
    QTRY_COMPARE_WITH_TIMEOUT(
        alertText().split(u'\n').contains(QStringLiteral("No data found !")), true, 15000);
    MobileAlert::alertPopUp()->closePopUp();

    VelquorUtility::logout();
    QStringList again = entries;
    // "o.l-g_a@fjord-rtl.example" becomes "O.L-G_A@FJORD-RTL.EXAMPLE". The refusal must quote it
    // as typed this time, not as first registered.
    again[3] = email.toUpper();
    registerWith(again);
    QTRY_VERIFY_WITH_TIMEOUT(!alertText().isEmpty(), 15000);
    QVERIFY2(alertText().contains(QStringLiteral("An account for %1 already exists.").arg(again[3])),
        qPrintable(alertText()));
    QVERIFY(qobject_cast<CompanySuperAccount *>(active()));
    for (qsizetype i = 0; i < registrationFields.size(); ++i)
        QCOMPARE(find<QLineEdit>(registrationFields.at(i))->text(), again.at(i));
}

void EndToEndTest::accountRecovery()
{
    // Registers its own account, so the test does not depend on another one having run.
    const QString email = QStringLiteral("rita@recovery.example");
    registerCompany(QStringLiteral("Recovery Rigging"), email);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(active()), 15000);
    QTRY_COMPARE(find<QLabel>(QStringLiteral("message"))->text(), registered);

    auto ask = [this](const QString &address) {
        m_app->navigator()->finishTransition();
        QTest::mouseClick(find(QStringLiteral("resetLoginCredentialsButton")), Qt::LeftButton);
        // The old message must be gone once the request form is opened; otherwise the waits below
        // could match the text of an earlier request.
        QCOMPARE(find<QLabel>(QStringLiteral("message"))->text(), QString());
        // Searched from the window, since find() looks only inside the active view.
        auto *email = m_app->window()->findChild<QLineEdit *>(QStringLiteral("emailID"));
        email->setFocus();
        QTest::keyClicks(email, address);
        QTest::mouseClick(
            m_app->window()->findChild<QPushButton *>(QStringLiteral("sendInfoBtn")), Qt::LeftButton);
    };

    ask(QStringLiteral("nobody@nowhere.example"));
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(QStringLiteral("message"))->text(),
        QStringLiteral("Account information could not be found for the given email ID."), 15000);

    // Counted after waiting for the delivery thread, so the registration mail is already included
    // and cannot pass for the recovery mail.
    const qsizetype before = mails().size();
    ask(email);
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(QStringLiteral("message"))->text(),
        QStringLiteral("Account information sent sucessfully !"), 15000);
    const QList<Mail> sent = mails();
    QCOMPARE(sent.size(), before + 1);
    // The newest mail comes last. The reference is valid as long as the list it points into, which
    // lives to the end of the test.
    const Mail &recovery = sent.last();
    QVERIFY(recovery.to.contains(email));

    // Proves that the mailed credentials work, not merely that a mail was sent.
    signIn(recovery.userId, recovery.password);
    QTRY_VERIFY_WITH_TIMEOUT(homeShown(), 15000);
    QCOMPARE(homeLabels(), adminActions);
}

void EndToEndTest::logoutFromAboveHomeReturnsToLoginInOneStep()
{
    const DemoSeed::SignIn account = DemoSeed::signIns().first();
    signIn(account.userName, account.password);
    QTRY_VERIFY_WITH_TIMEOUT(homeShown(), 15000);
    VelquorModel *model = VelquorModel::getInstance();
    // The lists must be filled first, or finding them empty after the logout would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(model->allGroupCompnies()->size() > 0 && model->allGroupEmployees()->size() > 0
            && model->allGroupUsersCollection()->size() > 0 && model->allCountriesList()->size() > 0,
        15000);

    // Two screens above the home screen, so a logout that went back one screen at a time would
    // change the active view more than once.
    m_app->navigator()->pushView<AboveHome>({}, VelquorUtility::getSlideViewTransition());
    m_app->navigator()->pushView<AboveHome>({}, VelquorUtility::getSlideViewTransition());
    // Created after both pushes, so it counts only the changes the logout makes.
    QSignalSpy shown(m_app->navigator(), &ViewNavigator::activeViewChanged);
    auto sessionsOnServer = [this] {
        QSqlQuery query = m_server->database()->run(QStringLiteral("SELECT COUNT(*) FROM sessions"));
        // -1 when the query yields no row, which neither check below accepts as a count.
        return query.next() ? query.value(0).toInt() : -1;
    };
    QVERIFY(sessionsOnServer() > 0);
    VelquorUtility::logout();
    // Compared without waiting: the client must be back on its login screen, with its lists
    // cleared, by the time logout() returns. Only the server's part is waited for.
    QCOMPARE(shown.count(), 1);
    QVERIFY(qobject_cast<Login *>(active()));
    QCOMPARE(m_app->navigator()->length(), 1);
    QVERIFY(!model->logedInUserInfo());
    QCOMPARE(model->allCountriesList()->size(), 0);
    QCOMPARE(model->allGroupCompnies()->size(), 0);
    QCOMPARE(model->allGroupEmployees()->size(), 0);
    QCOMPARE(model->allGroupUsersCollection()->size(), 0);
    QCOMPARE(model->allmyCallBacks()->size(), 0);
    QCOMPARE(model->reportCallBacks()->size(), 0);
    // The session ends on the server too, not only in the client.
    QTRY_COMPARE_WITH_TIMEOUT(sessionsOnServer(), 0, 15000);
}

void EndToEndTest::screenshotsForReview()
{
    // Without a build folder the pictures go to the temporary folder, which is removed at the end
    // of the run.
    const QString buildDir = qEnvironmentVariable("VELQUOR_BUILD_DIR");
    const QString folder
        = QDir(buildDir.isEmpty() ? m_dir.path() : buildDir).filePath(QStringLiteral("screenshots"));
    // The tour gets a plain pointer; the fixture keeps ownership of the application.
    ScreenshotTour tour(m_app.get(), folder);
    QList<ScreenshotTour::SignIn> signIns;
    for (const QString &role :
        {QStringLiteral("ADMIN"), QStringLiteral("MANAGER"), QStringLiteral("TEAM MEMBER")}) {
        // Takes the first demo account of the role. The break leaves only the inner loop, so the
        // next role is still looked up.
        for (const DemoSeed::SignIn &signIn : DemoSeed::signIns()) {
            if (signIn.role == role) {
                signIns.append({signIn.userName, signIn.password, signIn.role});
                break;
            }
        }
    }
    tour.setSignIns(signIns);
    tour.setRegistration(QStringLiteral("Northwind Traders"), QStringLiteral("nora@northwind.example"));
    QString error;
    QVERIFY2(tour.run(&error), qPrintable(error));
    for (const QString &file : tour.savedFiles())
        QVERIFY(QFileInfo(file).size() > 0);
    qInfo("screenshots in %s", qPrintable(folder));
}

// Creates the application object that widgets need before the tests run. The generated code is
// included after it because classes with Q_OBJECT are defined in this source file rather than in a
// header.
QTEST_MAIN(EndToEndTest)
#include "tst_e2e.moc"
