/*
 * Tests what FormScreen gives to a record form, using a small product form on a bare
 * ViewNavigator. A test sets ProductSketch::record, opens the form, edits the fields and clicks a
 * button; save() leaves its result in ProductSketch::sent, so no controller or server is involved.
 * Both pointers and the busy flag are shared between tests: init() clears the pointers, while a
 * test that raises the flag has to lower it again. The last test opens no form and compares the
 * addresses of shared flags.
 */
#include "Login.h"
#include "model/ScreenState.h"
#include "toolkit/FormRow.h"
#include "toolkit/NumberValidator.h"
#include "toolkit/StringValidator.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/BusyDisplay.h"
#include "view/CompanySuperAccount.h"
#include "view/FormScreen.h"
#include "vo/ProductVo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

namespace {
// The flag is created on first use and lasts until the program ends, so it outlives each form that
// was built with a reference to it.
ObservableFlag &busy()
{
    static ObservableFlag flag(false);
    return flag;
}

// A product form as a record form is written: rows, buttons, the working copy.
class ProductSketch : public FormScreen
{
    Q_OBJECT

public:
    ProductSketch() : FormScreen(busy()) { setTitle(QStringLiteral("Product")); }

    // Static because pushView() is given only the type of the screen, which leaves the test no
    // form object to hand a record to beforehand. It has to be set before open().
    static inline std::shared_ptr<ProductVo> record; // what the screen was opened for
    static inline std::shared_ptr<ProductVo> sent; // what its save sent
    std::shared_ptr<ProductVo> copy;

    // A refused form returns before anything is taken over, so sent stays null and a test can tell
    // that nothing left the form.
    void save() override
    {
        if (!validate())
            return;
        takeEntries(*copy);
        // Both pointers share one object afterwards, so a second save of the same form also
        // changes what sent already points to.
        sent = copy;
    }

protected:
    void createForm() override
    {
        auto *price = new NumberValidator(this);
        // An empty price is then accepted, while an entry such as "cheap" is still refused.
        price->setRequired(false);
        addField(QStringLiteral("product_name"), QStringLiteral("Product Name"), new QLineEdit,
            new StringValidator(this));
        // The last argument names the record's property, because the field is called price and the
        // property pricePerUnit. The other rows go without it, as their field names match the
        // properties.
        addField(QStringLiteral("price"), QStringLiteral("Price"), new QLineEdit, price, "pricePerUnit");
        addField(QStringLiteral("description"), QStringLiteral("Description"), new QLineEdit);
        addResetButton(QStringLiteral("reset"), QStringLiteral("Reset"));
        addCancelButton(QStringLiteral("cancel"), QStringLiteral("Cancel"));
        addSaveButton(QStringLiteral("save"), QStringLiteral("Save"));
        // The rows must exist before showRecord() can fill them, so this comes last. Editing a
        // copy keeps the caller's record unchanged. Without a record, an empty product gives
        // save() something to write into.
        if (record) {
            copy = workingCopy(*record);
            showRecord(*copy);
        } else {
            copy = std::make_shared<ProductVo>();
        }
    }
};

// The ids 7 and 3 and the sale mark have no row on the form, so a test can check that a save
// carries them along.
std::shared_ptr<ProductVo> product(const QString &name, double price)
{
    auto p = std::make_shared<ProductVo>();
    p->setProductID(7);
    p->setGroup_id(3);
    p->setProduct_name(name);
    p->setDescription(QStringLiteral("Blue"));
    p->setPricePerUnit(price);
    p->setIsOpenForSale(true);
    return p;
}
// Where the tab key goes from `widget`.
QWidget *nextTabStop(QWidget *widget)
{
    // Moves on at least once, then passes over widgets that tab does not stop at, such as labels.
    // The focus chain is a ring, so the search comes back to the starting widget if no other one
    // takes the tab key.
    do
        widget = widget->nextInFocusChain();
    while (!(widget->focusPolicy() & Qt::TabFocus));
    return widget;
}
} // namespace

class FormScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();
    void entriesGoIntoAWorkingCopy_data();
    void entriesGoIntoAWorkingCopy();
    void resetBringsBackTheShownRecord();
    void refusedEntriesAreAllMarkedAndNothingIsSent();
    void aSaveAwaitingItsReplyTakesNoSecondTap();
    void rowsFollowTheirOrderAndValidators();
    void commandsReachABusyFlagByItsScreensClassName();

private:
    ProductSketch *open();
    // Searches the active view only, so a form lower in the stack with the same field names is not
    // picked up by mistake.
    QLineEdit *edit(const QString &name) const { return m_nav->activeView()->findChild<QLineEdit *>(name); }
    void click(const QString &name) const
    {
        QTest::mouseClick(m_nav->activeView()->findChild<QPushButton *>(name), Qt::LeftButton);
    }

    std::unique_ptr<ViewNavigator> m_nav;
};

void FormScreenTest::init()
{
    ProductSketch::record.reset();
    ProductSketch::sent.reset();
    m_nav = std::make_unique<ViewNavigator>();
    m_nav->resize(1280, 800);
    m_nav->show();
}

// Runs after a failed test too, so its forms are gone before the next one starts.
void FormScreenTest::cleanup()
{
    m_nav.reset();
}

// Returns null when the active view is not the product form, which is why callers check the
// result. The transition is finished first so that the form takes clicks straight away.
ProductSketch *FormScreenTest::open()
{
    m_nav->pushView<ProductSketch>();
    m_nav->finishTransition();
    return qobject_cast<ProductSketch *>(m_nav->activeView());
}

void FormScreenTest::entriesGoIntoAWorkingCopy_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("saved");

    // NaN stands for a product without a price, and the form shows it as an empty field.
    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("a price changed") << 12.5 << QStringLiteral("12.5") << QStringLiteral("100") << 100.0;
    // Emptying the field has to save as NaN, not as 0, which would be a price.
    QTest::newRow("a price taken away") << 12.5 << QStringLiteral("12.5") << QString() << none;
    QTest::newRow("no price given one") << none << QString() << QStringLiteral("0.99") << 0.99;
}

void FormScreenTest::entriesGoIntoAWorkingCopy()
{
    QFETCH(double, price);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(double, saved);
    ProductSketch::record = product(QStringLiteral("Chair"), price);
    QVERIFY(open());
    QCOMPARE(edit(QStringLiteral("product_name"))->text(), QStringLiteral("Chair"));
    QCOMPARE(edit(QStringLiteral("price"))->text(), shown);
    QCOMPARE(edit(QStringLiteral("description"))->text(), QStringLiteral("Blue"));

    edit(QStringLiteral("product_name"))->setText(QStringLiteral("Table"));
    edit(QStringLiteral("price"))->setText(typed);
    click(QStringLiteral("save"));

    const std::shared_ptr<ProductVo> sent = ProductSketch::sent;
    QVERIFY(sent);
    // Compares the pointers: the save must send a different object from the one the form was
    // opened with.
    QVERIFY(sent != ProductSketch::record);
    QCOMPARE(sent->product_name(), QStringLiteral("Table"));
    // NaN is not equal to itself under ==, so the test first compares whether there is a price at
    // all, and the amounts only if there is one.
    QCOMPARE(std::isnan(sent->pricePerUnit()), std::isnan(saved));
    if (!std::isnan(saved))
        QCOMPARE(sent->pricePerUnit(), saved);
    // What the form has no row for comes along unchanged.
    QCOMPARE(sent->productID(), 7);
    QCOMPARE(sent->group_id(), 3);
    QVERIFY(sent->isOpenForSale());
    QCOMPARE(sent->description(), QStringLiteral("Blue"));
    // The model's record changes only when the server accepts the save.
    QCOMPARE(ProductSketch::record->product_name(), QStringLiteral("Chair"));
    QCOMPARE(std::isnan(ProductSketch::record->pricePerUnit()), std::isnan(price));
}

void FormScreenTest::resetBringsBackTheShownRecord()
{
    ProductSketch::record = product(QStringLiteral("Chair"), 12.5);
    QVERIFY(open());
    edit(QStringLiteral("product_name"))->setText(QStringLiteral("Table"));
    edit(QStringLiteral("description"))->clear();
    click(QStringLiteral("reset"));
    QCOMPARE(edit(QStringLiteral("product_name"))->text(), QStringLiteral("Chair"));
    QCOMPARE(edit(QStringLiteral("price"))->text(), QStringLiteral("12.5"));
    QCOMPARE(edit(QStringLiteral("description"))->text(), QStringLiteral("Blue"));

    // A new record's form resets to empty fields.
    ProductSketch::record.reset();
    // Pushes a second form, this time without a record, and edit() and click() now act on that
    // one.
    QVERIFY(open());
    edit(QStringLiteral("product_name"))->setText(QStringLiteral("Table"));
    click(QStringLiteral("reset"));
    QCOMPARE(edit(QStringLiteral("product_name"))->text(), QString());
    // Covers both forms: resetting either of them must not save.
    QVERIFY(!ProductSketch::sent);
}

void FormScreenTest::refusedEntriesAreAllMarkedAndNothingIsSent()
{
    // No record is set, so the name starts out empty. The name then fails for being missing and
    // the price for not being a number, while the description has no validator and must stay
    // unmarked.
    QVERIFY(open());
    edit(QStringLiteral("price"))->setText(QStringLiteral("cheap"));
    click(QStringLiteral("save"));
    QVERIFY(!ProductSketch::sent);
    QVERIFY(edit(QStringLiteral("product_name"))->property("invalid").toBool());
    QVERIFY(edit(QStringLiteral("price"))->property("invalid").toBool());
    QVERIFY(!edit(QStringLiteral("description"))->property("invalid").toBool());

    edit(QStringLiteral("product_name"))->setText(QStringLiteral("Table"));
    edit(QStringLiteral("price"))->setText(QStringLiteral("5"));
    click(QStringLiteral("save"));
    QVERIFY(ProductSketch::sent);
    QCOMPARE(ProductSketch::sent->pricePerUnit(), 5.0);
}

void FormScreenTest::aSaveAwaitingItsReplyTakesNoSecondTap()
{
    QVERIFY(open());
    edit(QStringLiteral("product_name"))->setText(QStringLiteral("Table"));
    // Raising the flag by hand stands for a save that is still waiting for its reply.
    busy() = true;
    click(QStringLiteral("save"));
    // Lowered before the check, because a failed check returns at once and would leave the flag
    // raised for later tests.
    busy() = false;
    QVERIFY(!ProductSketch::sent);
    // Once the reply has lowered the flag, the button saves again.
    click(QStringLiteral("save"));
    QVERIFY(ProductSketch::sent);
}

void FormScreenTest::rowsFollowTheirOrderAndValidators()
{
    ProductSketch *form = open();
    QVERIFY(form);
    const QStringList names{
        QStringLiteral("product_name"), QStringLiteral("price"), QStringLiteral("description")};
    // A required validator marks its row's label; tab goes down the rows.
    const QStringList labels{
        QStringLiteral("Product Name *"), QStringLiteral("Price"), QStringLiteral("Description")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        QWidget *field = form->field(names.at(i));
        QVERIFY(field);
        // Expects the field to be a direct child of its row; a wrapper widget in between would
        // fail here.
        auto *row = qobject_cast<FormRow *>(field->parentWidget());
        QVERIFY(row);
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("rowLabel"))->text(), labels.at(i));
        // Starts from the field before, so for i = 1 the tab key has to lead from product_name to
        // price.
        if (i > 0)
            QCOMPARE(nextTabStop(form->field(names.at(i - 1))), field);
    }
    // Asking for an unknown name gives null, so a caller can test for a field.
    QVERIFY(!form->field(QStringLiteral("nothing")));

    busy() = true;
    QVERIFY(form->busyDisplay()->isVisible());
    busy() = false;
    QVERIFY(!form->busyDisplay()->isVisible());

    click(QStringLiteral("cancel")); // the first view stays: the stack never empties itself
    QCOMPARE(m_nav->activeView(), form);
}

// Commands set a screen's busy flag without its header, by the screen's class name.
void FormScreenTest::commandsReachABusyFlagByItsScreensClassName()
{
    // Compares addresses, not values: two separate flags that are both false would be equal, yet a
    // command would then raise one that the screen does not watch.
    QCOMPARE(&ScreenState::busy(QString::fromLatin1(Login::staticMetaObject.className())),
        &Login::isBusyVisible());
    QCOMPARE(&ScreenState::busy(QString::fromLatin1(CompanySuperAccount::staticMetaObject.className())),
        &CompanySuperAccount::isBusyVisible());
    // Rules out one flag shared by both screens, which would satisfy the two comparisons above as
    // well.
    QVERIFY(&Login::isBusyVisible() != &CompanySuperAccount::isBusyVisible());
    QCOMPARE(&ScreenState::loginMessage(), &Login::message());
}

QTEST_MAIN(FormScreenTest)
#include "tst_formscreen.moc"
