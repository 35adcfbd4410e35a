// Every screen as a screen reader meets it: each control that acts says what it is and what
// it does, each list line says what it shows, what a colour tells is said in words too, an
// alert is announced as one, and the report's numbers can be read, not only seen.
#include "client/callbacks/CallBackScreenFixture.h"

#include "Constants.h"
#include "ResetAccountInfo.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/skins/ComoboxSkin.h"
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

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

namespace {
bool hasLetter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// A widget as a failure names it: its class and name, and those of its parent.
QString describe(QWidget *widget)
{
    auto one = [](QWidget *w) {
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()),
            w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName());
    };
    return one(widget)
        + (widget->parentWidget() ? QStringLiteral(" in ") + one(widget->parentWidget()) : QString());
}

// What a blind user could not use on what is shown: controls without a spoken name, or
// spoken as something they are not, and list lines that say nothing.
QStringList silentControls(QWidget *window)
{
    QStringList faults;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        // A list's or a chart's viewport is spoken for by the view around it.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
            area && area->viewport() == widget)
            continue;
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(widget);
        if (!spoken) {
            faults << describe(widget) + QStringLiteral(": no accessible interface");
            continue;
        }
        const QString name = spoken->text(QAccessible::Name);
        if (qobject_cast<QAbstractButton *>(widget)) {
            if (!hasLetter(name))
                faults << describe(widget) + QStringLiteral(": a button without a name");
            const QAccessible::Role role = spoken->role();
            if (role != QAccessible::PushButton && role != QAccessible::CheckBox
                && role != QAccessible::RadioButton && role != QAccessible::ButtonMenu
                && role != QAccessible::ButtonDropDown)
                faults << describe(widget) + QStringLiteral(": a button spoken as role %1").arg(role);
        } else if ((qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
                       || qobject_cast<QTextEdit *>(widget))
            && widget->focusPolicy() != Qt::NoFocus) {
            // A field is named by its own name or by the label it is the buddy of.
            if (!hasLetter(name))
                faults << describe(widget) + QStringLiteral(": a field without a name");
        } else if (auto *list = qobject_cast<QAbstractItemView *>(widget)) {
            QAccessibleTableInterface *table = spoken->tableInterface();
            if (!table || !list->model())
                continue;
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                QAccessibleInterface *line = table->cellAt(row, 0);
                if (!line || !hasLetter(line->text(QAccessible::Name)))
                    faults << describe(widget) + QStringLiteral(": line %1 says nothing").arg(row);
                // A line drawn in a colour of its own says in words what the colour means.
                const QModelIndex index = list->model()->index(row, 0);
                if (index.data(Qt::ForegroundRole).isValid()
                    && (!line || !hasLetter(line->text(QAccessible::Description))))
                    faults << describe(widget) + QStringLiteral(": line %1 told by colour alone").arg(row);
            }
        } else if ((widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractScrollArea *>(widget)
            && !qobject_cast<View *>(widget) && !qobject_cast<PopUp *>(widget)) {
            // Anything else the keyboard stops at is something a user acts on.
            if (!hasLetter(name))
                faults << describe(widget) + QStringLiteral(": a control without a name");
        }
    }
    return faults;
}
} // namespace

class ScreenReaderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CallBackScreenFixture> f;
    VelquorModel *model() const { return VelquorModel::getInstance(); }

    template <class Screen> void push(const QVariant &data = {})
    {
        f->navigator()->pushView<Screen>(data);
        f->settle();
        QCoreApplication::processEvents();
    }
    void openManagementList(const QString &kind, bool withActions);
    // Opens what a row of the table names; the widget whose window is then looked at.
    void open(const QString &what);

private Q_SLOTS:
    void init();
    void cleanup();
    void everyControlSaysWhatItIs_data();
    void everyControlSaysWhatItIs();
    void anAlertIsSpokenAsOne();
    void aPickListSaysItsRowAndItsChoice();
};

void ScreenReaderTest::init()
{
    f = std::make_unique<CallBackScreenFixture>();
    for (const QString &type : VelquorEvent::types())
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
    model()->allGroupUsersCollection()->appendRecords(
        {f->user, records::user(9, QStringLiteral("Tom Berg"), 8)});
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(2, -90));
    auto *toAssign = new CallBackVoList;
    toAssign->append(CallBackScreenFixture::due(3, 600));
    model()->setAllCallbacksToAssign(toAssign);
    QList<std::shared_ptr<ReportVo>> rows;
    rows << std::make_shared<ReportVo>(ReportVo{QStringLiteral("No Answer"), {}, 3})
         << std::make_shared<ReportVo>(ReportVo{QStringLiteral("Sent E-Mail"), {}, 1});
    model()->reportCallBacks()->clear();
    model()->reportCallBacks()->appendRecords(rows);
}

void ScreenReaderTest::cleanup()
{
    if (AlertPopUp *alert = MobileAlert::alertPopUp())
        alert->closePopUp();
    f.reset();
}

void ScreenReaderTest::openManagementList(const QString &kind, bool withActions)
{
    if (kind == QStringLiteral("contacts"))
        push<EmployeeManagement>();
    else if (kind == QStringLiteral("companies"))
        push<CompanyManagement>();
    else if (kind == QStringLiteral("products"))
        push<ProductManagement>();
    else
        push<UserManagement>();
    auto *list = qobject_cast<ManagementList *>(f->active());
    QVERIFY(list);
    if (withActions) {
        list->list()->setCurrentIndex(list->shownRecords()->index(0, 0));
        list->onTimerComplete();
        QVERIFY(list->managementCallout()->isOpen());
    }
}

void ScreenReaderTest::open(const QString &what)
{
    if (what == u"login") {
        f->navigator()->popToFirstView();
        f->settle();
    } else if (what == u"account information") {
        f->navigator()->popToFirstView();
        f->settle();
        QTest::mouseClick(f->find(QStringLiteral("resetLoginCredentialsButton")), Qt::LeftButton);
        QTRY_VERIFY(f->app->window()->findChild<ResetAccountInfo *>());
    } else if (what == u"registration") {
        push<CompanySuperAccount>();
    } else if (what == u"home") {
        // as the fixture leaves it
    } else if (what == u"my callbacks") {
        push<CallBackView>();
        qobject_cast<CallBackView *>(f->active())->handleCallBackChange(model()->allmyCallBacks()->at(0));
    } else if (what == u"call feedback") {
        push<CallBackFeedback>(QVariant::fromValue(model()->allmyCallBacks()->at(0)));
    } else if (what == u"add callback") {
        push<AddCallBack>(Constants::NEW_CALL_BACK);
    } else if (what == u"assign callbacks") {
        push<AssignCallBack>();
    } else if (what == u"reports") {
        push<Reporting>();
    } else if (what == u"contact history") {
        EmployeeCallBackHistory::openOver(f->app->window());
    } else if (what == u"alert") {
        MobileAlert::openAlertBox(QStringLiteral("No data found !"));
    } else if (what.endsWith(u" actions")) {
        openManagementList(what.section(u' ', 0, 0), true);
    } else {
        openManagementList(what, false);
    }
    QCoreApplication::processEvents();
}

void ScreenReaderTest::everyControlSaysWhatItIs_data()
{
    QTest::addColumn<QString>("what");
    for (const char *what : {"login", "account information", "registration", "home", "my callbacks",
             "call feedback", "add callback", "assign callbacks", "reports", "contacts", "contacts actions",
             "companies", "companies actions", "users", "users actions", "products", "products actions",
             "contact history", "alert"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

void ScreenReaderTest::everyControlSaysWhatItIs()
{
    QFETCH(QString, what);
    open(what);
    if (QTest::currentTestFailed())
        return;
    const QStringList faults = silentControls(f->app->window());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
}

void ScreenReaderTest::anAlertIsSpokenAsOne()
{
    // (Whether it is announced on opening cannot be seen here: with no assistive technology
    // attached, Qt hands accessibility events to nobody.)
    const QString message = QStringLiteral("No data found !");
    MobileAlert::openAlertBox(message);
    AlertPopUp *alert = MobileAlert::alertPopUp();
    QVERIFY(alert->isOpen());
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(alert);
    QCOMPARE(spoken->role(), QAccessible::AlertMessage);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Velquor"));
    QCOMPARE(spoken->text(QAccessible::Description), message);
    // The next alert says its own message.
    alert->closePopUp();
    MobileAlert::openAlertBox(QStringLiteral("Record updated sucessfully !"));
    QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("Record updated sucessfully !"));
}

void ScreenReaderTest::aPickListSaysItsRowAndItsChoice()
{
    open(QStringLiteral("add callback"));
    auto *combo = f->find<MobileComboBox>(QStringLiteral("companyName"));
    QVERIFY(combo);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(combo->inputBox());
    QCOMPARE(spoken->role(), QAccessible::ComboBox);
    // Named as every field of a form is, by its row's label.
    QLabel *rowLabel = nullptr;
    for (QLabel *label : f->active()->findChildren<QLabel *>()) {
        if (label->buddy() == combo)
            rowLabel = label;
    }
    QVERIFY(rowLabel);
    QVERIFY(rowLabel->text().startsWith(QStringLiteral("Company")));
    QCOMPARE(spoken->text(QAccessible::Name), rowLabel->text());
    QCOMPARE(spoken->text(QAccessible::Value), QString());
    // Its text inside is drawing only, not a second field to stop at.
    QCOMPARE(spoken->childCount(), 0);
    combo->setSelectedItem(model()->allGroupCompnies()->at(0).get());
    QCOMPARE(spoken->text(QAccessible::Value), QStringLiteral("Fjord Fish"));
}

QTEST_MAIN(ScreenReaderTest)
#include "tst_screenreader.moc"
