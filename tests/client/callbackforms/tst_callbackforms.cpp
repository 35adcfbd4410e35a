#include "Constants.h"
#include "Records.h"
#include "ScreenFixture.h"
#include "support/ComboPicking.h"
#include "support/TapTargets.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/core/Clock.h"
#include "util/VelquorCallout.h"
#include "view/BusyDisplay.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/EditCallBack.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
const QDateTime now(QDate(2024, 3, 5), QTime(9, 0));
const QString dndText = u"Dan Dnd is registred for do not disturb !"_qs;

void recordCallbackEvents()
{
    for (const QString &type : {VelquorEvent::SAVE_CALLBACK_EVENT, VelquorEvent::UPDATE_CALLBACK_EVENT})
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
}

} // namespace

class CallBackFormsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;
    VelquorModel *model() const { return VelquorModel::getInstance(); }
    template <class W = QWidget> W *find(const QString &name) const { return f->find<W>(name); }
    MobileComboBox *combo(const QString &name) const { return find<MobileComboBox>(name); }

    void pick(const QString &comboName, const QString &label)
    {
        QVERIFY2(ComboPicking::pick(combo(comboName), label), qPrintable(comboName + u": "_qs + label));
    }
    // The contact picker offers a company's contacts once that company is picked in the
    // form, the one the form shows already included.
    void showContactsOf(const QString &company)
    {
        MobileComboBox *box = combo(u"companyName"_qs);
        const bool offered = box->itemLabel(box->selectedItem()) == company
            && !ComboPicking::labelsOf(combo(u"empName"_qs)).isEmpty();
        if (!offered)
            QVERIFY2(ComboPicking::tap(box, company), qPrintable(company));
    }
    void setDue(const QDateTime &due) { find<DateSpinner>(u"callBackDate"_qs)->setSelectedDate(due); }
    void save() { QTest::mouseClick(find(u"saveBtn"_qs), Qt::LeftButton); }
    QString message() const { return find<QLabel>(u"message"_qs)->text(); }
    VelquorCallout *warning() const
    {
        return f->app->window()->findChild<VelquorCallout *>(u"dndCallout"_qs);
    }
    View *active() const { return f->active(); }
    QList<VelquorEvent> sent() const { return RecordingCommand::events(); }

    void openAdd()
    {
        f->navigator()->pushView<AddCallBack>(Constants::NEW_CALL_BACK);
        f->settle();
        QVERIFY(qobject_cast<AddCallBack *>(active()));
    }
    void openEdit(const std::shared_ptr<CallBackVo> &record)
    {
        f->navigator()->pushView<EditCallBack>(QVariant::fromValue(record));
        f->settle();
        QVERIFY(qobject_cast<EditCallBack *>(active()));
    }
    // The add form, or the assign form on a callback of Bob, of Bravo.
    void openForm(bool edit)
    {
        if (!edit)
            return openAdd();
        auto record = stored();
        record->setEmployee_id(22);
        openEdit(record);
    }
    static void bothForms()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("add") << false;
        QTest::newRow("edit") << true;
    }
    // A callback of Ann about the widget, due tomorrow, with Tom.
    std::shared_ptr<CallBackVo> stored()
    {
        auto record = records::callback(70, 20, 30, now.addDays(1));
        record->setAssignedTo(3);
        record->setAssignedOn(now.addDays(-1));
        record->setDetails(u"first call"_qs);
        record->setCreatedBy(3);
        record->setCreatedOn(now.addDays(-2));
        record->setModifiedBy(3);
        record->setModifiedOn(now.addDays(-2));
        record->setPotential(2);
        record->setStatus(u"open"_qs);
        return record;
    }

private Q_SLOTS:
    void init()
    {
        Clock::setFixed(now);
        f = std::make_unique<ScreenFixture>();
        recordCallbackEvents();
        AddCallBack::isBusyVisible() = false;
        model()->setLogedInUserInfo(records::user(2, u"Mona Manager"_qs));
        model()->allGroupUsersCollection()->appendRecords(
            {records::user(2, u"Mona Manager"_qs), records::user(3, u"Tom Team"_qs, 2),
                records::user(5, u"Gone Away"_qs, 2, false), records::user(6, u"Other Team"_qs, 9)});
        model()->allGroupCompnies()->appendRecords({records::company(10, u"Acme"_qs),
            records::company(11, u"Bravo"_qs), records::company(12, u"Empty Co"_qs)});
        model()->allGroupEmployees()->appendRecords({records::contact(20, u"Ann Able"_qs, 10),
            records::contact(21, u"Dan Dnd"_qs, 10, true), records::contact(22, u"Bob Bravo"_qs, 11)});
        model()->allGroupProducts()->appendRecords(
            {records::product(30, u"Widget"_qs), records::product(31, u"Gadget"_qs)});
    }
    void cleanup()
    {
        for (PopUp *popUp : f->app->window()->findChildren<PopUp *>())
            popUp->closePopUp();
        f.reset();
        Clock::reset();
    }

    void formsOfferTheModelsLists_data();
    void formsOfferTheModelsLists();
    void companyPickOffersItsContactsAndKeepsTheContact_data();
    void companyPickOffersItsContactsAndKeepsTheContact();
    void doNotDisturbIsPointedOutWithoutBlockingTheSave_data();
    void doNotDisturbIsPointedOutWithoutBlockingTheSave();
    void refusedEntriesSendNothing_data();
    void refusedEntriesSendNothing();
    void addSendsANewCallback_data();
    void addSendsANewCallback();
    void addResetEmptiesTheEntries();
    void editSendsACopyAndNeverTheRecord();
    void editResetFillsAgainAndKeepsTheAssignee();
    void editOfARecordOutsideTheModelAsksForNewPicks();
};

void CallBackFormsTest::formsOfferTheModelsLists_data()
{
    bothForms();
}

void CallBackFormsTest::formsOfferTheModelsLists()
{
    QFETCH(bool, edit);
    openForm(edit);
    QCOMPARE(active()->title(), edit ? u"Assign Callback"_qs : u"Add Callback"_qs);
    QCOMPARE(active()->viewMenu()->labels().size(), 2);
    QVERIFY(find(u"logoutButton"_qs));
    QCOMPARE(ComboPicking::labelsOf(combo(u"companyName"_qs)),
        QStringList({u"Acme"_qs, u"Bravo"_qs, u"Empty Co"_qs}));
    QCOMPARE(ComboPicking::labelsOf(combo(u"productName"_qs)), QStringList({u"Widget"_qs, u"Gadget"_qs}));
    // The signed-in user's active team, then the user; never someone who left.
    QCOMPARE(
        ComboPicking::labelsOf(combo(u"assignedTo"_qs)), QStringList({u"Tom Team"_qs, u"Mona Manager"_qs}));
    // No contacts until a company is picked in this form, even when the record names one;
    // a tap on the company the form shows is such a pick.
    QCOMPARE(ComboPicking::labelsOf(combo(u"empName"_qs)), QStringList());
    if (edit) {
        QCOMPARE(combo(u"companyName"_qs)->itemLabel(combo(u"companyName"_qs)->selectedItem()), u"Bravo"_qs);
        showContactsOf(u"Bravo"_qs);
        QCOMPARE(ComboPicking::labelsOf(combo(u"empName"_qs)), QStringList{u"Bob Bravo"_qs});
        QCOMPARE(combo(u"empName"_qs)->selectedRecord<EmployeeVo>()->employeeID(), 22);
    }
    QVERIFY(!combo(u"assignedTo"_qs)->selectedItem().isValid());
    // Only the add form waits for its reply with a busy display.
    QCOMPARE(find<BusyDisplay>(u"busyDisplay"_qs)->isVisible(), false);
    QCOMPARE(TapTargets::tooSmall(f->app->window()).join(u", "_qs), QString());
}

void CallBackFormsTest::companyPickOffersItsContactsAndKeepsTheContact_data()
{
    bothForms();
}

void CallBackFormsTest::companyPickOffersItsContactsAndKeepsTheContact()
{
    QFETCH(bool, edit);
    openForm(edit);
    pick(u"companyName"_qs, u"Empty Co"_qs);
    QCOMPARE(ComboPicking::labelsOf(combo(u"empName"_qs)), QStringList());
    QAbstractItemModel *first = combo(u"empName"_qs)->dataProvider();
    pick(u"companyName"_qs, u"Acme"_qs);
    QCOMPARE(ComboPicking::labelsOf(combo(u"empName"_qs)), QStringList({u"Ann Able"_qs, u"Dan Dnd"_qs}));
    QVERIFY(combo(u"empName"_qs)->dataProvider() != first);

    pick(u"empName"_qs, u"Ann Able"_qs);
    pick(u"companyName"_qs, u"Bravo"_qs);
    QCOMPARE(ComboPicking::labelsOf(combo(u"empName"_qs)), QStringList({u"Bob Bravo"_qs}));
    // Ann, of Acme, stays picked under Bravo and is the contact sent.
    QCOMPARE(combo(u"empName"_qs)->selectedRecord<EmployeeVo>()->employeeID(), 20);
    pick(u"productName"_qs, u"Gadget"_qs);
    pick(u"assignedTo"_qs, u"Tom Team"_qs);
    setDue(now.addDays(2));
    save();
    QCOMPARE(sent().size(), 1);
    const auto &saved = edit ? sent().first().updateCallbackVo : sent().first().newCallbackVo;
    QVERIFY(saved);
    QCOMPARE(saved->employee_id(), 20);
    QCOMPARE(saved->product_id(), 31);
}

void CallBackFormsTest::doNotDisturbIsPointedOutWithoutBlockingTheSave_data()
{
    bothForms();
}

void CallBackFormsTest::doNotDisturbIsPointedOutWithoutBlockingTheSave()
{
    QFETCH(bool, edit);
    openForm(edit);
    QVERIFY(!warning()->isOpen());

    showContactsOf(u"Acme"_qs);
    pick(u"empName"_qs, u"Dan Dnd"_qs);
    QVERIFY(warning()->isOpen());
    QCOMPARE(warning()->message(), dndText);
    QCOMPARE(warning()->displayArea()->text(), dndText);
    QCOMPARE(warning()->isModal(), !edit);
    QCOMPARE(warning()->owner(), combo(u"empName"_qs));
    QCOMPARE(warning()->displayArea()->styleSheet().contains(u"red"_qs), !edit);

    pick(u"empName"_qs, u"Ann Able"_qs);
    QVERIFY(!warning()->isOpen());
    pick(u"empName"_qs, u"Dan Dnd"_qs);
    QVERIFY(warning()->isOpen());
    warning()->closePopUp();

    pick(u"productName"_qs, u"Widget"_qs);
    pick(u"assignedTo"_qs, u"Tom Team"_qs);
    setDue(now.addSecs(3600));
    save();
    QCOMPARE(sent().size(), 1);
}

void CallBackFormsTest::refusedEntriesSendNothing_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QString>("text");
    const QString past = u"Call Back must be a future date !"_qs;
    for (bool edit : {false, true}) {
        const char *form = edit ? "edit" : "add";
        QTest::addRow("%s: no company", form) << edit << u"companyName"_qs << now.addDays(1) << QString();
        QTest::addRow("%s: no contact", form) << edit << u"empName"_qs << now.addDays(1) << QString();
        QTest::addRow("%s: no product", form) << edit << u"productName"_qs << now.addDays(1) << QString();
        QTest::addRow("%s: no date", form) << edit << u"callBackDate"_qs << QDateTime() << QString();
        QTest::addRow("%s: due now", form) << edit << QString() << now << past;
        QTest::addRow("%s: due a minute ago", form) << edit << QString() << now.addSecs(-60) << past;
    }
    QTest::newRow("edit: no assignee") << true << u"assignedTo"_qs << now.addDays(1) << QString();
}

void CallBackFormsTest::refusedEntriesSendNothing()
{
    QFETCH(bool, edit);
    QFETCH(QString, missing);
    QFETCH(QDateTime, due);
    QFETCH(QString, text);
    if (edit)
        openEdit(stored());
    else
        openAdd();
    find<QLabel>(u"message"_qs)->setText(u"from before"_qs);
    for (const auto &[name, label] :
        {std::pair{u"companyName"_qs, u"Acme"_qs}, {u"empName"_qs, u"Ann Able"_qs},
            {u"productName"_qs, u"Widget"_qs}, {u"assignedTo"_qs, u"Tom Team"_qs}}) {
        if (name == u"empName"_qs)
            showContactsOf(u"Acme"_qs);
        if (name != missing)
            pick(name, label);
        else
            combo(name)->setSelectedItem(nullptr);
    }
    if (missing == u"companyName"_qs)
        combo(u"companyName"_qs)->setSelectedItem(nullptr);
    setDue(due);
    save();
    QVERIFY(sent().isEmpty());
    QCOMPARE(AddCallBack::isBusyVisible().value(), false);
    QCOMPARE(message(), text);
    if (!missing.isEmpty()) {
        // The refused field is marked with its reason.
        QWidget *field = find(missing);
        QVERIFY(field->property("invalid").toBool());
        QVERIFY(!field->toolTip().isEmpty());
    }
}

void CallBackFormsTest::addSendsANewCallback_data()
{
    QTest::addColumn<QString>("assignee");
    QTest::addColumn<int>("assignedTo");
    QTest::newRow("nobody picked") << QString() << 0;
    QTest::newRow("team member") << u"Tom Team"_qs << 3;
}

void CallBackFormsTest::addSendsANewCallback()
{
    QFETCH(QString, assignee);
    QFETCH(int, assignedTo);
    openAdd();
    pick(u"companyName"_qs, u"Acme"_qs);
    pick(u"empName"_qs, u"Ann Able"_qs);
    pick(u"productName"_qs, u"Widget"_qs);
    if (!assignee.isEmpty())
        pick(u"assignedTo"_qs, assignee);
    setDue(now.addSecs(1));
    QTest::keyClicks(find<QPlainTextEdit>(u"details"_qs), u"ask about the spring order"_qs);
    save();

    QCOMPARE(sent().size(), 1);
    QCOMPARE(sent().first().type(), VelquorEvent::SAVE_CALLBACK_EVENT);
    const auto callback = sent().first().newCallbackVo;
    QVERIFY(callback);
    QCOMPARE(callback->callbackdate(), now.addSecs(1));
    QCOMPARE(callback->details(), u"ask about the spring order"_qs);
    QCOMPARE(callback->employee_id(), 20);
    QCOMPARE(callback->product_id(), 30);
    QCOMPARE(callback->assignedTo(), assignedTo);
    QCOMPARE(callback->assignedOn(), assignedTo ? now : QDateTime());
    QCOMPARE(callback->createdBy(), 2);
    QCOMPARE(callback->modifiedBy(), 2);
    QCOMPARE(callback->createdOn(), now);
    QCOMPARE(callback->modifiedOn(), now);
    QVERIFY(callback->isActive());
    QCOMPARE(callback->callBackID(), 0);
    QCOMPARE(callback->potential(), 0);
    QCOMPARE(callback->user_id(), 0);
    QVERIFY(callback->action().isNull());
    QVERIFY(callback->comment().isNull());
    QVERIFY(callback->status().isNull());
    // Busy until the reply; the form keeps its entries meanwhile.
    QVERIFY(AddCallBack::isBusyVisible());
    QVERIFY(find<BusyDisplay>(u"busyDisplay"_qs)->isVisible());
    QCOMPARE(combo(u"empName"_qs)->selectedRecord<EmployeeVo>()->employeeID(), 20);
    AddCallBack::isBusyVisible() = false;
}

void CallBackFormsTest::addResetEmptiesTheEntries()
{
    openAdd();
    pick(u"companyName"_qs, u"Acme"_qs);
    pick(u"empName"_qs, u"Ann Able"_qs);
    pick(u"productName"_qs, u"Widget"_qs);
    pick(u"assignedTo"_qs, u"Tom Team"_qs);
    setDue(now.addDays(1));
    find<QPlainTextEdit>(u"details"_qs)->setPlainText(u"x"_qs);
    find<QLabel>(u"message"_qs)->setText(u"kept"_qs);
    QTest::mouseClick(find(u"resetBtn"_qs), Qt::LeftButton);
    for (const QString &name : {u"companyName"_qs, u"empName"_qs, u"productName"_qs, u"assignedTo"_qs})
        QVERIFY2(!combo(name)->selectedItem().isValid(), qPrintable(name));
    QVERIFY(!find<DateSpinner>(u"callBackDate"_qs)->hasDate());
    QCOMPARE(find<QPlainTextEdit>(u"details"_qs)->toPlainText(), QString());
    // The message line and the contact list are left as they were.
    QCOMPARE(message(), u"kept"_qs);
    QCOMPARE(ComboPicking::labelsOf(combo(u"empName"_qs)).size(), 2);
}

void CallBackFormsTest::editSendsACopyAndNeverTheRecord()
{
    const auto record = stored();
    openEdit(record);
    QCOMPARE(combo(u"empName"_qs)->selectedRecord<EmployeeVo>()->employeeID(), 20);
    QCOMPARE(combo(u"companyName"_qs)->selectedRecord<CompanyVo>()->companyID(), 10);
    QCOMPARE(combo(u"productName"_qs)->selectedRecord<ProductVo>()->productID(), 30);
    QCOMPARE(find<DateSpinner>(u"callBackDate"_qs)->selectedDate(), now.addDays(1));
    QCOMPARE(find<QPlainTextEdit>(u"details"_qs)->toPlainText(), u"first call"_qs);

    pick(u"assignedTo"_qs, u"Mona Manager"_qs);
    find<QPlainTextEdit>(u"details"_qs)->setPlainText(u"first call, hand over"_qs);
    setDue(now.addDays(3));
    save();
    QCOMPARE(sent().size(), 1);
    QCOMPARE(sent().first().type(), VelquorEvent::UPDATE_CALLBACK_EVENT);
    const auto copy = sent().first().updateCallbackVo;
    QVERIFY(copy && copy != record);
    QCOMPARE(copy, static_cast<EditCallBack *>(active())->newCallBack());
    QCOMPARE(copy->callBackID(), 70);
    QCOMPARE(copy->assignedTo(), 2);
    QCOMPARE(copy->assignedOn(), now);
    QCOMPARE(copy->modifiedBy(), 2);
    QCOMPARE(copy->modifiedOn(), now);
    QCOMPARE(copy->callbackdate(), now.addDays(3));
    QCOMPARE(copy->details(), u"first call, hand over"_qs);
    // Kept from the record.
    QCOMPARE(copy->createdBy(), 3);
    QCOMPARE(copy->createdOn(), now.addDays(-2));
    QCOMPARE(copy->potential(), 2);
    QCOMPARE(copy->status(), u"open"_qs);
    QCOMPARE(copy->employee_id(), 20);
    // The pushed record, which the assign list holds, is untouched.
    const auto untouched = stored();
    for (const char *field :
        {"assignedTo", "assignedOn", "modifiedBy", "modifiedOn", "callbackdate", "details"})
        QCOMPARE(record->property(field), untouched->property(field));
    // No busy display on this form; a refusal keeps every entry.
    QVERIFY(!AddCallBack::isBusyVisible());
    QCOMPARE(combo(u"assignedTo"_qs)->selectedRecord<UserVO>()->userID(), 2);
    QCOMPARE(find<QPlainTextEdit>(u"details"_qs)->toPlainText(), u"first call, hand over"_qs);
}

void CallBackFormsTest::editResetFillsAgainAndKeepsTheAssignee()
{
    auto record = stored();
    record->setEmployee_id(21); // Dan, registered for do-not-disturb
    openEdit(record);
    // Filled from the record, not picked: no warning.
    QVERIFY(!warning()->isOpen());
    pick(u"companyName"_qs, u"Bravo"_qs);
    pick(u"empName"_qs, u"Bob Bravo"_qs);
    pick(u"productName"_qs, u"Gadget"_qs);
    pick(u"assignedTo"_qs, u"Tom Team"_qs);
    setDue(now.addDays(5));
    find<QPlainTextEdit>(u"details"_qs)->setPlainText(u"changed"_qs);
    QTest::mouseClick(find(u"resetBtn"_qs), Qt::LeftButton);
    QCOMPARE(combo(u"companyName"_qs)->selectedRecord<CompanyVo>()->companyID(), 10);
    QCOMPARE(combo(u"empName"_qs)->selectedRecord<EmployeeVo>()->employeeID(), 21);
    QCOMPARE(combo(u"productName"_qs)->selectedRecord<ProductVo>()->productID(), 30);
    QCOMPARE(find<DateSpinner>(u"callBackDate"_qs)->selectedDate(), now.addDays(1));
    QCOMPARE(find<QPlainTextEdit>(u"details"_qs)->toPlainText(), u"first call"_qs);
    QCOMPARE(combo(u"assignedTo"_qs)->selectedRecord<UserVO>()->userID(), 3);
    QVERIFY(!warning()->isOpen());
}

void CallBackFormsTest::editOfARecordOutsideTheModelAsksForNewPicks()
{
    auto record = stored();
    record->setEmployee_id(99);
    record->setProduct_id(98);
    openEdit(record);
    for (const QString &name : {u"companyName"_qs, u"empName"_qs, u"productName"_qs})
        QVERIFY2(!combo(name)->selectedItem().isValid(), qPrintable(name));
    pick(u"assignedTo"_qs, u"Tom Team"_qs);
    save();
    QVERIFY(sent().isEmpty());
    for (const QString &name : {u"companyName"_qs, u"empName"_qs, u"productName"_qs})
        QVERIFY2(combo(name)->property("invalid").toBool(), qPrintable(name));
}

QTEST_MAIN(CallBackFormsTest)
#include "tst_callbackforms.moc"
