// The four master-data lists, driven offscreen as a user would: search, long press, the
// delete question and what it sends.
#include "ScreenFixture.h"

#include "security/vo/UserVO.h"
#include "toolkit/ActionBar.h"
#include "util/VelquorConfirmationCallout.h"
#include "view/ManagementCallout.h"
#include "view/ManagementFilterModel.h"
#include "view/company/CompanyManagement.h"
#include "view/employee/EmployeeManagement.h"
#include "view/product/ProductManagement.h"
#include "view/user/UserManagement.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
template <class T> std::shared_ptr<T> record(const QString &name, bool active)
{
    auto r = std::make_shared<T>();
    if constexpr (std::is_same_v<T, CompanyVo>)
        r->setCompanyName(name);
    else if constexpr (std::is_same_v<T, ProductVo>)
        r->setProduct_name(name);
    else
        r->setName(name);
    r->setIsActive(active);
    return r;
}

std::shared_ptr<UserVO> user(const QString &name, const QString &userName, bool active)
{
    auto r = record<UserVO>(name, active);
    r->setUserName(userName);
    r->setRole(u"TEAM MEMBER"_qs);
    return r;
}

// The names shown by a list, top to bottom.
QStringList shown(const ManagementList *list)
{
    QStringList names;
    for (int row = 0; row < list->shownRecords()->rowCount(); ++row)
        names << list->shownRecords()->index(row, 0).data().toString();
    return names;
}
} // namespace

class ManagementListsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensWithEveryRecordInModelOrder_data();
    void opensWithEveryRecordInModelOrder();
    void searchFollowsTheRulesOfTheKind_data();
    void searchFollowsTheRulesOfTheKind();
    void typingAloneChangesNothing();
    void barAndMenu_data();
    void barAndMenu();
    void deleteAsksAndSendsOnlyAYesToThatQuestion_data();
    void deleteAsksAndSendsOnlyAYesToThatQuestion();
    void longPressOpensTheCalloutOnTheSelectedRecord_data();
    void longPressOpensTheCalloutOnTheSelectedRecord();
    void calloutIconsOpenTheForms();
    void userCalloutStaysOpenUntilTheListIsTouched();

private:
    ManagementList *open(const QString &kind);
    void select(ManagementList *list, int row);
    void search(ManagementList *list, const QString &text);

    std::unique_ptr<ScreenFixture> f;
    QPointingDevice *touchScreen = QTest::createTouchDevice();
};

void ManagementListsTest::init()
{
    f = std::make_unique<ScreenFixture>();
    for (const QString &type : {VelquorEvent::EDIT_EMPLOYEE_EVENT, VelquorEvent::EDIT_COMPANY_EVENT,
             VelquorEvent::EDIT_USER_EVENT, VelquorEvent::EDIT_PRODUCT_EVENT})
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
    VelquorModel *model = VelquorModel::getInstance();
    model->allGroupEmployees()->setRecords({record<EmployeeVo>(u"Anna Smith"_qs, true),
        record<EmployeeVo>(u"Bob Stone"_qs, true), record<EmployeeVo>(u"JOANNE"_qs, true),
        record<EmployeeVo>(u"Annette Gone"_qs, false), record<EmployeeVo>(u"Mary (Ann) Lee"_qs, true)});
    model->allGroupCompnies()->setRecords({record<CompanyVo>(u"Abacus Ltd"_qs, true),
        record<CompanyVo>(u"Zabel Abbey"_qs, true), record<CompanyVo>(u"Abandoned Co"_qs, false)});
    model->allGroupUsersCollection()->setRecords({user(u"Alex Admin"_qs, u"admin"_qs, true),
        user(u"Mia Manager"_qs, u"mia.m"_qs, true), user(u"Old Timer"_qs, u"gone.ann"_qs, false)});
    model->allGroupProducts()->setRecords({record<ProductVo>(u"Cloud Seat"_qs, true),
        record<ProductVo>(u"Widget Pro"_qs, true), record<ProductVo>(u"Widget Classic"_qs, false)});
    model->allGroupProducts()->at(1)->setDescription(u"the widget for professionals"_qs);
}

void ManagementListsTest::cleanup()
{
    f.reset();
}

ManagementList *ManagementListsTest::open(const QString &kind)
{
    if (kind == u"contacts"_qs)
        f->navigator()->pushView<EmployeeManagement>();
    else if (kind == u"companies"_qs)
        f->navigator()->pushView<CompanyManagement>();
    else if (kind == u"products"_qs)
        f->navigator()->pushView<ProductManagement>();
    else
        f->navigator()->pushView<UserManagement>();
    f->settle();
    return qobject_cast<ManagementList *>(f->active());
}

void ManagementListsTest::select(ManagementList *list, int row)
{
    const QRect rect = list->list()->visualRect(list->shownRecords()->index(row, 0));
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, rect.center());
}

void ManagementListsTest::search(ManagementList *list, const QString &text)
{
    list->searchCriteria()->clear();
    QTest::keyClicks(list->searchCriteria(), text);
    QTest::mouseClick(list->findChild<QToolButton *>(u"searchIcon"_qs), Qt::LeftButton);
}

void ManagementListsTest::opensWithEveryRecordInModelOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("contacts") << u"contacts"_qs
                              << QStringList{u"Anna Smith"_qs, u"Bob Stone"_qs, u"JOANNE"_qs,
                                     u"Annette Gone"_qs, u"Mary (Ann) Lee"_qs};
    QTest::newRow("companies") << u"companies"_qs
                               << QStringList{u"Abacus Ltd"_qs, u"Zabel Abbey"_qs, u"Abandoned Co"_qs};
    QTest::newRow("users") << u"users"_qs
                           << QStringList{u"Alex Admin"_qs, u"Mia Manager"_qs, u"Old Timer"_qs};
    QTest::newRow("products") << u"products"_qs
                              << QStringList{u"Cloud Seat"_qs, u"Widget Pro"_qs, u"Widget Classic"_qs};
}

void ManagementListsTest::opensWithEveryRecordInModelOrder()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, names);
    ManagementList *list = open(kind);
    QVERIFY(list);
    QCOMPARE(shown(list), names);
    // The very records of the model, not copies.
    select(list, 1);
    QCOMPARE(list->selectedRecord().get(),
        list->shownRecords()
            ->sourceModel()
            ->index(1, 0)
            .data(ObservableListModel::RecordRole)
            .value<QObject *>());
}

void ManagementListsTest::searchFollowsTheRulesOfTheKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("contacts: both lower-cased, active only")
        << u"contacts"_qs << u"ann"_qs << QStringList{u"Anna Smith"_qs, u"JOANNE"_qs, u"Mary (Ann) Lee"_qs};
    QTest::newRow("contacts: a pattern") << u"contacts"_qs << u"^j.*e$"_qs << QStringList{u"JOANNE"_qs};
    QTest::newRow("contacts: an alternative")
        << u"contacts"_qs << u"stone|smith"_qs << QStringList{u"Anna Smith"_qs, u"Bob Stone"_qs};
    QTest::newRow("contacts: an invalid pattern is a plain text")
        << u"contacts"_qs << u"(ann"_qs << QStringList{u"Mary (Ann) Lee"_qs};
    QTest::newRow("contacts: nothing matches") << u"contacts"_qs << u"zzz"_qs << QStringList{};
    QTest::newRow("companies: case as typed, lower")
        << u"companies"_qs << u"ab"_qs << QStringList{u"Zabel Abbey"_qs};
    QTest::newRow("companies: case as typed, upper")
        << u"companies"_qs << u"Ab"_qs << QStringList{u"Abacus Ltd"_qs, u"Zabel Abbey"_qs};
    QTest::newRow("users: by sign-in name, inactive too")
        << u"users"_qs << u"ANN"_qs << QStringList{u"Old Timer"_qs};
    QTest::newRow("users: by name or sign-in name")
        << u"users"_qs << u"^m"_qs << QStringList{u"Mia Manager"_qs};
    QTest::newRow("products: both lower-cased, active only")
        << u"products"_qs << u"WIDGET"_qs << QStringList{u"Widget Pro"_qs};
    QTest::newRow("products: a class of characters")
        << u"products"_qs << u"^[a-c]"_qs << QStringList{u"Cloud Seat"_qs};
    QTest::newRow("users: empty text lists everything again")
        << u"users"_qs << QString() << QStringList{u"Alex Admin"_qs, u"Mia Manager"_qs, u"Old Timer"_qs};
}

void ManagementListsTest::searchFollowsTheRulesOfTheKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    ManagementList *list = open(kind);
    search(list, u"zzz"_qs);
    search(list, text);
    QCOMPARE(shown(list), names);
    QCOMPARE(list->findChild<QWidget *>(u"emptyLabel"_qs)->isVisible(), names.isEmpty());
}

void ManagementListsTest::typingAloneChangesNothing()
{
    ManagementList *list = open(u"contacts"_qs);
    QTest::keyClicks(list->searchCriteria(), u"bob"_qs);
    QCOMPARE(shown(list).size(), 5);
    // A record the model gains meets the search of the last tap, not the text typed since.
    search(list, u"bob"_qs);
    list->searchCriteria()->setText(u"anna"_qs);
    VelquorModel::getInstance()->allGroupEmployees()->append(record<EmployeeVo>(u"Bobby Anna"_qs, true));
    QCOMPARE(shown(list), (QStringList{u"Bob Stone"_qs, u"Bobby Anna"_qs}));
}

void ManagementListsTest::barAndMenu_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("addIcon");
    QTest::newRow("contacts") << u"contacts"_qs << u"Employee Management"_qs << false;
    QTest::newRow("companies") << u"companies"_qs << u"Company Management"_qs << false;
    QTest::newRow("users") << u"users"_qs << u"User Management"_qs << true;
    QTest::newRow("products") << u"products"_qs << u"Product Management"_qs << false;
}

void ManagementListsTest::barAndMenu()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(bool, addIcon);
    ManagementList *list = open(kind);
    QCOMPARE(list->title(), title);
    QCOMPARE(list->viewMenu()->labels(),
        (QStringList{u"View"_qs, u"Edit"_qs, u"Delete"_qs, u"Back"_qs, u"Add"_qs, u"Help"_qs}));
    QCOMPARE(list->findChild<QToolButton *>(u"addIcon"_qs) != nullptr, addIcon);
    // Without a selected record, view, edit and delete do nothing.
    for (const QString &item : {u"View"_qs, u"Edit"_qs, u"Delete"_qs})
        list->viewMenu()->trigger(item);
    QCOMPARE(f->active(), list);
    QVERIFY(!list->callOut()->isOpen());
}

void ManagementListsTest::deleteAsksAndSendsOnlyAYesToThatQuestion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fromCallout");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("eventType");
    QTest::newRow("contacts, menu") << u"contacts"_qs << false
                                    << u"Are you sure want to delete  Employee -Bob Stone ?"_qs
                                    << VelquorEvent::EDIT_EMPLOYEE_EVENT;
    QTest::newRow("contacts, callout")
        << u"contacts"_qs << true << u"Are you sure want to delete  employee-Bob Stone ?"_qs
        << VelquorEvent::EDIT_EMPLOYEE_EVENT;
    QTest::newRow("companies, menu") << u"companies"_qs << false
                                     << u"Are you sure want to delete Company -Zabel Abbey ?"_qs
                                     << VelquorEvent::EDIT_COMPANY_EVENT;
    QTest::newRow("companies, callout")
        << u"companies"_qs << true << u"Are you sure want to delete comapny-Zabel Abbey ?"_qs
        << VelquorEvent::EDIT_COMPANY_EVENT;
    QTest::newRow("users, menu") << u"users"_qs << false
                                 << u"Are you sure want to delete  user -Mia Manager ?"_qs
                                 << VelquorEvent::EDIT_USER_EVENT;
    QTest::newRow("products, menu") << u"products"_qs << false
                                    << u"Are you sure want to delete  product -Widget Pro ?"_qs
                                    << VelquorEvent::EDIT_PRODUCT_EVENT;
    QTest::newRow("products, callout")
        << u"products"_qs << true << u"Are you sure want to delete  product-Widget Pro ?"_qs
        << VelquorEvent::EDIT_PRODUCT_EVENT;
    QTest::newRow("users, callout") << u"users"_qs << true
                                    << u"Are you sure want to delete  user -Mia Manager ?"_qs
                                    << VelquorEvent::EDIT_USER_EVENT;
}

void ManagementListsTest::deleteAsksAndSendsOnlyAYesToThatQuestion()
{
    QFETCH(QString, kind);
    QFETCH(bool, fromCallout);
    QFETCH(QString, question);
    QFETCH(QString, eventType);
    ManagementList *list = open(kind);
    select(list, 1);
    const std::shared_ptr<QObject> chosen = list->selectedRecord();
    VelquorConfirmationCallout *asked = fromCallout ? list->managementCallout()->callOut() : list->callOut();
    auto ask = [&] {
        if (fromCallout) {
            list->onTimerComplete();
            QVERIFY(list->managementCallout()->isOpen());
            QTest::mouseClick(
                list->managementCallout()->findChild<QToolButton *>(u"deleteIcon"_qs), Qt::LeftButton);
            QVERIFY(!list->managementCallout()->isOpen());
        } else {
            list->viewMenu()->trigger(u"Delete"_qs);
        }
        QVERIFY(asked->isOpen());
        QCOMPARE(asked->message(), question);
    };

    // "No", then a tap beside the question after an earlier "Yes": nothing is sent.
    ask();
    QTest::mouseClick(asked->findChild<QPushButton *>(u"noButton"_qs), Qt::LeftButton);
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(chosen->property("isActive").toBool());

    ask();
    QTest::mouseClick(asked->findChild<QPushButton *>(u"yesButton"_qs), Qt::LeftButton);
    QCOMPARE(RecordingCommand::events().size(), 1);
    const VelquorEvent sent = RecordingCommand::events().takeFirst();
    QCOMPARE(sent.type(), eventType);
    // Only the kind's own payload field carries the record.
    const QList<QObject *> payloads{
        sent.newEmployeeVo.get(), sent.newCompanyVo.get(), sent.newUserVo.get(), sent.newProductVo.get()};
    QCOMPARE(payloads.count(nullptr), 3);
    QObject *payload = *std::find_if(payloads.cbegin(), payloads.cend(), [](QObject *p) { return p; });
    QCOMPARE(payload, chosen.get());
    QVERIFY(!chosen->property("isActive").toBool());
    // Nothing else of the record is touched.
    QCOMPARE(chosen->property("modifiedBy").toInt(), 0);
    QVERIFY(!chosen->property("modifiedOn").toDateTime().isValid());

    chosen->setProperty("isActive", true);
    ask();
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, {5, 5});
    QTRY_VERIFY(!asked->isOpen());
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(chosen->property("isActive").toBool());
}

void ManagementListsTest::longPressOpensTheCalloutOnTheSelectedRecord_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("touch");
    QTest::addColumn<int>("delay");
    QTest::newRow("contacts, finger") << u"contacts"_qs << true << 2000;
    QTest::newRow("contacts, mouse") << u"contacts"_qs << false << 2000;
    QTest::newRow("companies, finger") << u"companies"_qs << true << 1000;
    QTest::newRow("users, mouse") << u"users"_qs << false << 1000;
    QTest::newRow("products, finger") << u"products"_qs << true << 1000;
}

void ManagementListsTest::longPressOpensTheCalloutOnTheSelectedRecord()
{
    QFETCH(QString, kind);
    QFETCH(bool, touch);
    QFETCH(int, delay);
    ManagementList *list = open(kind);
    QWidget *viewport = list->list()->viewport();
    const QPoint second = list->list()->visualRect(list->shownRecords()->index(1, 0)).center();
    auto press = [&] {
        if (touch)
            QTest::touchEvent(viewport, touchScreen).press(0, second, viewport);
        else
            QTest::mousePress(viewport, Qt::LeftButton, {}, second);
    };
    auto release = [&] {
        if (touch)
            QTest::touchEvent(viewport, touchScreen).release(0, second, viewport);
        else
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, second);
    };

    // Released before the delay: the timer goes with the finger and nothing opens.
    press();
    QVERIFY(list->timer());
    QVERIFY(list->timer()->isActive());
    QCOMPARE(list->timer()->interval(), delay);
    release();
    QVERIFY(!list->timer());
    QVERIFY(!list->managementCallout()->isOpen());

    // Held: the first tick opens the callout on the selected record, the row pressed.
    press();
    QVERIFY(QMetaObject::invokeMethod(list->timer(), "timeout"));
    QVERIFY(!list->timer());
    QVERIFY(list->managementCallout()->isOpen());
    QCOMPARE(list->managementCallout()->currentRecord(), list->selectedRecord());
    QCOMPARE(list->managementCallout()->currentRecord().get(),
        list->shownRecords()->index(1, 0).data(ObservableListModel::RecordRole).value<QObject *>());
    QCOMPARE(list->managementCallout()->verticalPosition(), Callout::Start);
    QCOMPARE(list->managementCallout()->horizontalPosition(), Callout::Middle);
    release();
    QVERIFY(list->managementCallout()->isOpen());
}

void ManagementListsTest::calloutIconsOpenTheForms()
{
    ManagementList *list = open(u"contacts"_qs);
    select(list, 2);
    const auto chosen = std::static_pointer_cast<EmployeeVo>(list->selectedRecord());
    list->onTimerComplete();
    QTest::mouseClick(list->managementCallout()->findChild<QToolButton *>(u"editIcon"_qs), Qt::LeftButton);
    QCOMPARE(f->active()->metaObject()->className(), "EditEmployee");
    QCOMPARE(f->active()->data().value<std::shared_ptr<EmployeeVo>>(), chosen);
    f->navigator()->popView();
    f->settle();
    list = qobject_cast<ManagementList *>(f->active());
    // Built anew: nothing is selected, so the menu's view does nothing until a row is chosen.
    list->viewMenu()->trigger(u"View"_qs);
    QCOMPARE(f->active(), list);
    select(list, 0);
    list->viewMenu()->trigger(u"View"_qs);
    QCOMPARE(f->active()->metaObject()->className(), "ViewEmployee");
}

void ManagementListsTest::userCalloutStaysOpenUntilTheListIsTouched()
{
    for (const QString &kind : {u"users"_qs, u"contacts"_qs}) {
        ManagementList *list = open(kind);
        select(list, 0);
        list->onTimerComplete();
        QVERIFY(list->managementCallout()->isOpen());
        // A tap on the title bar: only the contacts' callout closes on losing the focus.
        QTest::mouseClick(list->actionBar(), Qt::LeftButton, {}, {list->actionBar()->width() / 2, 5});
        QCOMPARE(list->managementCallout()->isOpen(), kind == u"users"_qs);
        QTest::mousePress(list->list()->viewport(), Qt::LeftButton, {}, {5, 5});
        QVERIFY(!list->managementCallout()->isOpen());
        QTest::mouseRelease(list->list()->viewport(), Qt::LeftButton, {}, {5, 5});
        f->navigator()->popView();
        f->settle();
    }
}

QTEST_MAIN(ManagementListsTest)
#include "tst_managementlists.moc"
