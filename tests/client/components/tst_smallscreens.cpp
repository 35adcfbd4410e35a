// Every pop-up, bubble and callout of the program on the smallest windows it runs in (a phone
// held upright and on its side): it lies within the window, nothing of it is cut off, and each
// of its buttons and list rows is large enough for a finger.
#include "ScreenFixture.h"
#include "support/ComboPicking.h"
#include "support/TapTargets.h"

#include "Constants.h"
#include "Login.h"
#include "ResetAccountInfo.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "model/VelquorModel.h"
#include "toolkit/TextDirection.h"
#include "toolkit/Theme.h"
#include "toolkit/ViewMenu.h"
#include "toolkit/core/Clock.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "util/VelquorCallout.h"
#include "util/VelquorConfirmationCallout.h"
#include "view/ManagementCallout.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/CallBackDetails.h"
#include "view/callbacks/EmployeeCallBackHistory.h"
#include "view/product/ProductDisplayCallout.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QtTest>

namespace {
// The moment the clock is fixed at. The sample callback is set 600 seconds later, at 09:15 the
// same day, so it lies ahead whenever the tests run.
const QDateTime now(QDate(2030, 3, 5), QTime(9, 5));

// Makes an active contact of company 10, the id init() gives Acme, so the contact belongs to the
// company that the tests pick first.
std::shared_ptr<EmployeeVo> contact(int id, const QString &name, bool dnd)
{
    auto e = std::make_shared<EmployeeVo>();
    e->setEmployeeID(id);
    e->setName(name);
    e->setCompany_id(10);
    e->setIsDND_Active(dnd);
    e->setIsActive(true);
    e->setPhoneNo(QStringLiteral("+47 22 33 44 55"));
    e->setEmail(QStringLiteral("dan@acme.example"));
    return e;
}

// The record actions of a management list, whatever its kind.
class RecordActions : public ManagementCallout
{
public:
    explicit RecordActions(QWidget *parent) : ManagementCallout(parent) { }

protected:
    // Returns an empty question, since the tests only open and measure these actions and delete
    // nothing.
    QString deleteQuestion(const QObject &) const override { return {}; }
};

// Whether `widget` is drawn in a part of the pop-up that scrolls (then it may lie past the
// pop-up's edge: it is scrolled to).
bool scrolls(const QWidget *widget, const QWidget *popUp)
{
    // A scroll area's content sits in its viewport, so the walk looks for an ancestor that is some
    // area's viewport. The widget itself is not tested: a viewport or a scroll bar counts as fixed
    // and must fit the pop-up.
    for (const QWidget *w = widget->parentWidget(); w && w != popUp; w = w->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
            area && area->viewport() == w)
            return true;
    }
    return false;
}
} // namespace

// Each test and data row runs in a new ScreenFixture with the same few records, opens what it
// measures at a given window size, and compares it with that window and with the least size for a
// finger.
class SmallScreensTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;
    QPointer<PopUp> opened;
    std::unique_ptr<QWidget> own; // a pop-up the test made itself

    VelquorModel *model() const { return VelquorModel::getInstance(); }

    // Brings up the form that most kinds of pop-up are opened from. The events are processed
    // before returning, so layout work still in the queue is done when a test looks up fields or
    // measures them.
    void openAdd()
    {
        f->navigator()->pushView<AddCallBack>(Constants::NEW_CALL_BACK);
        f->settle();
        QCoreApplication::processEvents();
    }

    // Opens the pop-up of that kind the way the program does, where it can.
    PopUp *open(const QString &kind)
    {
        QWidget *window = f->app->window();
        // The kinds are the strings listed in popUps_data(), and the two must match. The first two
        // open from the sign-in screen, so they come before openAdd(); the others need the form.
        if (kind == u"alert") {
            // Long on purpose of the measurement: the text has to wrap within a window 360 wide
            // and still fit one 360 high.
            MobileAlert::openAlertBox(
                QStringLiteral("An account for nora@northwind.example already exists. Please use another "
                               "primary e-mail address, or recover the account's password."));
            return MobileAlert::alertPopUp();
        }
        if (kind == u"account recovery") {
            QTest::mouseClick(f->find(QStringLiteral("resetLoginCredentialsButton")), Qt::LeftButton);
            return window->findChild<ResetAccountInfo *>();
        }
        openAdd();
        if (kind == u"pick list") {
            auto *box = f->find<MobileComboBox>(QStringLiteral("companyName"));
            QTest::mouseClick(box->inputBox(), Qt::LeftButton);
            return box->displayComboPopup();
        }
        if (kind == u"do-not-disturb warning") {
            // The company is picked first, then its contact. Dan is made with the do-not-disturb
            // flag, so picking him brings up the warning; a failed tap ends in null, which
            // popUps() reports with the kind's name.
            if (!ComboPicking::tap(
                    f->find<MobileComboBox>(QStringLiteral("companyName")), QStringLiteral("Acme"))
                || !ComboPicking::tap(f->find<MobileComboBox>(QStringLiteral("empName")),
                    QStringLiteral("Dan Dnd-Kowalczyk-Abernathy")))
                return nullptr;
            return window->findChild<VelquorCallout *>(QStringLiteral("dndCallout"));
        }
        // The field that the callouts below are opened on.
        QWidget *field = f->find(QStringLiteral("details"));
        if (kind == u"delete question") {
            auto *confirm = new VelquorConfirmationCallout(f->active());
            confirm->setMessage(QStringLiteral(
                "Are you sure want to delete  comapny-Northwind Traders International Holdings Group Ltd ?"));
            confirm->openOn(field);
            return confirm;
        }
        if (kind == u"record actions") {
            auto *actions = new RecordActions(f->active());
            actions->openOn(field);
            return actions;
        }
        if (kind == u"callback details") {
            auto *details = new CallBackDetails(f->active());
            auto callback = std::make_shared<CallBackVo>();
            callback->setCallBackID(1);
            callback->setEmployee_id(21);
            callback->setProduct_id(30);
            callback->setCallbackdate(now.addSecs(600));
            callback->setDetails(QStringLiteral("Wants the price list for the whole range before Friday."));
            // Relies on init() putting contact 21 second in the list, so that this contact matches
            // the employee id set on the callback.
            details->showCallBack(*callback, model()->allGroupEmployees()->at(1).get());
            details->openOn(field);
            return details;
        }
        if (kind == u"product details") {
            auto *product = new ProductDisplayCallout(f->active());
            // Only the id is passed; the product with this id is the one init() adds to the model.
            product->setProductID(30);
            product->openOn(field);
            return product;
        }
        // Opened over the whole window, not on a field like the callouts above.
        if (kind == u"contact history")
            return EmployeeCallBackHistory::openOver(window);
        // Reached by a kind not handled above; the caller's check then fails with that name.
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // Fixed before the fixture is made, so whatever the program reads from the clock while it
        // starts is already the test's time.
        Clock::setFixed(now);
        f = std::make_unique<ScreenFixture>();
        AddCallBack::isBusyVisible() = false;
        auto company = std::make_shared<CompanyVo>();
        company->setCompanyID(10);
        company->setCompanyName(QStringLiteral("Acme"));
        company->setIsActive(true);
        model()->allGroupCompnies()->appendRecords({company});
        // One ordinary contact and two with the do-not-disturb flag. The long name tests wrapping
        // in the warning, and the Hebrew one tests its direction.
        model()->allGroupEmployees()->appendRecords({contact(20, QStringLiteral("Ann Able"), false),
            contact(21, QStringLiteral("Dan Dnd-Kowalczyk-Abernathy"), true),
            contact(22, QStringLiteral("\u05d3\u05d5\u05d3 \u05dc\u05d5\u05d9"), true)});
        auto product = std::make_shared<ProductVo>();
        product->setProductID(30);
        product->setProduct_name(QStringLiteral("Widget"));
        product->setIsActive(true);
        product->setDescription(QStringLiteral("A widget for every workshop."));
        model()->allGroupProducts()->appendRecords({product});
    }
    void cleanup()
    {
        // The alert is reached through a static call and not through the fixture. It may still be
        // open when a test stopped before closing it, so it is closed before the window goes.
        if (MobileAlert::alertPopUp()->isOpen())
            MobileAlert::alertPopUp()->closePopUp();
        // The program is taken down while the clock is still fixed; only then is the fixed time
        // cleared.
        f.reset();
        Clock::setFixed({});
    }

    void popUps_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("window");
        // Two sizes with nine kinds each make 18 rows, named like "360x640 alert", so that a
        // failure names both.
        for (const QSize &window : {QSize(360, 640), QSize(640, 360)}) {
            const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
            for (const char *kind :
                {"alert", "account recovery", "pick list", "do-not-disturb warning", "delete question",
                    "record actions", "callback details", "product details", "contact history"})
                QTest::newRow(qPrintable(size + u' ' + QLatin1String(kind)))
                    << QString::fromLatin1(kind) << window;
        }
    }

    // The pop-up lies within the window, and each of its parts within the pop-up (a part of a
    // scrolling area within that area), at least as large as it needs to be whole.
    void popUps()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, window);
        // The size has to be in force before the pop-up opens, since its place is checked against
        // this window.
        f->app->window()->resize(window);
        QTRY_COMPARE(f->app->window()->size(), window);
        PopUp *popUp = open(kind);
        // Null means that the pop-up could not be opened or found, and this is told apart from a
        // bad position by the message.
        QVERIFY2(popUp && popUp->isOpen(), qPrintable(kind));
        QCoreApplication::processEvents();
        // The pop-up's rectangle in the window's coordinates, to compare with a window rectangle
        // that starts at 0,0.
        const QRect inWindow(popUp->mapTo(f->app->window(), QPoint(0, 0)), popUp->size());
        QVERIFY2(QRect(QPoint(0, 0), window).contains(inWindow),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(inWindow.x())
                           .arg(inWindow.y())
                           .arg(inWindow.width())
                           .arg(inWindow.height())));
        for (QWidget *part : popUp->findChildren<QWidget *>()) {
            // Leaves out what need not lie inside: hidden parts, content that can be scrolled to,
            // pop-ups nested in this one and parts that are windows of their own.
            if (!part->isVisibleTo(popUp) || scrolls(part, popUp) || qobject_cast<PopUp *>(part)
                || part->isWindow())
                continue;
            const QRect at(part->mapTo(popUp, QPoint(0, 0)), part->size());
            // The message names the part, its class and both sizes, because a bare failure would
            // not tell which of many children sticks out.
            QVERIFY2(popUp->rect().contains(at),
                qPrintable(QStringLiteral("%1 (%2) at %3,%4 %5x%6 in %7x%8")
                               .arg(part->objectName(), part->metaObject()->className())
                               .arg(at.x())
                               .arg(at.y())
                               .arg(at.width())
                               .arg(at.height())
                               .arg(popUp->width())
                               .arg(popUp->height())));
        }

        const QStringList small = TapTargets::tooSmall(popUp);
        QVERIFY2(small.isEmpty(), qPrintable(small.join(u", ")));
        // The rows of a list in it, too.
        for (QListView *list : popUp->findChildren<QListView *>()) {
            // An empty or hidden list has no row to measure, so it passes.
            if (!list->isVisible() || !list->model() || list->model()->rowCount() == 0)
                continue;
            // Only the first row is measured, and it stands for the others.
            QVERIFY(list->visualRect(list->model()->index(0, 0)).height() >= Theme::minimumTargetSize);
        }
        popUp->closePopUp();
    }

    void screenControlsAreFingerSized_data()
    {
        QTest::addColumn<bool>("form"); // the sign-in screen, or a form with every kind of control
        QTest::addColumn<QSize>("window");
        // Both phone sizes and two larger ones, each with the sign-in screen and with the form:
        // eight rows.
        for (const QSize &window : {QSize(360, 640), QSize(640, 360), QSize(800, 1280), QSize(1280, 800)}) {
            const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
            QTest::newRow(qPrintable(QStringLiteral("sign-in ") + size)) << false << window;
            QTest::newRow(qPrintable(QStringLiteral("form ") + size)) << true << window;
        }
    }
    // The bar's buttons, the fields, pick lists, date spinner buttons and form buttons.
    void screenControlsAreFingerSized()
    {
        QFETCH(bool, form);
        QFETCH(QSize, window);
        f->app->window()->resize(window);
        QTRY_COMPARE(f->app->window()->size(), window);
        // Without this the active view is still the sign-in screen, which is what the other half
        // of the rows measures.
        if (form)
            openAdd();
        QCoreApplication::processEvents();
        const QStringList small = TapTargets::tooSmall(f->active());
        QVERIFY2(small.isEmpty(), qPrintable(small.join(u", ")));
    }

    // The warning is the program's sentence: a Hebrew name in it turns neither its direction
    // nor the order of its words.
    void aWarningNamingAHebrewContactReadsAsASentence()
    {
        openAdd();
        const QString name = QStringLiteral("\u05d3\u05d5\u05d3 \u05dc\u05d5\u05d9");
        QVERIFY(ComboPicking::tap(
            f->find<MobileComboBox>(QStringLiteral("companyName")), QStringLiteral("Acme")));
        QVERIFY(ComboPicking::tap(f->find<MobileComboBox>(QStringLiteral("empName")), name));
        auto *warning = f->app->window()->findChild<VelquorCallout *>(QStringLiteral("dndCallout"));
        QVERIFY(warning->isOpen());
        const QString shown = warning->displayArea()->text();
        // Checked first, so that the direction below is taken from a text that really has the
        // Hebrew name in it.
        QVERIFY(shown.contains(name));
        QCOMPARE(TextDirection::of(shown), Qt::LeftToRight);
    }

    // The view menu's entries are a list of actions a finger picks from.
    void viewMenuEntriesAreFingerSized()
    {
        openAdd();
        ViewMenu *menu = f->active()->viewMenu();
        menu->addItem(QStringLiteral("Help"), {});
        // popup() returns at once, unlike exec(), so the test can go on and wait for the menu to
        // show before it measures entries.
        menu->popup(f->app->window()->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        for (QAction *action : menu->actions()) {
            // Separators are not tapped, so their height does not matter.
            if (!action->isSeparator())
                QVERIFY2(menu->actionGeometry(action).height() >= Theme::minimumTargetSize,
                    qPrintable(action->text()));
        }
        menu->hide();
    }
};

QTEST_MAIN(SmallScreensTest)
#include "tst_smallscreens.moc"
