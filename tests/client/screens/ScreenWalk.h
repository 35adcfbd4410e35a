/*
 * Fills the shared VelquorModel with sample records, then brings up one screen or pop-up by name
 * and tells the caller whether it opened. A test takes a name from stops() and hands it to open(),
 * which pushes a view, clicks a button, opens a pop-up or goes on to openManagementList(). Pushed
 * views are settled and the event loop is run before control returns, so the caller finds the
 * screen in place. The model and the recorded events are static, so they outlive a single
 * ScreenWalk.
 */
#pragma once

// Every screen and pop-up a user meets, opened offscreen as the user reaches it, over the
// callback screens' records plus a second user, callbacks due and overdue, one to assign and
// a report.

#include "client/callbacks/CallBackScreenFixture.h"

#include "Constants.h"
#include "ResetAccountInfo.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "view/ManagementCallout.h"
#include "view/ManagementFilterModel.h"
#include "view/ManagementList.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"
#include "view/callbacks/EmployeeCallBackHistory.h"
#include "view/company/CompanyManagement.h"
#include "view/employee/EmployeeManagement.h"
#include "view/product/ProductManagement.h"
#include "view/reporting/ReportVo.h"
#include "view/reporting/Reporting.h"
#include "view/user/UserManagement.h"

#include <QListView>

class ScreenWalk : public CallBackScreenFixture
{
public:
    // These names are the keys open() compares with. A new name needs its own branch there,
    // because an unmatched one goes to openManagementList(), whose last branch shows the users.
    static QStringList stops()
    {
        return {u"login"_qs, u"account information"_qs, u"registration"_qs, u"home"_qs, u"my callbacks"_qs,
            u"call feedback"_qs, u"add callback"_qs, u"assign callbacks"_qs, u"reports"_qs, u"contacts"_qs,
            u"contacts actions"_qs, u"companies"_qs, u"companies actions"_qs, u"users"_qs,
            u"users actions"_qs, u"products"_qs, u"products actions"_qs, u"contact history"_qs, u"alert"_qs};
    }

    ScreenWalk()
    {
        // Goes beyond the three types recordScreenEvents() registers, and does not clear the
        // events recorded so far.
        for (const QString &type : VelquorEvent::types())
            VelquorController::getInstance()->addCommand<RecordingCommand>(type);
        VelquorModel *model = VelquorModel::getInstance();
        model->allGroupUsersCollection()->appendRecords({user, records::user(9, u"Tom Berg"_qs, 8)});
        // open() hands entry 0 of this collection to "my callbacks" and "call feedback", so it
        // must hold a record before either stop.
        model->allmyCallBacks()->append(due(1, 60));
        model->allmyCallBacks()->append(due(2, -90));
        auto *toAssign = new CallBackVoList;
        toAssign->append(due(3, 600));
        model->setAllCallbacksToAssign(toAssign);
        QList<std::shared_ptr<ReportVo>> rows;
        rows << std::make_shared<ReportVo>(ReportVo{u"No Answer"_qs, {}, 3})
             << std::make_shared<ReportVo>(ReportVo{u"Sent E-Mail"_qs, {}, 1});
        // Cleared first, so the report holds exactly these two rows, with counts 3 and 1, whatever
        // the shared model held before.
        model->reportCallBacks()->clear();
        model->reportCallBacks()->appendRecords(rows);
    }
    ~ScreenWalk()
    {
        // A derived destructor runs before the base members go, so the alert is closed while the
        // application still exists.
        if (AlertPopUp *alert = MobileAlert::alertPopUp())
            alert->closePopUp();
    }

    // Opens a stop of the walk; false when it did not open.
    bool open(const QString &what)
    {
        VelquorModel *model = VelquorModel::getInstance();
        // Stays true for the pushed screens, which are not checked here; the pop-ups and
        // management lists set it from what they find.
        bool opened = true;
        if (what == u"login" || what == u"account information") {
            navigator()->popToFirstView();
            settle();
            if (what == u"account information") {
                QTest::mouseClick(find(u"resetLoginCredentialsButton"_qs), Qt::LeftButton);
                opened = app->window()->findChild<ResetAccountInfo *>() != nullptr;
            }
        } else if (what == u"registration") {
            push<CompanySuperAccount>();
        } else if (what == u"home") {
            // as the fixture leaves it
        } else if (what == u"my callbacks") {
            push<CallBackView>();
            qobject_cast<CallBackView *>(active())->handleCallBackChange(model->allmyCallBacks()->at(0));
        } else if (what == u"call feedback") {
            push<CallBackFeedback>(QVariant::fromValue(model->allmyCallBacks()->at(0)));
        } else if (what == u"add callback") {
            push<AddCallBack>(Constants::NEW_CALL_BACK);
        } else if (what == u"assign callbacks") {
            push<AssignCallBack>();
        } else if (what == u"reports") {
            push<Reporting>();
        } else if (what == u"contact history") {
            opened = EmployeeCallBackHistory::openOver(app->window()) != nullptr;
        } else if (what == u"alert") {
            MobileAlert::openAlertBox(u"No data found !"_qs);
            opened = MobileAlert::alertPopUp()->isOpen();
        } else {
            // "contacts actions" gives the kind "contacts" and true; plain "contacts" gives the
            // same kind and false.
            opened = openManagementList(what.section(u' ', 0, 0), what.endsWith(u" actions"));
        }
        QCoreApplication::processEvents();
        return opened;
    }

private:
    template <class Screen> void push(const QVariant &data = {})
    {
        navigator()->pushView<Screen>(data);
        settle();
        QCoreApplication::processEvents();
    }

    bool openManagementList(const QString &kind, bool withActions)
    {
        if (kind == u"contacts")
            push<EmployeeManagement>();
        else if (kind == u"companies")
            push<CompanyManagement>();
        else if (kind == u"products")
            push<ProductManagement>();
        else
            push<UserManagement>();
        auto *list = qobject_cast<ManagementList *>(active());
        if (!list)
            return false;
        if (withActions) {
            // Row 0 of the shown records becomes the current one, so the list needs at least one
            // record for the callout to have a subject.
            list->list()->setCurrentIndex(list->shownRecords()->index(0, 0));
            // Called directly, so the walk does not wait for a timer to run out.
            list->onTimerComplete();
            return list->managementCallout()->isOpen();
        }
        return true;
    }
};
