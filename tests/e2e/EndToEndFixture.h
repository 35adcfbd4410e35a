#pragma once

// What the end-to-end tests share: the server library listening on loopback (port 0) with a
// temporary SQLite file, a client configured for it, and a fresh application per test.

#include "DemoSeed.h"
#include "Login.h"
#include "ServerConfig.h"
#include "Velquor.h"
#include "VelquorServer.h"
#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "model/HomeAction.h"
#include "model/ObservableListModel.h"
#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "support/ComboPicking.h"
#include "toolkit/PopUp.h"
#include "toolkit/ViewNavigator.h"
#include "util/VelquorConfirmationCallout.h"
#include "view/CompanySuperAccount.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPlainTextEdit>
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
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        ServerConfig config;
        config.databaseUrl = QStringLiteral("sqlite:") + m_dir.filePath(m_databaseName);
        config.outboxDir = m_dir.filePath(QStringLiteral("outbox"));
        config.address = QHostAddress::LocalHost;
        config.port = m_port;
        config.limits = m_limits;
        m_server = std::make_unique<VelquorServer>(config);
        if (m_server->start(error) == 0)
            return false;
        return useServer(m_server->baseUrl());
    }

    // startServer with the demo group in its empty database; *seeded tells whether it was seeded
    // now (nullptr: not asked).
    bool startDemoServer(QString *error, bool *seeded = nullptr)
    {
        bool now = false;
        if (!startServer(error) || !DemoSeed::seedIfEmpty(*m_server->database(), &now, error))
            return false;
        if (seeded)
            *seeded = now;
        return true;
    }

    // Points the client's services at a server.
    bool useServer(const QUrl &baseUrl)
    {
        const QString ini = m_dir.filePath(QStringLiteral("client-%1.ini").arg(baseUrl.port()));
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(QStringLiteral("server/baseUrl"), baseUrl.toString());
            settings.setValue(QStringLiteral("server/timeoutMs"), 10000);
        }
        if (!Velquor::applyArguments({QStringLiteral("velquor"), QStringLiteral("--config"), ini}))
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
        closePopUps();
        VelquorUtility::logout();
        m_app.reset();
    }

    // The client's requests still waiting for their answer.
    static int requestsUnderWay()
    {
        int open = 0;
        for (const QNetworkReply *reply :
            VelquorServiceLocator::getInstance()->networkAccessManager()->findChildren<QNetworkReply *>())
            open += reply->isFinished() ? 0 : 1;
        return open;
    }

    View *active() const { return m_app->navigator()->activeView(); }
    template <class W = QWidget> W *find(const QString &name) const
    {
        return active() ? active()->findChild<W *>(name) : nullptr;
    }

    // A screen takes no input while it slides in.
    void settle() const { m_app->navigator()->finishTransition(); }

    // Types into a line or text field of the active screen, in place of what it holds.
    void typeInto(const QString &field, const QString &text)
    {
        settle();
        QWidget *widget = find(field);
        QVERIFY2(widget, qPrintable(field));
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        } else if (auto *area = qobject_cast<QPlainTextEdit *>(widget)) {
            area->selectAll();
            QTest::keyClicks(area, text);
        }
    }

    // Types a sign-in on the login screen and taps the login button; the reply is the test's.
    void enterSignIn(const QString &userName, const QString &password)
    {
        typeInto(QStringLiteral("userName"), userName);
        typeInto(QStringLiteral("password"), password);
        QWidget *login = find(QStringLiteral("login"));
        QVERIFY(login && login->isVisible());
        QTest::mouseClick(login, Qt::LeftButton);
    }

    // Taps the home screen's entry with this label and lets its screen slide in.
    void tapHomeAction(const QString &label)
    {
        settle();
        auto *home = find<QListView>(QStringLiteral("homeList"));
        QVERIFY(home);
        for (int row = 0; row < home->model()->rowCount(); ++row) {
            const QModelIndex index = home->model()->index(row, 0);
            if (index.data(ObservableListModel::RecordRole).value<HomeAction>().label == label) {
                home->scrollTo(index);
                QTest::mouseClick(home->viewport(), Qt::LeftButton, {}, home->visualRect(index).center());
                settle();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no home entry ") + label));
    }

    // Taps the pick list open and taps the item with this label.
    void pick(const QString &combo, const QString &label)
    {
        settle();
        auto *box = find<MobileComboBox>(combo);
        QVERIFY2(ComboPicking::pick(box, label), qPrintable(combo + QStringLiteral(": ") + label));
        QCOMPARE(box->itemLabel(box->selectedItem()), label);
    }

    // The texts of the open alert, one a line; empty when none is open. A delete's question
    // is no alert.
    QString alertText() const
    {
        for (PopUp *popUp : m_app->window()->findChildren<PopUp *>()) {
            if (!popUp->isOpen() || qobject_cast<VelquorConfirmationCallout *>(popUp))
                continue;
            QStringList texts;
            for (QLabel *label : popUp->findChildren<QLabel *>())
                texts << label->text();
            return texts.join(u'\n');
        }
        return {};
    }

    void closePopUps()
    {
        for (PopUp *popUp : m_app->window()->findChildren<PopUp *>())
            popUp->closePopUp();
    }

    QTemporaryDir m_dir;
    // What startServer uses: the database file in m_dir, the port (0: any free one), the limits.
    QString m_databaseName = QStringLiteral("velquor.sqlite");
    quint16 m_port = 0;
    VelquorService::Limits m_limits;
    std::unique_ptr<VelquorServer> m_server;
    std::unique_ptr<Velquor> m_app;
};
