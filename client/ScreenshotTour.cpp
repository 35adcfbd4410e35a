/*
 * Walks the running client through its screens by filling fields, clicking buttons and selecting
 * rows on the real widgets, and saves numbered pictures into one folder. runFromArguments() reads
 * the options and starts run() inside the event loop. run() goes from the login screen through
 * registration to one sign-in per role, with helper walks that start and end on the home screen.
 * Steps trigger something, wait in waitFor() for its effect and then call shoot(); a failed step
 * stops the walk and is named in the error. The order matters: registering the same address twice,
 * for instance, is what brings up the alert.
 */
#include "ScreenshotTour.h"

#include "Login.h"
#include "ResetAccountInfo.h"
#include "Velquor.h"
#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "events/CallBackSelectionChangeEvent.h"
#include "model/HomeAction.h"
#include "model/VelquorModel.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/PopUp.h"
#include "toolkit/ViewNavigator.h"
#include "util/VelquorConfirmationCallout.h"
#include "view/CompanySuperAccount.h"
#include "view/ManagementCallout.h"
#include "view/ManagementFilterModel.h"
#include "view/ManagementList.h"
#include "view/VelquorHome.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"
#include "view/callbacks/EmployeeCallBackHistory.h"
#include "view/product/ProductDisplayCallout.h"
#include "view/reporting/ReportChart.h"
#include "view/reporting/Reporting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

// Reads one sign-in per line, three fields separated by tabs, in file order. A line with any other
// number of fields is skipped without a word. An unreadable file and an empty one both give an
// empty list; only the first sets the error, so callers have to look at the error and not at the
// list.
QList<ScreenshotTour::SignIn> ScreenshotTour::readSignIns(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return {};
    }
    QList<SignIn> signIns;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() == 3)
            signIns.append({parts.at(0), parts.at(1), parts.at(2)});
    }
    return signIns;
}

// Returns the process's exit status: 2 for arguments it cannot use, 1 when the tour stopped at a
// step, 0 when it ran through. Arguments are checked before the event loop starts, so a bad one
// takes no pictures.
int ScreenshotTour::runFromArguments(Velquor &app, const QStringList &arguments)
{
    // Gives the argument that follows the first occurrence of the name, or an empty string when
    // the name is missing or stands last. The checks below treat the two cases alike.
    auto option = [&arguments](const QString &name) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };
    QTextStream err(stderr);
    const QString folder = option(QStringLiteral("--screenshots"));
    if (folder.isEmpty()) {
        err << "velquor: --screenshots needs a folder\n";
        return 2;
    }
    // "--window-size 360x640": the walk at a phone's or a tablet's size instead of the
    // landscape default, to see what each screen looks like there.
    if (const QString size = option(QStringLiteral("--window-size")); !size.isEmpty()) {
        // Exactly two positive whole numbers pass: "360x640" gives 360 and 640, while "360",
        // "0x640" and "360x640x2" are refused. With the wrong number of parts toInt() is not
        // called, and both flags stay false.
        const QStringList sides = size.split(u'x');
        bool wide = false;
        bool high = false;
        const int width = sides.size() == 2 ? sides.at(0).toInt(&wide) : 0;
        const int height = sides.size() == 2 ? sides.at(1).toInt(&high) : 0;
        if (!wide || !high || width <= 0 || height <= 0) {
            err << "velquor: --window-size needs WIDTHxHEIGHT, not " << size << '\n';
            return 2;
        }
        app.window()->resize(width, height);
    }
    ScreenshotTour tour(&app, folder);
    if (const QString file = option(QStringLiteral("--sign-ins")); !file.isEmpty()) {
        QString error;
        const QList<SignIn> signIns = readSignIns(file, &error);
        if (!error.isEmpty()) {
            err << "velquor: " << error << '\n';
            return 2;
        }
        tour.setSignIns(signIns);
    }
    int status = 0;
    // The walk waits for timers and replies, and quit() has no effect before exec() runs, so it is
    // queued as the loop's first work. Capturing by reference holds because tour, err and status
    // live until exec() has returned.
    QTimer::singleShot(0, &app, [&] {
        QString error;
        if (!tour.run(&error)) {
            err << "velquor: the screenshot tour stopped at " << error << '\n';
            status = 1;
        }
        // Reached after success and failure alike; it ends the exec() below, which then lets the
        // status be returned.
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return status;
}

ScreenshotTour::ScreenshotTour(Velquor *app, const QString &folder) : m_app(app), m_folder(folder) { }

// Sets what the registration form is filled with; the address is also typed into the account-info
// pop-up. Call it before run().
void ScreenshotTour::setRegistration(const QString &groupName, const QString &email)
{
    m_groupName = groupName;
    m_email = email;
}

// Makes a condition for waitFor(), which calls it again and again. It keeps only the pointer to
// the class name, so pass a string literal or something else that lives as long as the condition.
// Subclasses of the named class count as well, since inherits() looks up the whole chain.
std::function<bool()> ScreenshotTour::arrived(const char *className) const
{
    ViewNavigator *navigator = m_app->navigator();
    // A screen that has arrived is let to settle at once: a user could not touch it while it
    // slides in, and an alert opened over it centres on its final place.
    return [navigator, className] {
        if (!navigator->activeView() || !navigator->activeView()->inherits(className))
            return false;
        navigator->finishTransition();
        return true;
    };
}

// Polls the condition about every 20 ms and runs an event loop in between, so that replies, timers
// and repaints go on while the tour waits. The condition is tested before the deadline, so one
// that is already true succeeds even with a timeout of 0, and one that comes true during the last
// pause still counts.
bool ScreenshotTour::waitFor(const std::function<bool()> &done, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool ScreenshotTour::shoot(const QString &name)
{
    // Pictures show screens at rest, not halfway through a slide.
    m_app->navigator()->finishTransition();
    // Item views lay themselves out again a moment after a resize; let that happen first.
    QEventLoop loop;
    // The loop is the timer's context as well as its target, so the timer cannot fire into a loop
    // that is gone.
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    // The number is padded to two digits so that the files sort in the order of the walk: with the
    // count at 2, "account-info" becomes "03-account-info.png". The count goes up even if saving
    // fails, but only saved files enter m_saved.
    const QString path = QDir(m_folder).filePath(
        QStringLiteral("%1-%2.png").arg(++m_count, 2, 10, QLatin1Char('0')).arg(name));
    if (!m_app->window()->grab().save(path))
        return false;
    m_saved.append(path);
    return true;
}

// The active screen first: a screen that is leaving may still exist for a moment.
QWidget *ScreenshotTour::find(const QString &objectName) const
{
    if (View *screen = m_app->navigator()->activeView()) {
        if (auto *widget = screen->findChild<QWidget *>(objectName))
            return widget;
    }
    // Reaches what lies outside the active screen, such as pop-ups. Object names are not unique in
    // the window: "cancelBtn" is used by the account-info pop-up and by the registration form,
    // which is why the active screen is asked first.
    return m_app->window()->findChild<QWidget *>(objectName);
}

// Replaces the whole text at once, without key presses, so returnPressed is not emitted and
// nothing is submitted. False when no line edit has that name.
bool ScreenshotTour::type(const QString &objectName, const QString &text)
{
    auto *field = qobject_cast<QLineEdit *>(find(objectName));
    if (!field)
        return false;
    field->setText(text);
    return true;
}

// True says that the button was there, visible and told to click, not that anything came of it;
// callers wait for the effect themselves.
bool ScreenshotTour::click(const QString &objectName)
{
    auto *button = qobject_cast<QAbstractButton *>(find(objectName));
    if (!button || !button->isVisible())
        return false;
    button->click();
    return true;
}

// Always returns false, so that a failing step can name itself and leave in one statement. The
// error pointer may be null.
bool ScreenshotTour::fail(const QString &step, QString *error) const
{
    if (error)
        *error = step;
    return false;
}

// Any open pop-up except the login screen's account-info one counts as an alert. The result comes
// from a list of PopUp, which is what lets callers cast it back to close it.
QWidget *ScreenshotTour::openAlert() const
{
    const QList<PopUp *> popUps = m_app->window()->findChildren<PopUp *>();
    for (PopUp *popUp : popUps) {
        if (popUp->isOpen() && !qobject_cast<ResetAccountInfo *>(popUp))
            return popUp;
    }
    return nullptr;
}

// Only presses the button. The outcome arrives later, and callers wait either for the message or
// for the home screen.
bool ScreenshotTour::signIn(const QString &userName, const QString &password)
{
    return type(QStringLiteral("userName"), userName) && type(QStringLiteral("password"), password)
        && click(QStringLiteral("login"));
}

// Fills in the same values at each call. run() relies on this: the first registration is accepted,
// and the second, with the same address, is refused.
bool ScreenshotTour::fillRegistration()
{
    return type(QStringLiteral("groupName"), m_groupName)
        && type(QStringLiteral("ownerName"), QStringLiteral("Nora Lind"))
        && type(QStringLiteral("companyName"), m_groupName + QStringLiteral(" Ltd"))
        && type(QStringLiteral("primaryEMail"), m_email)
        && type(QStringLiteral("contactNo"), QStringLiteral("+44 20 7946 0321"))
        && type(QStringLiteral("website"), QStringLiteral("www.northwind.example"));
}

bool ScreenshotTour::run(QString *error)
{
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("cannot create ") + m_folder, error);
    auto activeIs = [this](const char *className) { return arrived(className); };
    // A text alone is not enough: one from an earlier request may still be showing while a new one
    // runs, so the busy flag has to be down too.
    auto messageShown = [this] {
        auto *label = qobject_cast<QLabel *>(find(QStringLiteral("message")));
        return label && !label->text().isEmpty() && !Login::isBusyVisible();
    };

    if (!waitFor(activeIs("Login")) || !shoot(QStringLiteral("login")))
        return fail(QStringLiteral("the login screen"), error);

    // A sign-in the server refuses: the message under the form.
    if (!signIn(QStringLiteral("nobody"), QStringLiteral("not-a-password")) || !waitFor(messageShown)
        || !shoot(QStringLiteral("login-refused")))
        return fail(QStringLiteral("a refused sign-in"), error);

    // Opening this pop-up also clears the login message. Without that, the refusal photographed
    // before would still satisfy messageShown after the registration below, and the picture could
    // be taken too early.
    if (!click(QStringLiteral("resetLoginCredentialsButton")) || !type(QStringLiteral("emailID"), m_email)
        || !shoot(QStringLiteral("account-info")) || !click(QStringLiteral("cancelBtn")))
        return fail(QStringLiteral("the account-info pop-up"), error);

    if (!click(QStringLiteral("createAccountButton")) || !waitFor(activeIs("CompanySuperAccount"))
        || !fillRegistration() || !shoot(QStringLiteral("registration")))
        return fail(QStringLiteral("the registration form"), error);
    if (!click(QStringLiteral("createAccountBtn")) || !waitFor(activeIs("Login")) || !waitFor(messageShown)
        || !shoot(QStringLiteral("registration-done")))
        return fail(QStringLiteral("a registration"), error);

    // The same address again: the server refuses it and the form shows why in an alert.
    if (!click(QStringLiteral("createAccountButton")) || !waitFor(activeIs("CompanySuperAccount"))
        || !fillRegistration() || !click(QStringLiteral("createAccountBtn"))
        || !waitFor([this] { return openAlert() != nullptr; }) || !shoot(QStringLiteral("alert")))
        return fail(QStringLiteral("the alert of a refused registration"), error);
    static_cast<PopUp *>(openAlert())->closePopUp();
    if (!click(QStringLiteral("cancelBtn")) || !waitFor(activeIs("Login")))
        return fail(QStringLiteral("leaving the registration form"), error);

    // One walk per role is enough: with two managers in the list, the first is signed in and the
    // second is passed over.
    QStringList rolesShown;
    for (const SignIn &user : std::as_const(m_signIns)) {
        if (rolesShown.contains(user.role))
            continue;
        rolesShown.append(user.role);
        // Makes the role fit for a file name: "TEAM MEMBER" becomes "team-member", and the
        // picture's name "home-team-member".
        const QString role = user.role.toLower().replace(u' ', u'-');
        // The home screen may be active before its list has rows, so both are asked for. The
        // screen is tested first, and that test also ends the slide.
        auto homeFilled = [this, activeIs] {
            auto *list = qobject_cast<QAbstractItemView *>(find(QStringLiteral("homeList")));
            return activeIs("VelquorHome")() && list && list->model() && list->model()->rowCount() > 0;
        };
        if (!signIn(user.userName, user.password) || !waitFor(homeFilled))
            return fail(QStringLiteral("signing in as ") + user.userName, error);
        // The group's details are among the loads that follow sign-in; once they are in, the
        // picture shows the home screen as the user meets it.
        waitFor([] { return !VelquorModel::getInstance()->groupDetails().isAbsent(); }, 5000);
        // The result of the wait above is not used: if the details do not come within five
        // seconds, the home screen is photographed as it stands.
        if (!shoot(QStringLiteral("home-") + role))
            return fail(QStringLiteral("the home screen of ") + user.role, error);
        if (QWidget *alert = openAlert())
            static_cast<PopUp *>(alert)->closePopUp();
        // A manager's team report: the chart as the manager meets it.
        if (user.role == QStringLiteral("MANAGER") && !shootTeamReport())
            return fail(QStringLiteral("the team report of ") + user.userName, error);
        // An admin's contacts: the list, a delete question and the edit form.
        if (user.role == QStringLiteral("ADMIN") && !shootMasterData())
            return fail(QStringLiteral("the master data of ") + user.userName, error);
        // The manager's walks follow one another on the same sign-in. Each has to leave the home
        // screen active, because the next one, and the logout button after them, are looked for
        // from there.
        if (user.role == QStringLiteral("MANAGER") && !shootMyCallbacks())
            return fail(QStringLiteral("the callbacks of ") + user.userName, error);
        if (user.role == QStringLiteral("MANAGER") && !shootCallbackAssignment())
            return fail(QStringLiteral("adding and assigning callbacks as ") + user.userName, error);
        if (!click(QStringLiteral("logoutButton")) || !waitFor(activeIs("Login")))
            return fail(QStringLiteral("signing out ") + user.userName, error);
    }
    return true;
}

// Opens an entry of the home screen by selecting its row, found by its exact label. True means the
// row was found and selected; the screen it leads to arrives later, so callers wait for it.
bool ScreenshotTour::openHomeAction(const QString &label)
{
    auto *list = qobject_cast<QAbstractItemView *>(find(QStringLiteral("homeList")));
    if (!list || !list->model())
        return false;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data(ObservableListModel::RecordRole).value<HomeAction>().label == label) {
            list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return false;
}

// Photographs the employee list, its callout, the delete question and the edit form. The question
// is closed without an answer and the form is left by going back, so the walk does not confirm a
// deletion or press a save button.
bool ScreenshotTour::shootMasterData()
{
    ViewNavigator *navigator = m_app->navigator();
    // Gives the employee list once it is active and shows at least one record, otherwise null. The
    // cast alone would accept other screens built on ManagementList, hence the test of the class
    // name.
    auto contacts = [navigator]() -> ManagementList * {
        auto *list = qobject_cast<ManagementList *>(navigator->activeView());
        if (!list || !navigator->activeView()->inherits("EmployeeManagement")
            || list->shownRecords()->rowCount() == 0)
            return nullptr;
        navigator->finishTransition();
        return list;
    };
    if (!openHomeAction(QStringLiteral("Employee Management"))
        || !waitFor([&] { return contacts() != nullptr; }))
        return false;
    ManagementList *list = contacts();
    // Row 0 exists here, because contacts() gives no list before a record is shown.
    list->list()->setCurrentIndex(list->shownRecords()->index(0, 0));
    if (!shoot(QStringLiteral("employees")))
        return false;
    // The callout a long press opens.
    list->onTimerComplete();
    if (!list->managementCallout()->isOpen() || !shoot(QStringLiteral("employees-callout")))
        return false;
    list->managementCallout()->closePopUp();
    // The command is named by its text, taken through ManagementList's own tr() so that it is
    // looked up in that class's translations.
    list->viewMenu()->trigger(ManagementList::tr("Delete"));
    if (!list->callOut()->isOpen() || !shoot(QStringLiteral("employees-delete-question")))
        return false;
    list->callOut()->closePopUp();
    list->viewMenu()->trigger(ManagementList::tr("Edit"));
    if (!waitFor([navigator] {
            return navigator->activeView() && navigator->activeView()->inherits("EditEmployee");
        })
        || !shoot(QStringLiteral("employee-edit")))
        return false;
    // Two steps back, with a wait in between, so that the second one leaves the employee list and
    // not the edit form.
    VelquorUtility::goBack();
    if (!waitFor([&] { return contacts() != nullptr; }))
        return false;
    VelquorUtility::goBack();
    return waitFor([navigator] { return qobject_cast<VelquorHome *>(navigator->activeView()) != nullptr; });
}

// Runs the report twice, once as the screen opens and once for a period without calls, and
// photographs the chart each time.
bool ScreenshotTour::shootTeamReport()
{
    ViewNavigator *navigator = m_app->navigator();
    auto reportingShown = [navigator] {
        if (!qobject_cast<Reporting *>(navigator->activeView()))
            return false;
        navigator->finishTransition();
        return true;
    };
    // Builds a condition for one chart state. The busy flag has to be down as well, so that a
    // state left from before is not taken for the answer to a report still loading.
    auto chartState = [this](ReportChart::State state) {
        return [this, state] {
            auto *chart = qobject_cast<ReportChart *>(find(QStringLiteral("reportChart")));
            return chart && !Reporting::isBusyVisible() && chart->state() == state;
        };
    };
    if (!openHomeAction(QStringLiteral("Reports")) || !waitFor(reportingShown)
        || !click(QStringLiteral("teamCallReport")) || !click(QStringLiteral("reportButton"))
        || !waitFor(chartState(ReportChart::State::Chart)) || !shoot(QStringLiteral("reports-team")))
        return false;
    // A period without calls: the chart says so instead of drawing an empty ring.
    const QDateTime far = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    // Both ends of the period are set to the same moment, midnight on 1 January 2000. A spinner
    // that is not found is skipped here; the wait for NoCalls then decides whether the step holds.
    for (const char *name : {"fromDate", "toDate"}) {
        if (auto *spinner = qobject_cast<DateSpinner *>(find(QString::fromLatin1(name))))
            spinner->setSelectedDate(far);
    }
    if (!click(QStringLiteral("reportButton")) || !waitFor(chartState(ReportChart::State::NoCalls))
        || !shoot(QStringLiteral("reports-no-calls")))
        return false;
    VelquorUtility::goBack();
    return waitFor([navigator] { return qobject_cast<VelquorHome *>(navigator->activeView()) != nullptr; });
}

// Photographs the manager's callbacks, a product callout and the feedback form, then returns to
// the home screen. With no callbacks at all it takes the one picture of the empty list and goes
// straight back.
bool ScreenshotTour::shootMyCallbacks()
{
    ViewNavigator *navigator = m_app->navigator();
    auto shown = [this](const char *className) { return arrived(className); };
    if (!openHomeAction(QStringLiteral("My Callbacks")) || !waitFor(shown("CallBackView"))
        || !waitFor([] { return !CallBackView::isBusyVisible(); }))
        return false;
    auto *list = qobject_cast<CallBackView *>(navigator->activeView());
    // A callback with a product, so the product's callout has something to show.
    std::shared_ptr<CallBackVo> chosen;
    for (const auto &callback : *VelquorModel::getInstance()->allmyCallBacks()) {
        // The first callback is the fallback and is replaced at most once, by the first one whose
        // product is known. With products unknown, known, known, the second callback is chosen:
        // the third no longer replaces it, since the chosen one now has a product.
        if (!chosen
            || (!VelquorUtility::getProductByID(chosen->product_id())
                && VelquorUtility::getProductByID(callback->product_id())))
            chosen = callback;
    }
    if (chosen) {
        list->handleCallBackChange(chosen); // as a tap on its line does
        if (!shoot(QStringLiteral("my-callbacks")) || !click(QStringLiteral("productButton")))
            return false;
        // If the callout does not exist, the condition stays false and the step fails at the
        // timeout instead of using a null pointer.
        auto *product = m_app->window()->findChild<ProductDisplayCallout *>(QStringLiteral("productDetails"));
        if (!waitFor([product] { return product && product->isOpen(); })
            || !shoot(QStringLiteral("product-callout")))
            return false;
        product->closePopUp();
        if (!list->viewMenu()->trigger(CallBackView::tr(CallBackView::FEEDBACK))
            || !waitFor(shown("CallBackFeedback")) || !shoot(QStringLiteral("call-feedback")))
            return false;
        VelquorUtility::goBack();
        if (!waitFor(shown("CallBackView")) || !waitFor([] { return !CallBackView::isBusyVisible(); }))
            return false;
        // Fetched again instead of reusing the earlier pointer: the wait only says that a
        // CallBackView is active, not that it is the same object.
        list = qobject_cast<CallBackView *>(navigator->activeView());
    } else if (!shoot(QStringLiteral("my-callbacks"))) {
        return false;
    }
    list->viewMenu()->trigger(CallBackView::tr(CallBackView::BACK));
    return waitFor([navigator] { return qobject_cast<VelquorHome *>(navigator->activeView()) != nullptr; });
}

// Selects the first item with exactly this label in a combo box. False when the combo box, its
// data or the label is missing, in which case no drop-down is opened.
bool ScreenshotTour::pickItem(const QString &comboName, const QString &label)
{
    auto *combo = qobject_cast<MobileComboBox *>(find(comboName));
    if (!combo || !combo->dataProvider())
        return false;
    for (int row = 0; row < combo->dataProvider()->rowCount(); ++row) {
        if (combo->itemLabel(combo->itemAt(row)) != label)
            continue;
        // The drop-down is opened first, because the selection is made in the pop-up's list. The
        // row found in the data provider is used there unchanged, so both have to hold the items
        // in the same order.
        combo->displayDropDown();
        QListView *list = combo->displayComboPopup()->displayList();
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        return true;
    }
    return false;
}

// Photographs adding a callback, assigning one and a contact's history. It needs data that is
// already loaded: a do-not-disturb contact with a known company, a callback to assign, a team
// member and a callback of the manager's own. Neither form is saved; both are left by going back.
bool ScreenshotTour::shootCallbackAssignment()
{
    ViewNavigator *navigator = m_app->navigator();
    VelquorModel *model = VelquorModel::getInstance();
    auto shown = [this](const char *className) { return arrived(className); };
    auto closePopUps = [this] {
        for (PopUp *popUp : m_app->window()->findChildren<PopUp *>())
            popUp->closePopUp();
    };

    // The add form, pointing out a contact who is registered for do-not-disturb.
    std::shared_ptr<EmployeeVo> dnd;
    // Takes the first match. The company has to be known too, since its name is read without a
    // further check when the pick list is set below.
    for (const auto &contact : *model->allGroupEmployees()) {
        if (!dnd && contact && contact->isDND_Active()
            && VelquorUtility::getCompanyByID(contact->company_id()))
            dnd = contact;
    }
    // The test of dnd has to stand first, as the later parts of the condition read from it. The
    // company is picked before the contact.
    if (!dnd || !openHomeAction(QStringLiteral("Add New Callbacks")) || !waitFor(shown("AddCallBack"))
        || !pickItem(
            QStringLiteral("companyName"), VelquorUtility::getCompanyByID(dnd->company_id())->companyName())
        || !pickItem(QStringLiteral("empName"), dnd->name()) || !shoot(QStringLiteral("add-callback-dnd")))
        return false;
    closePopUps();
    VelquorUtility::goBack();

    // The callbacks waiting to be handed out, and the form that gives one its assignee.
    if (!waitFor(shown("VelquorHome")) || !openHomeAction(QStringLiteral("Assign Callbacks"))
        || !waitFor(shown("AssignCallBack")) || !waitFor([model] {
               // The list has to be loaded and not empty, because its first element is taken right
               // after the picture.
               return !AssignCallBack::isBusyVisible() && model->allCallbacksToAssign()
                   && !model->allCallbacksToAssign()->isEmpty();
           })
        || !shoot(QStringLiteral("assign-list")))
        return false;
    // As a tap on the first line does.
    CallBackSelectionChangeEvent(model->allCallbacksToAssign()->at(0), true)
        .raise(find(QStringLiteral("callBackList")));
    // team.isEmpty() is tested before team.first() is read; without anybody to assign to, the step
    // fails.
    const auto team = VelquorUtility::getAllReporties();
    if (!waitFor(shown("EditCallBack")) || team.isEmpty()
        || !pickItem(QStringLiteral("assignedTo"), team.first()->name())
        || !shoot(QStringLiteral("assign-callback")))
        return false;
    VelquorUtility::goBack();
    if (!waitFor(shown("AssignCallBack")))
        return false;
    VelquorUtility::goBack();

    // A contact's history over the manager's own callbacks.
    if (!waitFor(shown("VelquorHome")) || !openHomeAction(QStringLiteral("My Callbacks"))
        || !waitFor(shown("CallBackView")) || !waitFor([] { return !CallBackView::isBusyVisible(); })
        || model->allmyCallBacks()->isEmpty())
        return false;
    auto *list = qobject_cast<CallBackView *>(navigator->activeView());
    list->handleCallBackChange(model->allmyCallBacks()->at(0)); // as a tap on its line does
    // The history is looked up at each poll, so it may also be created after the menu command, and
    // it counts as open only once its own loading is done.
    auto historyOpen = [this] {
        auto *history = m_app->window()->findChild<EmployeeCallBackHistory *>();
        return history && history->isOpen() && !EmployeeCallBackHistory::isBusyVisible();
    };
    if (!list->viewMenu()->trigger(CallBackView::tr(CallBackView::HISTORY)) || !waitFor(historyOpen)
        || !shoot(QStringLiteral("callback-history")))
        return false;
    // The history lies over the callback screen, so it is closed before the menu command that
    // leads back to the home screen.
    closePopUps();
    list->viewMenu()->trigger(CallBackView::tr(CallBackView::BACK));
    return waitFor([navigator] { return qobject_cast<VelquorHome *>(navigator->activeView()) != nullptr; });
}
