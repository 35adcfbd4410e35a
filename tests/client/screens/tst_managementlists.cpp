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

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <cmath>

namespace {
// Builds a model record of type T. The branches are chosen at compile time, so a type needs only
// the setter its own branch names; types other than companies and products have to offer setName.
// An inactive record is one that the lists show as deleted.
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

// A user also has a sign-in name, which the search looks at. The role is the same for all of them
// and forms the second half of the line under the name.
std::shared_ptr<UserVO> user(const QString &name, const QString &userName, bool active)
{
    auto r = record<UserVO>(name, active);
    r->setUserName(userName);
    r->setRole(QStringLiteral("TEAM MEMBER"));
    return r;
}

// The names shown by a list, top to bottom.
QStringList shown(const ManagementList *list)
{
    // Reads the filtered model behind the list, so rows hidden by a search are left out. The
    // display text is the bare name; the word for a deleted record comes from the accessible text
    // role.
    QStringList names;
    for (int row = 0; row < list->shownRecords()->rowCount(); ++row)
        names << list->shownRecords()->index(row, 0).data().toString();
    return names;
}
} // namespace

// Each data row starts with a new fixture and freshly filled model lists. A test opens one of the
// four lists by its kind, works on it through select and search, and checks the result through the
// list's model, its callouts or the recorded events.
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
    void emptyListQuotesTheSearchAsTyped();
    void barAndMenu_data();
    void barAndMenu();
    void deleteAsksAndSendsOnlyAYesToThatQuestion_data();
    void deleteAsksAndSendsOnlyAYesToThatQuestion();
    void longPressOpensTheCalloutOnTheSelectedRecord_data();
    void longPressOpensTheCalloutOnTheSelectedRecord();
    void rightClickOpensTheActionsOfTheRowUnderThePointer_data();
    void rightClickOpensTheActionsOfTheRowUnderThePointer();
    void aScreenReaderReadsARowAsItIsShown_data();
    void aScreenReaderReadsARowAsItIsShown();
    void calloutIconsOpenTheForms();
    void userCalloutStaysOpenUntilTheListIsTouched();

private:
    ManagementList *open(const QString &kind);
    void select(ManagementList *list, int row);
    void search(ManagementList *list, const QString &text);

    std::unique_ptr<ScreenFixture> f;
    // Made once with the test object and shared by all rows.
    QPointingDevice *touchScreen = QTest::createTouchDevice();
};

void ManagementListsTest::init()
{
    f = std::make_unique<ScreenFixture>();
    // The edit events go to RecordingCommand, so a confirmed delete ends up in
    // RecordingCommand::events(), where the delete test can inspect it.
    for (const QString &type : {VelquorEvent::EDIT_EMPLOYEE_EVENT, VelquorEvent::EDIT_COMPANY_EVENT,
             VelquorEvent::EDIT_USER_EVENT, VelquorEvent::EDIT_PRODUCT_EVENT})
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
    VelquorModel *model = VelquorModel::getInstance();
    // The names are picked for the searches. "ann" is found in Anna, JOANNE and Mary (Ann), also
    // in the inactive Annette Gone, which a search has to leave out. In all four lists the second
    // record is active, as the delete test needs.
    model->allGroupEmployees()->setRecords({record<EmployeeVo>(QStringLiteral("Anna Smith"), true),
        record<EmployeeVo>(QStringLiteral("Bob Stone"), true),
        record<EmployeeVo>(QStringLiteral("JOANNE"), true),
        record<EmployeeVo>(QStringLiteral("Annette Gone"), false),
        record<EmployeeVo>(QStringLiteral("Mary (Ann) Lee"), true)});
    // "ab" in lower case occurs only in Zabel, "Ab" in Abacus and Abbey. That makes the
    // case-sensitive search of companies visible. Abandoned Co would match "Ab" too, but it is
    // inactive.
    model->allGroupCompnies()->setRecords({record<CompanyVo>(QStringLiteral("Abacus Ltd"), true),
        record<CompanyVo>(QStringLiteral("Zabel Abbey"), true),
        record<CompanyVo>(QStringLiteral("Abandoned Co"), false)});
    // Old Timer is inactive and has "ann" only in the sign-in name, so finding him proves two
    // rules at once.
    model->allGroupUsersCollection()->setRecords(
        {user(QStringLiteral("Alex Admin"), QStringLiteral("admin"), true),
            user(QStringLiteral("Mia Manager"), QStringLiteral("mia.m"), true),
            user(QStringLiteral("Old Timer"), QStringLiteral("gone.ann"), false)});
    model->allGroupProducts()->setRecords({record<ProductVo>(QStringLiteral("Cloud Seat"), true),
        record<ProductVo>(QStringLiteral("Widget Pro"), true),
        record<ProductVo>(QStringLiteral("Widget Classic"), false)});
    // The only product with a description; the screen reader test expects it as the second line of
    // its row.
    model->allGroupProducts()->at(1)->setDescription(QStringLiteral("the widget for professionals"));
}

void ManagementListsTest::cleanup()
{
    f.reset();
}

// Pushes the list of the given kind and returns it, or null if the active view is not a
// ManagementList. A kind other than the three named opens the users, so a misspelt one raises no
// error here.
ManagementList *ManagementListsTest::open(const QString &kind)
{
    if (kind == QStringLiteral("contacts"))
        f->navigator()->pushView<EmployeeManagement>();
    else if (kind == QStringLiteral("companies"))
        f->navigator()->pushView<CompanyManagement>();
    else if (kind == QStringLiteral("products"))
        f->navigator()->pushView<ProductManagement>();
    else
        f->navigator()->pushView<UserManagement>();
    f->settle();
    return qobject_cast<ManagementList *>(f->active());
}

void ManagementListsTest::select(ManagementList *list, int row)
{
    // Selects as a user does, by a click on the row's centre. visualRect is in viewport
    // coordinates, so the click goes to the viewport and not to the list. The row has to be in
    // view for the click to land on it.
    const QRect rect = list->list()->visualRect(list->shownRecords()->index(row, 0));
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, rect.center());
}

void ManagementListsTest::search(ManagementList *list, const QString &text)
{
    // Clears the field, types the text and taps the search icon. The tap is needed: typing alone
    // leaves the list as it is.
    list->searchCriteria()->clear();
    QTest::keyClicks(list->searchCriteria(), text);
    QTest::mouseClick(list->findChild<QToolButton *>(QStringLiteral("searchIcon")), Qt::LeftButton);
}

// Lists hold inactive records too when they open, whatever their kind; only a search may drop
// them. The plain names and the told texts are kept in two columns because they come from two
// roles of the same row.
void ManagementListsTest::opensWithEveryRecordInModelOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("names");
    // What each row tells, to the eye and to a screen reader: a deleted record says so.
    QTest::addColumn<QStringList>("told");
    const QString deleted = QStringLiteral(" (deleted)");
    QTest::newRow("contacts") << QStringLiteral("contacts")
                              << QStringList{QStringLiteral("Anna Smith"), QStringLiteral("Bob Stone"),
                                     QStringLiteral("JOANNE"), QStringLiteral("Annette Gone"),
                                     QStringLiteral("Mary (Ann) Lee")}
                              << QStringList{QStringLiteral("Anna Smith"), QStringLiteral("Bob Stone"),
                                     QStringLiteral("JOANNE"), QStringLiteral("Annette Gone") + deleted,
                                     QStringLiteral("Mary (Ann) Lee")};
    QTest::newRow("companies") << QStringLiteral("companies")
                               << QStringList{QStringLiteral("Abacus Ltd"), QStringLiteral("Zabel Abbey"),
                                      QStringLiteral("Abandoned Co")}
                               << QStringList{QStringLiteral("Abacus Ltd"), QStringLiteral("Zabel Abbey"),
                                      QStringLiteral("Abandoned Co") + deleted};
    QTest::newRow("users") << QStringLiteral("users")
                           << QStringList{QStringLiteral("Alex Admin"), QStringLiteral("Mia Manager"),
                                  QStringLiteral("Old Timer")}
                           << QStringList{QStringLiteral("Alex Admin"), QStringLiteral("Mia Manager"),
                                  QStringLiteral("Old Timer") + deleted};
    QTest::newRow("products") << QStringLiteral("products")
                              << QStringList{QStringLiteral("Cloud Seat"), QStringLiteral("Widget Pro"),
                                     QStringLiteral("Widget Classic")}
                              << QStringList{QStringLiteral("Cloud Seat"), QStringLiteral("Widget Pro"),
                                     QStringLiteral("Widget Classic") + deleted};
}

void ManagementListsTest::opensWithEveryRecordInModelOrder()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, names);
    QFETCH(QStringList, told);
    ManagementList *list = open(kind);
    QVERIFY(list);
    QCOMPARE(shown(list), names);
    QStringList heard;
    for (int row = 0; row < list->shownRecords()->rowCount(); ++row)
        heard << list->shownRecords()->index(row, 0).data(Qt::AccessibleTextRole).toString();
    QCOMPARE(heard, told);
    // The very records of the model, not copies.
    select(list, 1);
    // Compares addresses. No search is active yet, so row 1 of the list is row 1 of the source
    // model, and the selected record has to be the object stored there.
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
    // Lower-casing both sides turns JOANNE into "joanne", which contains "ann". Annette Gone
    // matches as well but is inactive.
    QTest::newRow("contacts: both lower-cased, active only")
        << QStringLiteral("contacts") << QStringLiteral("ann")
        << QStringList{
               QStringLiteral("Anna Smith"), QStringLiteral("JOANNE"), QStringLiteral("Mary (Ann) Lee")};
    // The pattern is held against the lower-cased name: "joanne" begins with j and ends with e.
    QTest::newRow("contacts: a pattern")
        << QStringLiteral("contacts") << QStringLiteral("^j.*e$") << QStringList{QStringLiteral("JOANNE")};
    // The result keeps the model's order, Anna Smith before Bob Stone, although the pattern names
    // stone first.
    QTest::newRow("contacts: an alternative")
        << QStringLiteral("contacts") << QStringLiteral("stone|smith")
        << QStringList{QStringLiteral("Anna Smith"), QStringLiteral("Bob Stone")};
    QTest::newRow("contacts: an invalid pattern is a plain text") << QStringLiteral(
        "contacts") << QStringLiteral("(ann") << QStringList{QStringLiteral("Mary (Ann) Lee")};
    // "C++" is no pattern in the field's grammar (a repeat cannot repeat), not a possessive repeat
    // that finds every name with a "c".
    QTest::newRow("products: a repeated repeat is a plain text")
        << QStringLiteral("products") << QStringLiteral("C++") << QStringList{};
    // Read as a possessive repeat, this would find "an" in Anna and others. As plain text it
    // occurs in no name.
    QTest::newRow("contacts: a repeated repeat is a plain text")
        << QStringLiteral("contacts") << QStringLiteral("an{1}+") << QStringList{};
    // A question mark after a repeat is allowed, unlike a second plus, so this stays a pattern and
    // matches "joanne".
    QTest::newRow("contacts: a lazy repeat is a pattern")
        << QStringLiteral("contacts") << QStringLiteral("^jo.+?e$") << QStringList{QStringLiteral("JOANNE")};
    QTest::newRow("contacts: nothing matches")
        << QStringLiteral("contacts") << QStringLiteral("zzz") << QStringList{};
    QTest::newRow("companies: case as typed, lower")
        << QStringLiteral("companies") << QStringLiteral("ab") << QStringList{QStringLiteral("Zabel Abbey")};
    QTest::newRow("companies: case as typed, upper")
        << QStringLiteral("companies") << QStringLiteral("Ab")
        << QStringList{QStringLiteral("Abacus Ltd"), QStringLiteral("Zabel Abbey")};
    // "Old Timer" has no "ann" in it; the match is in the sign-in name "gone.ann", after the typed
    // text is lower-cased.
    QTest::newRow("users: by sign-in name, inactive too")
        << QStringLiteral("users") << QStringLiteral("ANN") << QStringList{QStringLiteral("Old Timer")};
    QTest::newRow("users: by name or sign-in name")
        << QStringLiteral("users") << QStringLiteral("^m") << QStringList{QStringLiteral("Mia Manager")};
    // Widget Classic matches the text as well but is inactive, so only Widget Pro is left.
    QTest::newRow("products: both lower-cased, active only") << QStringLiteral(
        "products") << QStringLiteral("WIDGET") << QStringList{QStringLiteral("Widget Pro")};
    // Of the lower-cased names only "cloud seat" starts with a letter from a to c.
    QTest::newRow("products: a class of characters") << QStringLiteral("products") << QStringLiteral("^[a-c]")
                                                     << QStringList{QStringLiteral("Cloud Seat")};
    // The search before this one emptied the list, so all three names have to come back, the
    // inactive Old Timer among them.
    QTest::newRow("users: empty text lists everything again")
        << QStringLiteral("users") << QString()
        << QStringList{
               QStringLiteral("Alex Admin"), QStringLiteral("Mia Manager"), QStringLiteral("Old Timer")};
}

void ManagementListsTest::searchFollowsTheRulesOfTheKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    ManagementList *list = open(kind);
    // A search without a match comes first, so the list is empty before the real one. Without it,
    // the row with the empty text would pass even if the tap did nothing. It also shows that a
    // search looks at the whole model and not at what the last one left.
    search(list, QStringLiteral("zzz"));
    search(list, text);
    QCOMPARE(shown(list), names);
    // The notice about an empty result is visible exactly when no name is left.
    QCOMPARE(list->findChild<QWidget *>(QStringLiteral("emptyLabel"))->isVisible(), names.isEmpty());
}

void ManagementListsTest::typingAloneChangesNothing()
{
    ManagementList *list = open(QStringLiteral("contacts"));
    QTest::keyClicks(list->searchCriteria(), QStringLiteral("bob"));
    // All five contacts are still shown, because the icon has not been tapped.
    QCOMPARE(shown(list).size(), 5);
    // A record the model gains meets the search of the last tap, not the text typed since.
    search(list, QStringLiteral("bob"));
    // The field now reads "anna" while the last tap searched for "bob". Bobby Anna fits both, but
    // Anna Smith staying hidden shows that "bob" still decides.
    list->searchCriteria()->setText(QStringLiteral("anna"));
    VelquorModel::getInstance()->allGroupEmployees()->append(
        record<EmployeeVo>(QStringLiteral("Bobby Anna"), true));
    QCOMPARE(shown(list), (QStringList{QStringLiteral("Bob Stone"), QStringLiteral("Bobby Anna")}));
}

void ManagementListsTest::emptyListQuotesTheSearchAsTyped()
{
    ManagementList *list = open(QStringLiteral("contacts"));
    // Typed into the search field, markup is text: an "<img>" read as markup would have the
    // label load the file it names.
    const QString typed = QStringLiteral("<b>zz</b><img src=\"nothing.png\">");
    // No contact matches this text, so the list is empty and the notice quotes it. The accessible
    // name is compared with the typed characters, tags included.
    search(list, typed);
    QVERIFY(shown(list).isEmpty());
    auto *empty = list->findChild<QLabel *>(QStringLiteral("emptyLabel"));
    QTRY_VERIFY(empty->isVisible());
    // What a screen reader reads out is what the label draws.
    QCOMPARE(QAccessible::queryAccessibleInterface(empty)->text(QAccessible::Name),
        QStringLiteral("No record matches \"%1\".").arg(typed));
}

void ManagementListsTest::barAndMenu_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("addIcon");
    QTest::newRow("contacts") << QStringLiteral("contacts") << QStringLiteral("Employee Management") << false;
    QTest::newRow("companies") << QStringLiteral("companies") << QStringLiteral("Company Management")
                               << false;
    // Only the list of users has an add icon in its bar.
    QTest::newRow("users") << QStringLiteral("users") << QStringLiteral("User Management") << true;
    QTest::newRow("products") << QStringLiteral("products") << QStringLiteral("Product Management") << false;
}

void ManagementListsTest::barAndMenu()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(bool, addIcon);
    ManagementList *list = open(kind);
    QCOMPARE(list->title(), title);
    // The menu has the same six entries in the same order for each kind.
    QCOMPARE(list->viewMenu()->labels(),
        (QStringList{QStringLiteral("View"), QStringLiteral("Edit"), QStringLiteral("Delete"),
            QStringLiteral("Back"), QStringLiteral("Add"), QStringLiteral("Help")}));
    // findChild returns null for a missing icon, so one comparison covers both the list that has
    // it and those that do not.
    QCOMPARE(list->findChild<QToolButton *>(QStringLiteral("addIcon")) != nullptr, addIcon);
    // Without a selected record, view, edit and delete do nothing.
    for (const QString &item : {QStringLiteral("View"), QStringLiteral("Edit"), QStringLiteral("Delete")})
        list->viewMenu()->trigger(item);
    QCOMPARE(f->active(), list);
    // Delete without a record must not even ask: the question stays closed.
    QVERIFY(!list->callOut()->isOpen());
}

// The questions are compared character by character, spaces included, and the menu and the callout
// word them differently. For contacts the menu asks about "Employee -Bob Stone", the callout about
// "employee-Bob Stone".
void ManagementListsTest::deleteAsksAndSendsOnlyAYesToThatQuestion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fromCallout");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("eventType");
    QTest::newRow("contacts, menu") << QStringLiteral("contacts") << false
                                    << QStringLiteral("Are you sure want to delete  Employee -Bob Stone ?")
                                    << VelquorEvent::EDIT_EMPLOYEE_EVENT;
    QTest::newRow("contacts, callout") << QStringLiteral("contacts") << true
                                       << QStringLiteral("Are you sure want to delete  employee-Bob Stone ?")
                                       << VelquorEvent::EDIT_EMPLOYEE_EVENT;
    QTest::newRow("companies, menu") << QStringLiteral("companies") << false
                                     << QStringLiteral("Are you sure want to delete Company -Zabel Abbey ?")
                                     << VelquorEvent::EDIT_COMPANY_EVENT;
    QTest::newRow("companies, callout") << QStringLiteral("companies") << true
                                        << QStringLiteral("Are you sure want to delete comapny-Zabel Abbey ?")
                                        << VelquorEvent::EDIT_COMPANY_EVENT;
    QTest::newRow("users, menu") << QStringLiteral("users") << false
                                 << QStringLiteral("Are you sure want to delete  user -Mia Manager ?")
                                 << VelquorEvent::EDIT_USER_EVENT;
    QTest::newRow("products, menu") << QStringLiteral("products") << false
                                    << QStringLiteral("Are you sure want to delete  product -Widget Pro ?")
                                    << VelquorEvent::EDIT_PRODUCT_EVENT;
    QTest::newRow("products, callout") << QStringLiteral("products") << true
                                       << QStringLiteral("Are you sure want to delete  product-Widget Pro ?")
                                       << VelquorEvent::EDIT_PRODUCT_EVENT;
    QTest::newRow("users, callout") << QStringLiteral("users") << true
                                    << QStringLiteral("Are you sure want to delete  user -Mia Manager ?")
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
    // Shares ownership of the record, so it can still be examined after the delete has been sent.
    const std::shared_ptr<QObject> chosen = list->selectedRecord();
    // There are two question pop-ups: the list's own, opened from the menu, and that of the
    // callout with the actions. The test has to watch the one that its path opens.
    VelquorConfirmationCallout *asked = fromCallout ? list->managementCallout()->callOut() : list->callOut();
    auto ask = [&] {
        if (fromCallout) {
            // Called directly in place of a held press, whose timing has a test of its own.
            list->onTimerComplete();
            QVERIFY(list->managementCallout()->isOpen());
            QTest::mouseClick(
                list->managementCallout()->findChild<QToolButton *>(QStringLiteral("deleteIcon")),
                Qt::LeftButton);
            // The callout with the actions has to close when its delete icon is tapped, leaving
            // the question alone on the screen.
            QVERIFY(!list->managementCallout()->isOpen());
        } else {
            list->viewMenu()->trigger(QStringLiteral("Delete"));
        }
        QVERIFY(asked->isOpen());
        QCOMPARE(asked->message(), question);
    };

    // "No", then a tap beside the question after an earlier "Yes": nothing is sent.
    ask();
    // After "No" there is no event and the record is still active.
    QTest::mouseClick(asked->findChild<QPushButton *>(QStringLiteral("noButton")), Qt::LeftButton);
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(chosen->property("isActive").toBool());

    ask();
    QTest::mouseClick(asked->findChild<QPushButton *>(QStringLiteral("yesButton")), Qt::LeftButton);
    QCOMPARE(RecordingCommand::events().size(), 1);
    // Taken out of the recorded events, so that the list is empty again and the check at the end
    // sees only what the last question sends.
    const VelquorEvent sent = RecordingCommand::events().takeFirst();
    QCOMPARE(sent.type(), eventType);
    // Only the kind's own payload field carries the record.
    const QList<QObject *> payloads{
        sent.newEmployeeVo.get(), sent.newCompanyVo.get(), sent.newUserVo.get(), sent.newProductVo.get()};
    // Three of the four fields are null, so exactly one carries a record. This also makes it
    // certain that the search in the next step finds an entry to dereference.
    QCOMPARE(payloads.count(nullptr), 3);
    QObject *payload = *std::find_if(payloads.cbegin(), payloads.cend(), [](QObject *p) { return p; });
    QVERIFY(!payload->property("isActive").toBool());
    // The record sent is the chosen one retired, and nothing else of it is touched.
    const QMetaObject *meta = chosen->metaObject();
    QCOMPARE(payload->metaObject(), meta);
    // Starts after QObject's own properties, which leaves out objectName, and goes through those
    // that the record's class declares or inherits beyond them.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant sentValue = property.read(payload), chosenValue = property.read(chosen.get());
        // An unknown price is not-a-number, which equals nothing, itself included.
        const bool bothNaN = sentValue.userType() == QMetaType::Double && std::isnan(sentValue.toDouble())
            && std::isnan(chosenValue.toDouble());
        // isActive is left out because it is the one property meant to differ: false in the record
        // sent, true in the chosen one.
        if (QByteArrayView(property.name()) != "isActive" && !bothNaN)
            QCOMPARE(sentValue, chosenValue);
    }
    // init set neither value, so 0 and an invalid date mean that the delete wrote no user and no
    // time into the list's record.
    QCOMPARE(chosen->property("modifiedBy").toInt(), 0);
    QVERIFY(!chosen->property("modifiedOn").toDateTime().isValid());
    // The list's record stays as loaded until the server has kept the delete and the list is
    // reloaded: a refused or failed delete leaves it active, and a later edit of it does not
    // send it retired.
    QVERIFY(payload != chosen.get());
    QVERIFY(chosen->property("isActive").toBool());

    chosen->setProperty("isActive", true);
    ask();
    // A tap on the list beside the question closes it without an answer. The "Yes" given to the
    // earlier question must not count for this one, so no event may follow.
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, {5, 5});
    QTRY_VERIFY(!asked->isOpen());
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(chosen->property("isActive").toBool());
}

// The delay is in milliseconds and depends on the kind: contacts wait two seconds, the others one.
// Finger and mouse have to behave alike.
void ManagementListsTest::longPressOpensTheCalloutOnTheSelectedRecord_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("touch");
    QTest::addColumn<int>("delay");
    QTest::newRow("contacts, finger") << QStringLiteral("contacts") << true << 2000;
    QTest::newRow("contacts, mouse") << QStringLiteral("contacts") << false << 2000;
    QTest::newRow("companies, finger") << QStringLiteral("companies") << true << 1000;
    QTest::newRow("users, mouse") << QStringLiteral("users") << false << 1000;
    QTest::newRow("products, finger") << QStringLiteral("products") << true << 1000;
}

void ManagementListsTest::longPressOpensTheCalloutOnTheSelectedRecord()
{
    QFETCH(QString, kind);
    QFETCH(bool, touch);
    QFETCH(int, delay);
    ManagementList *list = open(kind);
    QWidget *viewport = list->list()->viewport();
    const QPoint second = list->list()->visualRect(list->shownRecords()->index(1, 0)).center();
    // Presses the second row by finger or by mouse. The touch sequence is sent when its temporary
    // object is destroyed at the end of the statement, so press and release arrive as two separate
    // events.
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
    // The timer exists only while a press is pending: it is there after the press and the pointer
    // is null again after the release.
    QVERIFY(list->timer());
    QVERIFY(list->timer()->isActive());
    QCOMPARE(list->timer()->interval(), delay);
    release();
    QVERIFY(!list->timer());
    QVERIFY(!list->managementCallout()->isOpen());

    // Held: the first tick opens the callout on the selected record, the row pressed.
    press();
    // Fires the timer's signal by name, so the test does not wait for the real delay.
    // QTimer::timeout is a private signal and cannot be emitted from here directly.
    QVERIFY(QMetaObject::invokeMethod(list->timer(), "timeout"));
    // The timer is gone after its first tick, so holding on longer cannot open the callout a
    // second time.
    QVERIFY(!list->timer());
    QVERIFY(list->managementCallout()->isOpen());
    QCOMPARE(list->managementCallout()->currentRecord(), list->selectedRecord());
    QCOMPARE(list->managementCallout()->currentRecord().get(),
        list->shownRecords()->index(1, 0).data(ObservableListModel::RecordRole).value<QObject *>());
    QCOMPARE(list->managementCallout()->verticalPosition(), Callout::Start);
    QCOMPARE(list->managementCallout()->horizontalPosition(), Callout::Middle);
    release();
    // Lifting the finger after the callout has opened must not close it, or the user could never
    // reach its icons.
    QVERIFY(list->managementCallout()->isOpen());
}

void ManagementListsTest::rightClickOpensTheActionsOfTheRowUnderThePointer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("row"); // the row clicked; -1: below the last row
    QTest::newRow("contacts, second row") << QStringLiteral("contacts") << 1;
    // The third company is the inactive Abandoned Co, so the actions open on a deleted record as
    // well.
    QTest::newRow("companies, third row") << QStringLiteral("companies") << 2;
    QTest::newRow("users, first row") << QStringLiteral("users") << 0;
    QTest::newRow("products, second row") << QStringLiteral("products") << 1;
    QTest::newRow("contacts, below the rows") << QStringLiteral("contacts") << -1;
}

void ManagementListsTest::rightClickOpensTheActionsOfTheRowUnderThePointer()
{
    QFETCH(QString, kind);
    QFETCH(int, row);
    ManagementList *list = open(kind);
    QListView *view = list->list();
    // Another row chosen before: the click is about the row it lands on, not that one.
    select(list, row == 0 ? 1 : 0);
    // Finds the blank area of the list: a point 10 pixels below the bottom of the last row, used
    // when the row is -1.
    const QRect last = view->visualRect(list->shownRecords()->index(list->shownRecords()->rowCount() - 1, 0));
    const QPoint at = row >= 0 ? view->visualRect(list->shownRecords()->index(row, 0)).center()
                               : QPoint(last.center().x(), last.bottom() + 10);
    // The point has to lie inside the viewport; otherwise the click would land on another widget
    // and the test would say nothing about the list.
    QVERIFY(view->viewport()->rect().contains(at));
    // Through the window, so the click becomes a context-menu request the way it does for
    // a user.
    QWindow *window = view->window()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, {}, view->viewport()->mapTo(view->window(), at));
    ManagementCallout *actions = list->managementCallout();
    // Below the rows nothing may open, although a row is still selected from the click before.
    if (row < 0) {
        QVERIFY(!actions->isOpen());
        return;
    }
    QTRY_VERIFY(actions->isOpen());
    // The right click also moved the selection: callout and list now agree on the row under the
    // pointer and no longer on the one chosen first.
    QCOMPARE(actions->currentRecord(), list->selectedRecord());
    QCOMPARE(actions->currentRecord().get(),
        list->shownRecords()->index(row, 0).data(ObservableListModel::RecordRole).value<QObject *>());
    // The same callout as a held press opens: placed the same way, with nothing pending.
    QCOMPARE(actions->verticalPosition(), Callout::Start);
    QCOMPARE(actions->horizontalPosition(), Callout::Middle);
    QVERIFY(!list->timer());
}

void ManagementListsTest::aScreenReaderReadsARowAsItIsShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // the line under the name; none for one-line rows
    QTest::newRow("a contact") << QStringLiteral("contacts") << 1 << QStringLiteral("Bob Stone") << QString();
    QTest::newRow("a deleted contact")
        << QStringLiteral("contacts") << 3 << QStringLiteral("Annette Gone (deleted)") << QString();
    // The second line joins the sign-in name and the role with a middle dot that has two spaces on
    // either side.
    QTest::newRow("a user, with user name and role")
        << QStringLiteral("users") << 1 << QStringLiteral("Mia Manager")
        << QStringLiteral("mia.m  \u00b7  TEAM MEMBER");
    QTest::newRow("a product, with its description")
        << QStringLiteral("products") << 1 << QStringLiteral("Widget Pro")
        << QStringLiteral("the widget for professionals");
}

void ManagementListsTest::aScreenReaderReadsARowAsItIsShown()
{
    QFETCH(QString, kind);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, description);
    ManagementList *list = open(kind);
    // Asks Qt's accessibility layer as a screen reader would. An item view presents itself there
    // as a table, so a row is read through the cell in column 0, with the name and the line under
    // it as two separate texts.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(list->list());
    QVERIFY(spoken && spoken->tableInterface());
    QAccessibleInterface *line = spoken->tableInterface()->cellAt(row, 0);
    QVERIFY(line);
    QCOMPARE(line->text(QAccessible::Name), name);
    QCOMPARE(line->text(QAccessible::Description), description);
}

void ManagementListsTest::calloutIconsOpenTheForms()
{
    ManagementList *list = open(QStringLiteral("contacts"));
    select(list, 2);
    // The contacts list holds EmployeeVo records, which makes the static cast valid. The result
    // shares ownership, so the record outlives the list's selection.
    const auto chosen = std::static_pointer_cast<EmployeeVo>(list->selectedRecord());
    list->onTimerComplete();
    QTest::mouseClick(
        list->managementCallout()->findChild<QToolButton *>(QStringLiteral("editIcon")), Qt::LeftButton);
    QCOMPARE(f->active()->metaObject()->className(), "EditEmployee");
    // Compares the pointers: the form gets the selected record itself, not a copy with the same
    // values.
    QCOMPARE(f->active()->data().value<std::shared_ptr<EmployeeVo>>(), chosen);
    f->navigator()->popView();
    f->settle();
    // The pointer from before the visit to the form must not be used any more, so the list now on
    // top is fetched again.
    list = qobject_cast<ManagementList *>(f->active());
    // Built anew: nothing is selected, so the menu's view does nothing until a row is chosen.
    list->viewMenu()->trigger(QStringLiteral("View"));
    QCOMPARE(f->active(), list);
    select(list, 0);
    list->viewMenu()->trigger(QStringLiteral("View"));
    QCOMPARE(f->active()->metaObject()->className(), "ViewEmployee");
}

void ManagementListsTest::userCalloutStaysOpenUntilTheListIsTouched()
{
    // Each pass pops its list at the end, so the next kind is pushed onto the same screen as the
    // one before.
    for (const QString &kind : {QStringLiteral("users"), QStringLiteral("contacts")}) {
        ManagementList *list = open(kind);
        select(list, 0);
        list->onTimerComplete();
        QVERIFY(list->managementCallout()->isOpen());
        // A tap on the title bar: only the contacts' callout closes on losing the focus.
        QTest::mouseClick(list->actionBar(), Qt::LeftButton, {}, {list->actionBar()->width() / 2, 5});
        // After the tap the users' callout is still open, while that of the contacts has closed.
        QCOMPARE(list->managementCallout()->isOpen(), kind == QStringLiteral("users"));
        // A press is enough to close the users' callout; it does not wait for the release. For
        // contacts it is closed already and has to stay so.
        QTest::mousePress(list->list()->viewport(), Qt::LeftButton, {}, {5, 5});
        QVERIFY(!list->managementCallout()->isOpen());
        // Ends the press before the list is popped, since a press left down is what the long-press
        // timer waits on.
        QTest::mouseRelease(list->list()->viewport(), Qt::LeftButton, {}, {5, 5});
        f->navigator()->popView();
        f->settle();
    }
}

QTEST_MAIN(ManagementListsTest)
#include "tst_managementlists.moc"
