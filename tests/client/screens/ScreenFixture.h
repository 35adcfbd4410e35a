#pragma once

// What the screen tests share: a fresh application on its login screen, and a controller
// whose sign-in and account events are recorded instead of sent, so a test sees exactly
// what a screen dispatched.

#include "Login.h"
#include "Velquor.h"
#include "command/VelquorCommand.h"
#include "controller/VelquorController.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "toolkit/ViewNavigator.h"
#include "view/CompanySuperAccount.h"

#include <QList>
#include <QStandardPaths>
#include <QTest>

#include <memory>

class RecordingCommand : public VelquorCommand
{
public:
    static QList<VelquorEvent> &events()
    {
        static QList<VelquorEvent> list;
        return list;
    }
    void execute(const VelquorEvent &event) override { events().append(event); }
    void result(const ServiceReply &) override { }
    void fault(const ServiceFault &) override { }

    static void recordScreenEvents()
    {
        events().clear();
        for (const QString &type : {VelquorEvent::LOGIN_EVENT, VelquorEvent::SEND_ACCOUNT_INFO_EVENT,
                 VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT})
            VelquorController::getInstance()->addCommand<RecordingCommand>(type);
    }
};

// One application per test, back at program start.
class ScreenFixture
{
public:
    ScreenFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        VelquorModel::getInstance()->resetToInitialState();
        Login::message() = QString();
        Login::isBusyVisible() = false;
        CompanySuperAccount::isBusyVisible() = false;
        app = std::make_unique<Velquor>();
        RecordingCommand::recordScreenEvents();
        app->show();
        app->navigator()->finishTransition();
        app->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(app->window()))
            qWarning("the test window did not become active");
    }

    ViewNavigator *navigator() const { return app->navigator(); }
    View *active() const { return navigator()->activeView(); }

    template <class W = QWidget> W *find(const QString &name) const
    {
        return active() ? active()->findChild<W *>(name) : nullptr;
    }
    // Lets a slide finish at once, so the new screen takes input.
    void settle() const { navigator()->finishTransition(); }

    std::unique_ptr<Velquor> app;
};
