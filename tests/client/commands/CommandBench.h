#pragma once

#include "Login.h"
#include "VelquorUtility.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "services/ClientSettings.h"
#include "services/HTTPService.h"
#include "services/PendingCall.h"
#include "services/VelquorServiceLocator.h"
#include "support/ScriptedHttpPeer.h"
#include "toolkit/ViewNavigator.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "view/CompanySuperAccount.h"
#include "view/Screens.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Notes each request as it leaves: a call is created as a child of its service, in the
// order the commands send, whatever order the requests then reach the server in.
class SentRequests : public QObject
{
public:
    QStringList services;

    void watch()
    {
        for (const QString &name : VelquorServiceLocator::serviceNames())
            VelquorServiceLocator::getInstance()->getHTTPService(name)->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            services << static_cast<HTTPService *>(watched)->name();
        return false;
    }
};

// What the command tests share: a scripted server on loopback, a view stack that starts
// at the login screen, a fresh model and the ways a request can fail.
class CommandBench
{
public:
    enum class Failure { ServerDown, Http500, GarbageBody, Timeout };

    QTemporaryDir dir;
    std::unique_ptr<ScriptedHttpPeer> peer;
    std::unique_ptr<ViewNavigator> navigator;
    SentRequests sent;

    // initTestCase
    void setUp()
    {
        QStandardPaths::setTestModeEnabled(true);
        ClientSettings::setPath(dir.filePath(QStringLiteral("velquor.ini")));
        sent.watch();
        Screens::registerAll(); // as the application shell does: commands open screens by name
    }

    // init: every test starts signed out on the login screen with nothing pending.
    void reset()
    {
        peer = std::make_unique<ScriptedHttpPeer>();
        QVERIFY(peer->listen());
        QSettings settings(ClientSettings::path(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("server/baseUrl"), peer->baseUrl());
        settings.setValue(QStringLiteral("server/timeoutMs"), 300); // the timeout cases wait this long
        settings.sync();
        VelquorServiceLocator::getInstance()->reload();
        VelquorServiceLocator::getInstance()->clearSession();
        sent.services.clear();

        VelquorModel *model = VelquorModel::getInstance();
        model->resetToInitialState();
        navigator = std::make_unique<ViewNavigator>();
        navigator->pushView<Login>();
        model->setCurrentView(navigator.get());
        Login::message() = QString();
        Login::isBusyVisible() = false;
        CompanySuperAccount::isBusyVisible() = false;
        VelquorUtility::stopCallBackTimer();
        closeAlert();
    }

    // cleanup: lets every call still under way finish, so none completes in the next test.
    void tearDown()
    {
        peer->dropHeld();
        QTRY_COMPARE(pendingCalls(), 0);
        VelquorUtility::stopCallBackTimer();
        VelquorModel::getInstance()->setCurrentView(nullptr);
        navigator.reset();
        peer.reset();
    }

    static int pendingCalls()
    {
        int open = 0;
        for (const PendingCall *call : VelquorServiceLocator::getInstance()->findChildren<PendingCall *>()) {
            if (!call->isFinished())
                ++open;
        }
        return open;
    }

    // Makes the next request to `service` fail in the given way.
    void fail(const QString &service, Failure failure)
    {
        switch (failure) {
        case Failure::ServerDown:
            peer->close();
            break;
        case Failure::Http500:
            peer->enqueue(service, ScriptedHttpPeer::Reply::text(QStringLiteral("internal error"), 500));
            break;
        case Failure::GarbageBody:
            peer->enqueue(service, ScriptedHttpPeer::Reply::xml("<login><ID>1</I"));
            break;
        case Failure::Timeout:
            peer->enqueue(service, ScriptedHttpPeer::Reply::hold());
            break;
        }
    }

    static void addFailureRows()
    {
        QTest::addColumn<Failure>("failure");
        QTest::newRow("server down") << Failure::ServerDown;
        QTest::newRow("HTTP 500") << Failure::Http500;
        QTest::newRow("garbage body") << Failure::GarbageBody;
        QTest::newRow("timeout") << Failure::Timeout;
    }

    // The message of the open alert; none while no alert is open.
    static QString alertText()
    {
        AlertPopUp *alert = MobileAlert::alertPopUp();
        return alert->isOpen() ? alert->alertMessage() : QString();
    }
    static void closeAlert()
    {
        if (MobileAlert::alertPopUp()->isOpen())
            MobileAlert::alertPopUp()->closePopUp();
    }

    static std::shared_ptr<UserVO> signedIn(int userID = 8, int groupID = 2)
    {
        auto user = std::make_shared<UserVO>();
        user->setUserID(userID);
        user->setGroupID(groupID);
        user->setRole(QStringLiteral("ADMIN"));
        VelquorModel::getInstance()->setLogedInUserInfo(user);
        VelquorModel::getInstance()->setLoadCallBackID(userID);
        return user;
    }
};

Q_DECLARE_METATYPE(CommandBench::Failure)

// Waits until every request sent so far has been answered and its command has run.
#define SETTLE() QTRY_COMPARE(CommandBench::pendingCalls(), 0)
