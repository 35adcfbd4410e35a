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
    ProductSketch() : FormScreen(busy()) { setTitle(u"Product"_qs); }

    static inline std::shared_ptr<ProductVo> record; // what the screen was opened for
    static inline std::shared_ptr<ProductVo> sent; // what its save sent
    std::shared_ptr<ProductVo> copy;

    void save() override
    {
        if (!validate())
            return;
        takeEntries(*copy);
        sent = copy;
    }

protected:
    void createForm() override
    {
        auto *price = new NumberValidator(this);
        price->setRequired(false);
        addField(u"product_name"_qs, u"Product Name"_qs, new QLineEdit, new StringValidator(this));
        addField(u"price"_qs, u"Price"_qs, new QLineEdit, price, "pricePerUnit");
        addField(u"description"_qs, u"Description"_qs, new QLineEdit);
        addResetButton(u"reset"_qs, u"Reset"_qs);
        addCancelButton(u"cancel"_qs, u"Cancel"_qs);
        addSaveButton(u"save"_qs, u"Save"_qs);
        if (record) {
            copy = workingCopy(*record);
            showRecord(*copy);
        } else {
            copy = std::make_shared<ProductVo>();
        }
    }
};

std::shared_ptr<ProductVo> product(const QString &name, double price)
{
    auto p = std::make_shared<ProductVo>();
    p->setProductID(7);
    p->setGroup_id(3);
    p->setProduct_name(name);
    p->setDescription(u"Blue"_qs);
    p->setPricePerUnit(price);
    p->setIsOpenForSale(true);
    return p;
}
// Where the tab key goes from `widget`.
QWidget *nextTabStop(QWidget *widget)
{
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
    void rowsFollowTheirOrderAndValidators();
    void commandsReachABusyFlagByItsScreensClassName();

private:
    ProductSketch *open();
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

void FormScreenTest::cleanup()
{
    m_nav.reset();
}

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

    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("a price changed") << 12.5 << u"12.5"_qs << u"100"_qs << 100.0;
    QTest::newRow("a price taken away") << 12.5 << u"12.5"_qs << QString() << none;
    QTest::newRow("no price given one") << none << QString() << u"0.99"_qs << 0.99;
}

void FormScreenTest::entriesGoIntoAWorkingCopy()
{
    QFETCH(double, price);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(double, saved);
    ProductSketch::record = product(u"Chair"_qs, price);
    QVERIFY(open());
    QCOMPARE(edit(u"product_name"_qs)->text(), u"Chair"_qs);
    QCOMPARE(edit(u"price"_qs)->text(), shown);
    QCOMPARE(edit(u"description"_qs)->text(), u"Blue"_qs);

    edit(u"product_name"_qs)->setText(u"Table"_qs);
    edit(u"price"_qs)->setText(typed);
    click(u"save"_qs);

    const std::shared_ptr<ProductVo> sent = ProductSketch::sent;
    QVERIFY(sent);
    QVERIFY(sent != ProductSketch::record);
    QCOMPARE(sent->product_name(), u"Table"_qs);
    QCOMPARE(std::isnan(sent->pricePerUnit()), std::isnan(saved));
    if (!std::isnan(saved))
        QCOMPARE(sent->pricePerUnit(), saved);
    // What the form has no row for comes along unchanged.
    QCOMPARE(sent->productID(), 7);
    QCOMPARE(sent->group_id(), 3);
    QVERIFY(sent->isOpenForSale());
    QCOMPARE(sent->description(), u"Blue"_qs);
    // The model's record changes only when the server accepts the save.
    QCOMPARE(ProductSketch::record->product_name(), u"Chair"_qs);
    QCOMPARE(std::isnan(ProductSketch::record->pricePerUnit()), std::isnan(price));
}

void FormScreenTest::resetBringsBackTheShownRecord()
{
    ProductSketch::record = product(u"Chair"_qs, 12.5);
    QVERIFY(open());
    edit(u"product_name"_qs)->setText(u"Table"_qs);
    edit(u"description"_qs)->clear();
    click(u"reset"_qs);
    QCOMPARE(edit(u"product_name"_qs)->text(), u"Chair"_qs);
    QCOMPARE(edit(u"price"_qs)->text(), u"12.5"_qs);
    QCOMPARE(edit(u"description"_qs)->text(), u"Blue"_qs);

    // A new record's form resets to empty fields.
    ProductSketch::record.reset();
    QVERIFY(open());
    edit(u"product_name"_qs)->setText(u"Table"_qs);
    click(u"reset"_qs);
    QCOMPARE(edit(u"product_name"_qs)->text(), QString());
    QVERIFY(!ProductSketch::sent);
}

void FormScreenTest::refusedEntriesAreAllMarkedAndNothingIsSent()
{
    QVERIFY(open());
    edit(u"price"_qs)->setText(u"cheap"_qs);
    click(u"save"_qs);
    QVERIFY(!ProductSketch::sent);
    QVERIFY(edit(u"product_name"_qs)->property("invalid").toBool());
    QVERIFY(edit(u"price"_qs)->property("invalid").toBool());
    QVERIFY(!edit(u"description"_qs)->property("invalid").toBool());

    edit(u"product_name"_qs)->setText(u"Table"_qs);
    edit(u"price"_qs)->setText(u"5"_qs);
    click(u"save"_qs);
    QVERIFY(ProductSketch::sent);
    QCOMPARE(ProductSketch::sent->pricePerUnit(), 5.0);
}

void FormScreenTest::rowsFollowTheirOrderAndValidators()
{
    ProductSketch *form = open();
    QVERIFY(form);
    const QStringList names{u"product_name"_qs, u"price"_qs, u"description"_qs};
    // A required validator marks its row's label; tab goes down the rows.
    const QStringList labels{u"Product Name *"_qs, u"Price"_qs, u"Description"_qs};
    for (qsizetype i = 0; i < names.size(); ++i) {
        QWidget *field = form->field(names.at(i));
        QVERIFY(field);
        auto *row = qobject_cast<FormRow *>(field->parentWidget());
        QVERIFY(row);
        QCOMPARE(row->findChild<QLabel *>(u"rowLabel"_qs)->text(), labels.at(i));
        if (i > 0)
            QCOMPARE(nextTabStop(form->field(names.at(i - 1))), field);
    }
    QVERIFY(!form->field(u"nothing"_qs));

    busy() = true;
    QVERIFY(form->busyDisplay()->isVisible());
    busy() = false;
    QVERIFY(!form->busyDisplay()->isVisible());

    click(u"cancel"_qs); // the first view stays: the stack never empties itself
    QCOMPARE(m_nav->activeView(), form);
}

// Commands set a screen's busy flag without its header, by the screen's class name.
void FormScreenTest::commandsReachABusyFlagByItsScreensClassName()
{
    QCOMPARE(&ScreenState::busy(QString::fromLatin1(Login::staticMetaObject.className())),
        &Login::isBusyVisible());
    QCOMPARE(&ScreenState::busy(QString::fromLatin1(CompanySuperAccount::staticMetaObject.className())),
        &CompanySuperAccount::isBusyVisible());
    QVERIFY(&Login::isBusyVisible() != &CompanySuperAccount::isBusyVisible());
    QCOMPARE(&ScreenState::loginMessage(), &Login::message());
}

QTEST_MAIN(FormScreenTest)
#include "tst_formscreen.moc"
