// A sign-in the server ends while the client is open, over the real server: the session idle
// past the server's limit, the user deactivated, the server restarted on a fresh database. The
// network is fine each time; the user is told the sign-in has ended, once, and signs in again
// from the login screen with the user ID still in its field.
#include "Database.h"
#include "DemoSeed.h"
#include "EndToEndFixture.h"
#include "command/VelquorCommand.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/core/Clock.h"
#include "util/PlaceholderLineEdit.h"
#include "view/VelquorHome.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/CallBackView.h"

#include <QtTest>

namespace {
enum class Ending { Idle, Deactivated, FreshDatabase };

const qint64 idleLimitSeconds = 120;

QString passwordOf(const QString &userName)
{
    for (const DemoSeed::SignIn &demo : DemoSeed::signIns())
        if (demo.userName == userName)
            return demo.password;
    return {};
}
} // namespace
Q_DECLARE_METATYPE(Ending)

class SessionEndToEndTest : public EndToEndFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { QVERIFY(startApp()); }
    void cleanup();
    void cleanupTestCase() { m_server->stop(); }

    void theServerEndsTheSignIn_data();
    void theServerEndsTheSignIn();

private:
    void signIn(const QString &userName);
};

void SessionEndToEndTest::initTestCase()
{
    m_limits.sessionIdleSeconds = idleLimitSeconds;
    QString error;
    QVERIFY2(startDemoServer(&error), qPrintable(error));
}

void SessionEndToEndTest::cleanup()
{
    stopApp();
    Clock::reset();
}

void SessionEndToEndTest::signIn(const QString &userName)
{
    enterSignIn(userName, passwordOf(userName));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
    QCOMPARE(alertText(), QString());
    settle();
}

void SessionEndToEndTest::theServerEndsTheSignIn_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<bool>("signsInAgain");
    QTest::newRow("idle past the server's limit") << Ending::Idle << QStringLiteral("maria") << true;
    QTest::newRow("user deactivated") << Ending::Deactivated << QStringLiteral("lena") << false;
    // Last: the server it leaves has a database of its own.
    QTest::newRow("server restarted on a fresh database")
        << Ending::FreshDatabase << QStringLiteral("omar") << true;
}

void SessionEndToEndTest::theServerEndsTheSignIn()
{
    QFETCH(Ending, ending);
    QFETCH(QString, userName);
    QFETCH(bool, signsInAgain);
    signIn(userName);
    VelquorModel *model = VelquorModel::getInstance();
    QVERIFY(model->allGroupCompnies()->size() > 0);

    switch (ending) {
    case Ending::Idle:
        Clock::setFixed(QDateTime::currentDateTime().addSecs(idleLimitSeconds + 60));
        break;
    case Ending::Deactivated:
        m_server->database()->run(
            QStringLiteral("UPDATE users SET is_active = 0 WHERE user_name = ?"), {userName});
        break;
    case Ending::FreshDatabase: {
        m_port = m_server->baseUrl().port();
        m_server->stop();
        m_server.reset();
        m_databaseName = QStringLiteral("fresh.sqlite");
        QString error;
        QVERIFY2(startDemoServer(&error), qPrintable(error));
        break;
    }
    }

    // The user carries on: the list asks for their callbacks while the callbacks to assign
    // reload beside it, each refused.
    tapHomeAction(QStringLiteral("My Callbacks"));
    VelquorEvent(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT).dispatch();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(active()), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
    QCoreApplication::processEvents();

    QCOMPARE(m_app->navigator()->length(), 1);
    QCOMPARE(find<QLabel>(QStringLiteral("message"))->text(), VelquorCommand::SIGN_IN_ENDED);
    QCOMPARE(alertText(), QString());
    QVERIFY(!model->logedInUserInfo());
    QCOMPARE(model->allGroupCompnies()->size(), 0);
    QCOMPARE(model->allmyCallBacks()->size(), 0);
    QVERIFY(!CallBackView::isBusyVisible());
    QCOMPARE(find<PlaceholderLineEdit>(QStringLiteral("userName"))->entry(), userName);

    // Only the password to type.
    typeInto(QStringLiteral("password"), passwordOf(userName));
    QTest::mouseClick(find(QStringLiteral("login")), Qt::LeftButton);
    if (signsInAgain) {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
        QCOMPARE(model->logedInUserInfo()->userName(), userName);
        QCOMPARE(alertText(), QString());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(QStringLiteral("message"))->text(),
            QStringLiteral("Invalid User ID and Password !"), 15000);
        QVERIFY(qobject_cast<Login *>(active()));
    }
}

QTEST_MAIN(SessionEndToEndTest)
#include "tst_e2e_session.moc"
