#include "Database.h"
#include "DemoSeed.h"
#include "EndToEndFixture.h"
#include "Login.h"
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
const QStringList adminActions
    = {u"My Callbacks"_qs, u"Assign Callbacks"_qs, u"Add New Callbacks"_qs, u"Reports"_qs,
        u"Employee Management"_qs, u"Company Management"_qs, u"Product Management"_qs, u"User Management"_qs};
const QStringList managerActions = {u"My Callbacks"_qs, u"Assign Callbacks"_qs, u"Add New Callbacks"_qs,
    u"Reports"_qs, u"Employee Management"_qs, u"Product Management"_qs};
const QStringList memberActions
    = {u"My Callbacks"_qs, u"Add New Callbacks"_qs, u"Reports"_qs, u"Employee Management"_qs};
const QString connectionFailure
    = u"Unable to connect to the server! Please check your internet connection"_qs;
const QString registered
    = u"Your Company's Super User account is created sucessfully!.Please check your email id "
      u"for login credentials.\nIf you doesn't find the email in your inbox, then please try "
      u"to have a look into your spam folder."_qs;

struct Mail
{
    QString to;
    QString userId;
    QString password;
};
} // namespace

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
    void accountRecovery();
    void logoutFromAboveHomeReturnsToLoginInOneStep();
    void screenshotsForReview();

private:
    void signIn(const QString &userName, const QString &password);
    bool homeShown() const;
    QStringList homeLabels() const;
    QList<Mail> mails() const;
    void registerCompany(const QString &groupName, const QString &email);
};

void EndToEndTest::initTestCase()
{
    QString error;
    QVERIFY2(startServer(&error), qPrintable(error));
    bool seeded = false;
    QVERIFY2(DemoSeed::seedIfEmpty(*m_server->database(), &seeded, &error), qPrintable(error));
    QVERIFY(seeded);
}

void EndToEndTest::init()
{
    QVERIFY(startApp());
}

void EndToEndTest::cleanup()
{
    stopApp();
}

void EndToEndTest::cleanupTestCase()
{
    m_server->stop();
}

void EndToEndTest::signIn(const QString &userName, const QString &password)
{
    enterSignIn(userName, password);
}

bool EndToEndTest::homeShown() const
{
    auto *list = find<QListView>(u"homeList"_qs);
    return qobject_cast<VelquorHome *>(active()) && list && list->model() && list->model()->rowCount() > 0;
}

QStringList EndToEndTest::homeLabels() const
{
    QStringList labels;
    QAbstractItemModel *model = find<QListView>(u"homeList"_qs)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        labels << model->index(row, 0).data(ObservableListModel::RecordRole).value<HomeAction>().label;
    return labels;
}

QList<Mail> EndToEndTest::mails() const
{
    QList<Mail> found;
    const QDir outbox(m_dir.filePath(u"outbox"_qs));
    const QFileInfoList files = outbox.entryInfoList({u"*.eml"_qs}, QDir::Files, QDir::Time | QDir::Reversed);
    static const QRegularExpression to(u"^To: *(.*)$"_qs, QRegularExpression::MultilineOption);
    static const QRegularExpression user(u"^User ID: *(\\S+)"_qs, QRegularExpression::MultilineOption);
    static const QRegularExpression password(
        u"^(?:Temporary password|Password): *(\\S+)"_qs, QRegularExpression::MultilineOption);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
        found.append({to.match(text).captured(1).trimmed(), user.match(text).captured(1),
            password.match(text).captured(1)});
    }
    return found;
}

void EndToEndTest::registerCompany(const QString &groupName, const QString &email)
{
    m_app->navigator()->finishTransition();
    QTest::mouseClick(find(u"createAccountButton"_qs), Qt::LeftButton);
    m_app->navigator()->finishTransition();
    QVERIFY(qobject_cast<CompanySuperAccount *>(active()));
    typeInto(u"groupName"_qs, groupName);
    typeInto(u"ownerName"_qs, u"Olga Owner"_qs);
    typeInto(u"companyName"_qs, groupName + u" Ltd"_qs);
    typeInto(u"primaryEMail"_qs, email);
    typeInto(u"contactNo"_qs, u"+47 22 33 44 55"_qs);
    typeInto(u"website"_qs, u"www.example.org"_qs);
    QTest::mouseClick(find(u"createAccountBtn"_qs), Qt::LeftButton);
}

void EndToEndTest::signInShowsTheActionsOfTheRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("admin") << u"ADMIN"_qs << adminActions;
    QTest::newRow("manager") << u"MANAGER"_qs << managerActions;
    QTest::newRow("team member") << u"TEAM MEMBER"_qs << memberActions;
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
    QVERIFY(!account.userName.isEmpty());

    signIn(u"  "_qs + account.userName + u" "_qs, account.password);
    QTRY_VERIFY_WITH_TIMEOUT(homeShown(), 15000);
    QCOMPARE(homeLabels(), actions);
    QCOMPARE(active()->title(), u"Administrator"_qs);
    QVERIFY(find<QLabel>(u"welcome"_qs)->text().startsWith(u"Welcome "_qs));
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
    signIn(account.userName, u"not the password"_qs);
    QVERIFY(find<BusyDisplay>(u"busyDisplay"_qs)->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(
        find<QLabel>(u"message"_qs)->text(), u"Invalid User ID and Password !"_qs, 15000);
    QVERIFY(!find<BusyDisplay>(u"busyDisplay"_qs)->isVisible());
    QVERIFY(qobject_cast<Login *>(active()));
    QCOMPARE(find<QLineEdit>(u"userName"_qs)->text(), account.userName);
    QCOMPARE(find<QLineEdit>(u"password"_qs)->text(), u"not the password"_qs);
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
}

void EndToEndTest::serverDownShowsTheConnectionAlert()
{
    ServerConfig config = m_server->config();
    config.databaseUrl = u"sqlite:"_qs + m_dir.filePath(u"stopped.sqlite"_qs);
    VelquorServer stopped(config);
    QVERIFY(stopped.start() != 0);
    const QUrl address = stopped.baseUrl();
    stopped.stop();
    QVERIFY(useServer(address));

    signIn(DemoSeed::signIns().first().userName, DemoSeed::signIns().first().password);
    // This text exactly: the other commands end theirs with a full stop or " !".
    QTRY_COMPARE_WITH_TIMEOUT(alertText().split(u'\n').contains(connectionFailure), true, 15000);
    QVERIFY(!Login::isBusyVisible());
    QVERIFY(!find<BusyDisplay>(u"busyDisplay"_qs)->isVisible());
    QVERIFY(qobject_cast<Login *>(active()));
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
    QVERIFY(useServer(m_server->baseUrl()));
}

void EndToEndTest::registrationMailsASignInThatWorks()
{
    const QString email = u"olga@fjord-fish.example"_qs;
    registerCompany(u"Fjord Fish"_qs, email);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(active()), 15000);
    QTRY_COMPARE(find<QLabel>(u"message"_qs)->text(), registered);
    QVERIFY(!CompanySuperAccount::isBusyVisible());

    const QList<Mail> sent = mails();
    auto mail = std::find_if(sent.cbegin(), sent.cend(), [&](const Mail &m) { return m.to.contains(email); });
    QVERIFY(mail != sent.cend());
    QVERIFY(!mail->userId.isEmpty() && !mail->password.isEmpty());

    signIn(mail->userId, mail->password);
    QTRY_VERIFY_WITH_TIMEOUT(homeShown(), 15000);
    QCOMPARE(homeLabels(), adminActions);
    // A new group has no callbacks to hand on yet, and sign-in's load of them says so.
    QTRY_COMPARE_WITH_TIMEOUT(alertText().split(u'\n').contains(u"No data found !"_qs), true, 15000);
    MobileAlert::alertPopUp()->closePopUp();

    // The same address again: the server refuses, the form keeps every entry.
    VelquorUtility::logout();
    registerCompany(u"Fjord Fish Two"_qs, email);
    // The server's own words, exactly: a failure's connection alert is not this refusal.
    const QString refusal = u"An account for %1 already exists. Please use another primary e-mail address, "
                            u"or recover the account's password."_qs.arg(email);
    QTRY_VERIFY_WITH_TIMEOUT(!alertText().isEmpty(), 15000);
    QVERIFY2(alertText().split(u'\n').contains(refusal), qPrintable(alertText()));
    QVERIFY(qobject_cast<CompanySuperAccount *>(active()));
    const QStringList kept = {u"Fjord Fish Two"_qs, u"Olga Owner"_qs, u"Fjord Fish Two Ltd"_qs, email,
        u"+47 22 33 44 55"_qs, u"www.example.org"_qs};
    const QStringList fields = {u"groupName"_qs, u"ownerName"_qs, u"companyName"_qs, u"primaryEMail"_qs,
        u"contactNo"_qs, u"website"_qs};
    for (qsizetype i = 0; i < fields.size(); ++i)
        QCOMPARE(find<QLineEdit>(fields.at(i))->text(), kept.at(i));
    QVERIFY(!CompanySuperAccount::isBusyVisible());
}

void EndToEndTest::accountRecovery()
{
    const QString email = u"rita@recovery.example"_qs;
    registerCompany(u"Recovery Rigging"_qs, email);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(active()), 15000);
    QTRY_COMPARE(find<QLabel>(u"message"_qs)->text(), registered);

    auto ask = [this](const QString &address) {
        m_app->navigator()->finishTransition();
        QTest::mouseClick(find(u"resetLoginCredentialsButton"_qs), Qt::LeftButton);
        QCOMPARE(find<QLabel>(u"message"_qs)->text(), QString());
        auto *email = m_app->window()->findChild<QLineEdit *>(u"emailID"_qs);
        email->setFocus();
        QTest::keyClicks(email, address);
        QTest::mouseClick(m_app->window()->findChild<QPushButton *>(u"sendInfoBtn"_qs), Qt::LeftButton);
    };

    ask(u"nobody@nowhere.example"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(u"message"_qs)->text(),
        u"Account information could not be found for the given email ID."_qs, 15000);

    const qsizetype before = mails().size();
    ask(email);
    QTRY_COMPARE_WITH_TIMEOUT(
        find<QLabel>(u"message"_qs)->text(), u"Account information sent sucessfully !"_qs, 15000);
    const QList<Mail> sent = mails();
    QCOMPARE(sent.size(), before + 1);
    const Mail &recovery = sent.last();
    QVERIFY(recovery.to.contains(email));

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
    QTRY_VERIFY_WITH_TIMEOUT(model->allGroupCompnies()->size() > 0 && model->allGroupEmployees()->size() > 0
            && model->allGroupUsersCollection()->size() > 0 && model->allCountriesList()->size() > 0,
        15000);

    m_app->navigator()->pushView<AboveHome>({}, VelquorUtility::getSlideViewTransition());
    m_app->navigator()->pushView<AboveHome>({}, VelquorUtility::getSlideViewTransition());
    QSignalSpy shown(m_app->navigator(), &ViewNavigator::activeViewChanged);
    auto sessionsOnServer = [this] {
        QSqlQuery query = m_server->database()->run(u"SELECT COUNT(*) FROM sessions"_qs);
        return query.next() ? query.value(0).toInt() : -1;
    };
    QVERIFY(sessionsOnServer() > 0);
    VelquorUtility::logout();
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
    const QString buildDir = qEnvironmentVariable("VELQUOR_BUILD_DIR");
    const QString folder = QDir(buildDir.isEmpty() ? m_dir.path() : buildDir).filePath(u"screenshots"_qs);
    ScreenshotTour tour(m_app.get(), folder);
    QList<ScreenshotTour::SignIn> signIns;
    for (const QString &role : {u"ADMIN"_qs, u"MANAGER"_qs, u"TEAM MEMBER"_qs}) {
        for (const DemoSeed::SignIn &signIn : DemoSeed::signIns()) {
            if (signIn.role == role) {
                signIns.append({signIn.userName, signIn.password, signIn.role});
                break;
            }
        }
    }
    tour.setSignIns(signIns);
    tour.setRegistration(u"Northwind Traders"_qs, u"nora@northwind.example"_qs);
    QString error;
    QVERIFY2(tour.run(&error), qPrintable(error));
    for (const QString &file : tour.savedFiles())
        QVERIFY(QFileInfo(file).size() > 0);
    qInfo("screenshots in %s", qPrintable(folder));
}

QTEST_MAIN(EndToEndTest)
#include "tst_e2e.moc"
