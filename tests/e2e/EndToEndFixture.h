#pragma once

// What the end-to-end tests share: the server library listening on loopback (port 0) with a
// temporary SQLite file, a client configured for it, and a fresh application per test.

#include "Login.h"
#include "ServerConfig.h"
#include "Velquor.h"
#include "VelquorServer.h"
#include "VelquorUtility.h"
#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/PopUp.h"
#include "toolkit/ViewNavigator.h"
#include "view/CompanySuperAccount.h"

#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class EndToEndFixture : public QObject
{
protected:
    // initTestCase: false, with the reason in *error, when the server cannot start.
    bool startServer(QString *error)
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!m_dir.isValid()) {
            *error = u"no temporary folder"_qs;
            return false;
        }
        ServerConfig config;
        config.databaseUrl = u"sqlite:"_qs + m_dir.filePath(u"velquor.sqlite"_qs);
        config.outboxDir = m_dir.filePath(u"outbox"_qs);
        config.address = QHostAddress::LocalHost;
        config.port = 0;
        m_server = std::make_unique<VelquorServer>(config);
        if (m_server->start(error) == 0)
            return false;
        return useServer(m_server->baseUrl());
    }

    // Points the client's services at a server.
    bool useServer(const QUrl &baseUrl)
    {
        const QString ini = m_dir.filePath(u"client-%1.ini"_qs.arg(baseUrl.port()));
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(u"server/baseUrl"_qs, baseUrl.toString());
            settings.setValue(u"server/timeoutMs"_qs, 10000);
        }
        if (!Velquor::applyArguments({u"velquor"_qs, u"--config"_qs, ini}))
            return false;
        VelquorServiceLocator::getInstance()->reload();
        return true;
    }

    // init: the application as it starts, signed out, on its login screen.
    bool startApp()
    {
        VelquorModel::getInstance()->resetToInitialState();
        Login::message() = QString();
        Login::isBusyVisible() = false;
        CompanySuperAccount::isBusyVisible() = false;
        VelquorServiceLocator::getInstance()->clearSession();
        m_app = std::make_unique<Velquor>();
        m_app->show();
        m_app->window()->activateWindow();
        return QTest::qWaitForWindowActive(m_app->window());
    }

    // cleanup
    void stopApp()
    {
        // Close an alert a test left open, so the next test can see its own.
        for (PopUp *popUp : m_app->window()->findChildren<PopUp *>())
            popUp->closePopUp();
        VelquorUtility::logout();
        m_app.reset();
    }

    View *active() const { return m_app->navigator()->activeView(); }
    template <class W = QWidget> W *find(const QString &name) const
    {
        return active() ? active()->findChild<W *>(name) : nullptr;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<VelquorServer> m_server;
    std::unique_ptr<Velquor> m_app;
};
