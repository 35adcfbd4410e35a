/*
 * Drives a controller with a probe command and a scripted HTTP peer in place of the server, to
 * check how commands are created, run and let go. A dispatched event makes the factory build a
 * probe, which logs its steps and sends one request; the peer's answer then comes back to it as a
 * result or a fault. The log and the weak pointers to the probes are static, so the tests can
 * follow commands they never hold themselves. The settings must name the peer before the locator
 * is reloaded, and init() clears the static state before each test.
 */
#include "command/VelquorCommand.h"
#include "controller/VelquorController.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "services/ClientSettings.h"
#include "services/VelquorServiceLocator.h"
#include "support/ScriptedHttpPeer.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {
// Sends one request and notes what happens to it.
struct Probe : VelquorCommand
{
    enum class Throw { Never, InExecute, InResult };
    static inline QStringList log;
    // Weak pointers, because a strong one here would keep the commands alive and hide whether they
    // are released.
    static inline QList<std::weak_ptr<Probe>> made;
    static inline Throw throwing = Throw::Never;

    void execute(const VelquorEvent &event) override
    {
        // Logged before the throw, so a failing execute still leaves its entry.
        log << QStringLiteral("execute ") + QString::number(event.groupID);
        if (throwing == Throw::InExecute)
            throw std::runtime_error("execute failed");
        // The command passes itself on as the receiver of the reply, which keeps it alive after
        // dispatch has returned.
        VelquorDeligate(self()).loadGroupMasterData(event.groupID);
    }
    void result(const ServiceReply &reply) override
    {
        log << QStringLiteral("result ") + reply.result.text();
        if (throwing == Throw::InResult)
            throw std::runtime_error("result failed");
    }
    void fault(const ServiceFault &) override { log << QStringLiteral("fault"); }
};

VelquorController::Factory probeFactory()
{
    return [] {
        auto probe = std::make_shared<Probe>();
        Probe::made << probe;
        return probe;
    };
}

bool allReleased()
{
    // An empty list also counts as released, so the answer means something only after a dispatch.
    for (const auto &w : Probe::made) {
        if (!w.expired())
            return false;
    }
    return true;
}
} // namespace

class TestController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void registrationsFollowTheTypeTable();
    void dispatchRunsAFreshCommandAtOnce();
    void commandIsReleasedAfterItsOutcome_data();
    void commandIsReleasedAfterItsOutcome();
    void failuresDoNotEscape();

private:
    QTemporaryDir m_dir;
    ScriptedHttpPeer m_peer;
    VelquorController m_controller;
};

void TestController::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_peer.listen());
    ClientSettings::setPath(m_dir.filePath(QStringLiteral("velquor.ini")));
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the address is on disk before reload() runs.
    QSettings(ClientSettings::path(), QSettings::IniFormat)
        .setValue(QStringLiteral("server/baseUrl"), m_peer.baseUrl());
    VelquorServiceLocator::getInstance()->reload();
    // PROBE goes into the test's own controller. In the shared instance it would fail the table
    // check below, where an unknown type has index -1.
    m_controller.addCommand(QStringLiteral("PROBE"), probeFactory());
}

void TestController::init()
{
    Probe::log.clear();
    Probe::made.clear();
    Probe::throwing = Probe::Throw::Never;
    m_peer.clearRequests();
    m_peer.clearScript();
}

void TestController::registrationsFollowTheTypeTable()
{
    const QStringList types = VelquorEvent::types();
    QCOMPARE(types.size(), 24);
    // A set drops duplicates, so an equal size means that no type is listed twice.
    QCOMPARE(QSet<QString>(types.begin(), types.end()).size(), 24);

    // Registered in table order; the callback and report types only once their commands exist.
    const QStringList registered = VelquorController::getInstance()->registeredTypes();
    // Each index must be greater than the last. Starting at -1 accepts index 0, yet rejects an
    // unknown type, a repeated one and one out of order.
    qsizetype at = -1;
    for (const QString &type : registered) {
        const qsizetype next = types.indexOf(type);
        QVERIFY2(next > at, qPrintable(type));
        at = next;
    }
    // The first 17 types must be registered without a gap; later ones may be absent.
    QCOMPARE(types.mid(0, 17), registered.mid(0, 17));
}

void TestController::dispatchRunsAFreshCommandAtOnce()
{
    m_peer.setFallback(ScriptedHttpPeer::Reply::text(QStringLiteral("ok")));
    VelquorEvent first(QStringLiteral("PROBE"));
    first.groupID = 1;
    VelquorEvent second(QStringLiteral("PROBE"));
    second.groupID = 2;
    m_controller.dispatch(first);
    QCOMPARE(Probe::log, QStringList{QStringLiteral("execute 1")}); // before dispatch returned
    m_controller.dispatch(second);
    QCOMPARE(Probe::made.size(), 2);
    QVERIFY(Probe::made[0].lock() != Probe::made[1].lock());

    // An unknown type must neither build a command nor send anything, hence still two probes here
    // and two requests at the end.
    m_controller.dispatch(VelquorEvent(QStringLiteral("NOT_REGISTERED")));
    QCOMPARE(Probe::made.size(), 2);
    QTRY_VERIFY(allReleased());
    QCOMPARE(m_peer.requests().size(), 2);
}

void TestController::commandIsReleasedAfterItsOutcome_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("result") << ScriptedHttpPeer::Reply::text(QStringLiteral("fine"))
                            << QStringLiteral("result fine");
    QTest::newRow("fault") << ScriptedHttpPeer::Reply::text(QStringLiteral("no"), 500)
                           << QStringLiteral("fault");
}

void TestController::commandIsReleasedAfterItsOutcome()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(QString, outcome);
    // Holding the reply keeps the call pending for as long as the test needs to look at the
    // command.
    m_peer.enqueue(QStringLiteral("GroupMasterService"), ScriptedHttpPeer::Reply::hold());
    m_controller.dispatch(VelquorEvent(QStringLiteral("PROBE")));
    QTRY_COMPARE(m_peer.heldRequests().size(), 1);
    QVERIFY(!allReleased()); // the pending call holds it
    m_peer.answerHeld(m_peer.heldRequests()[0], reply);
    // Two entries are "execute 0" and then the outcome.
    QTRY_COMPARE(Probe::log.size(), 2);
    QCOMPARE(Probe::log[1], outcome);
    // There is no waiting here: once the outcome has been logged and control is back, the command
    // must already be gone.
    QVERIFY(allReleased());
}

void TestController::failuresDoNotEscape()
{
    m_peer.setFallback(ScriptedHttpPeer::Reply::text(QStringLiteral("fine")));
    Probe::throwing = Probe::Throw::InExecute;
    m_controller.dispatch(VelquorEvent(QStringLiteral("PROBE")));
    // The throw comes before the request is sent, so no reply is pending and the release can be
    // checked at once.
    QVERIFY(allReleased());

    // This exception is raised while the reply is handled, in the event loop and not inside
    // dispatch().
    Probe::throwing = Probe::Throw::InResult;
    m_controller.dispatch(VelquorEvent(QStringLiteral("PROBE")));
    QTRY_COMPARE(Probe::log.last(), QStringLiteral("result fine"));
    QTRY_VERIFY(allReleased());
}

QTEST_GUILESS_MAIN(TestController)
#include "tst_controller.moc"
