/*
 * Drives the product add, edit and view forms and the product call-out with simulated keys and
 * mouse clicks, and checks what they send and show. For each test init() builds a fresh fixture
 * and puts a recording command behind the add and edit events, so a press on Save ends in a record
 * that sent() reads back. The forms and the view screen get their product as the data of a pushed
 * view, while the call-out finds its own in the model by id. The flag for an awaited reply lives
 * outside the fixture, so it has to be lowered before each test.
 */
#include "CallBackScreenFixture.h"

#include "model/ScreenState.h"
#include "toolkit/NumberValidator.h"
#include "toolkit/SoftKeyboard.h"
#include "toolkit/StringValidator.h"
#include "view/product/AddProduct.h"
#include "view/product/EditProduct.h"
#include "view/product/PriceText.h"
#include "view/product/ProductDisplayCallout.h"
#include "view/product/ViewProduct.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>

class ProductFormsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CallBackScreenFixture> f;
    VelquorModel *model() const { return VelquorModel::getInstance(); }

    // Joins the recordings by type, adds before edits, so first() and last() follow the order of
    // sending only as long as a test sends a single type of event.
    QList<VelquorEvent> sent() const
    {
        QList<VelquorEvent> out = f->sent(VelquorEvent::ADD_PRODUCT_EVENT);
        out << f->sent(VelquorEvent::EDIT_PRODUCT_EVENT);
        return out;
    }
    // Pushes the view with the product as its data, or with an invalid QVariant when there is
    // none, and lets the fixture settle before it asks for the active view. The result is null
    // when another kind of view is on top.
    template <class Form> Form *open(const std::shared_ptr<ProductVo> &product = {})
    {
        f->navigator()->pushView<Form>(product ? QVariant::fromValue(product) : QVariant());
        f->settle();
        return qobject_cast<Form *>(f->active());
    }
    // Replaces what a field holds. The field is cleared before the keys are sent, since a 9 typed
    // into a price field showing 8.25 would otherwise join the old text. An empty text just
    // empties the field.
    static void type(QWidget *field, const QString &text)
    {
        field->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->clear();
        if (auto *area = qobject_cast<QPlainTextEdit *>(field))
            area->clear();
        QTest::keyClicks(field, text);
    }
    // Leaves the check box as the form shows it; a test that needs the other state has to click
    // it.
    void fill(ProductForm *form, const QString &price)
    {
        type(form->productName, QStringLiteral("Smoked salmon"));
        type(form->description, QStringLiteral("Cold smoked"));
        type(form->comments, QStringLiteral("seasonal"));
        type(form->pricePerUnit, price);
    }
    // Group 99 and modifier 4 differ from the 2 and 8 that a save writes, so a form that kept the
    // old values would fail the edit test.
    std::shared_ptr<ProductVo> stored()
    {
        auto p = records::product(21, QStringLiteral("Salmon"));
        p->setDescription(QStringLiteral("Fresh"));
        p->setComments(QStringLiteral("weekly"));
        p->setPricePerUnit(7);
        p->setIsOpenForSale(false);
        p->setGroup_id(99);
        p->setIsActive(true);
        p->setCreatedBy(8);
        p->setCreatedOn(QDateTime(QDate(2029, 1, 2), QTime(3, 4)));
        p->setModifiedBy(4);
        p->setModifiedOn(QDateTime(QDate(2029, 5, 6), QTime(7, 8)));
        return p;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<CallBackScreenFixture>();
        // This flag outlives the fixture. The edit test lowers it by hand between two saves, and a
        // wait left over from an earlier test would likewise reach into the next one.
        ScreenState::awaitingReply(u"MasterDataForm") = false;
        f->user->setGroupID(2);
        // With both types recorded, a save of the wrong kind shows up in sent() too.
        for (const QString &type : {VelquorEvent::ADD_PRODUCT_EVENT, VelquorEvent::EDIT_PRODUCT_EVENT})
            VelquorController::getInstance()->addCommand<RecordingCommand>(type);
        // The names expected on the view screen need these users in the list: the signed-in one as
        // creator and user 4 as modifier. Id 77 is missing from it, which makes the unknown
        // creator in the view test.
        model()->allGroupUsersCollection()->append(f->user);
        model()->allGroupUsersCollection()->append(records::user(4, QStringLiteral("Ada Editor"), 6));
    }
    // Runs after a failed test as well, so the fixture is gone before the next init().
    void cleanup() { f.reset(); }

    // Reading takes the number at the start of the text, after any blanks, and stops where the
    // number ends: "  12.50 per kg" gives 12.5. A text that starts with anything else gives NaN,
    // which is written back as an empty text.
    void priceReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << QStringLiteral("7") << 7.0 << QStringLiteral("7");
        QTest::newRow("trailing zero") << QStringLiteral("12.50") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("words after") << QStringLiteral("  12.50 per kg") << 12.5 << QStringLiteral("12.5");
        // The exponent counts, 1.5 times 1000, but the number is written back without one.
        QTest::newRow("exponent") << QStringLiteral("1.5e3kg") << 1500.0 << QStringLiteral("1500");
        // An e with no digits after it does not belong to the number, so reading ends after the 2.
        QTest::newRow("no exponent digits") << QStringLiteral("2e") << 2.0 << QStringLiteral("2");
        QTest::newRow("sign and point") << QStringLiteral("-.5") << -0.5 << QStringLiteral("-0.5");
        // A double cannot hold 0.1 exactly. Writing has to pick the shortest text that reads back
        // as the same double, not a long row of digits.
        QTest::newRow("shortest round trip") << QStringLiteral("0.1") << 0.1 << QStringLiteral("0.1");
        QTest::newRow("no number") << QStringLiteral("kg 12") << qQNaN() << QString();
        QTest::newRow("empty") << QStringLiteral("") << qQNaN() << QString();
    }
    void priceReading()
    {
        QFETCH(QString, text);
        QFETCH(double, price);
        QFETCH(QString, shown);
        const double read = PriceText::read(text);
        // NaN does not equal itself under ==, so a missing number is checked on its own.
        if (std::isnan(price))
            QVERIFY(std::isnan(read));
        else
            QCOMPARE(read, price);
        // Writes the value just read rather than the expected one, so text, number and text again
        // are checked as one chain.
        QCOMPARE(PriceText::write(read), shown);
    }

    // Each row holds at least one bad field, so none of them may send. The first row expects three
    // marks after a single press: checking does not stop at the first bad field.
    void addChecksNamesDescriptionAndPriceInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        QTest::newRow("all missing") << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("no name") << QStringLiteral("") << QStringLiteral("d") << QStringLiteral("7");
        QTest::newRow("no description") << QStringLiteral("n") << QStringLiteral("") << QStringLiteral("7");
        QTest::newRow("price no number")
            << QStringLiteral("n") << QStringLiteral("d") << QStringLiteral("seven");
        // The price is read up to its first comma: 1,234.50 would be sent as 1.
        QTest::newRow("price with thousands separators")
            << QStringLiteral("n") << QStringLiteral("d") << QStringLiteral("1,234.50");
    }
    void addChecksNamesDescriptionAndPriceInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, price);
        auto *form = open<AddProduct>();
        QVERIFY(form);
        type(form->productName, name);
        type(form->description, description);
        type(form->pricePerUnit, price);
        QTest::mouseClick(f->find<QPushButton>(QStringLiteral("saveBtn")), Qt::LeftButton);
        QVERIFY(sent().isEmpty());
        QCOMPARE(form->productNameValid->isMarked(), name.isEmpty());
        QCOMPARE(form->descriptionValid->isMarked(), description.isEmpty());
        // Of the prices in the rows only 7 is good. A new row with another valid price needs this
        // condition changed.
        QCOMPARE(form->pricePerUnitValid->isMarked(), price != QStringLiteral("7"));
        QCOMPARE(form->productName->text(), name); // nothing lost
    }

    void addSendsANewProduct()
    {
        auto *form = open<AddProduct>();
        QCOMPARE(form->title(), QStringLiteral("Add Product"));
        // The box starts checked and the click below clears it, so the false value in the sent
        // record can only come from the box.
        QVERIFY(form->isOpenForSale->isChecked());
        fill(form, QStringLiteral("7"));
        // A check box reacts to clicks on its indicator and label only. A click in the middle of a
        // wide one could miss both, so this one goes near the left edge at half height.
        QTest::mouseClick(form->isOpenForSale, Qt::LeftButton, {}, {8, form->isOpenForSale->height() / 2});
        QTest::mouseClick(f->find<QPushButton>(QStringLiteral("saveBtn")), Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().type(), VelquorEvent::ADD_PRODUCT_EVENT);
        const auto p = sent().first().newProductVo;
        QCOMPARE(p->product_name(), QStringLiteral("Smoked salmon"));
        QCOMPARE(p->description(), QStringLiteral("Cold smoked"));
        QCOMPARE(p->comments(), QStringLiteral("seasonal"));
        QCOMPARE(p->pricePerUnit(), 7.0);
        QVERIFY(!p->isOpenForSale());
        // On a new product the creator and the modifier are the same user and both times are the
        // fixture's now().
        QCOMPARE(p->createdBy(), 8);
        QCOMPARE(p->modifiedBy(), 8);
        QCOMPARE(p->createdOn(), CallBackScreenFixture::now());
        QCOMPARE(p->modifiedOn(), CallBackScreenFixture::now());
        QCOMPARE(p->group_id(), 2);
        QVERIFY(p->isActive());
        QCOMPARE(p->productID(), 0);

        // Reset brings back the state of a fresh form, with the sale box checked again and not
        // just the texts emptied.
        QTest::mouseClick(f->find<QPushButton>(QStringLiteral("resetBtn")), Qt::LeftButton);
        QVERIFY(form->isOpenForSale->isChecked());
        QVERIFY(form->productName->text().isEmpty() && form->pricePerUnit->text().isEmpty());
        QVERIFY(form->description->toPlainText().isEmpty() && form->comments->toPlainText().isEmpty());
    }

    void editSendsAWorkingCopyAndLeavesTheModelsRecord()
    {
        const auto product = stored();
        model()->allGroupProducts()->append(product);
        auto *form = open<EditProduct>(product);
        QCOMPARE(form->title(), QStringLiteral("Edit Product Details"));
        QCOMPARE(form->productName->text(), QStringLiteral("Salmon"));
        QCOMPARE(form->pricePerUnit->text(), QStringLiteral("7"));
        QVERIFY(!form->isOpenForSale->isChecked());
        QCOMPARE(form->comments->toPlainText(), QStringLiteral("weekly"));

        fill(form, QStringLiteral("8.25"));
        QTest::mouseClick(f->find<QPushButton>(QStringLiteral("saveBtn")), Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        const auto sentRecord = sent().first().newProductVo;
        // Shared pointers compare by address: the record sent is the form's working copy, a
        // different object from the one in the model.
        QVERIFY(sentRecord != product);
        QCOMPARE(sentRecord, form->newProduct());
        QCOMPARE(sentRecord->product_name(), QStringLiteral("Smoked salmon"));
        QCOMPARE(sentRecord->pricePerUnit(), 8.25);
        QCOMPARE(sentRecord->group_id(), 2); // the signed-in user's group, whatever it carried
        QCOMPARE(sentRecord->modifiedBy(), 8);
        QCOMPARE(sentRecord->modifiedOn(), CallBackScreenFixture::now());
        // Id, creator and creation time are carried over from the stored record; a save renews
        // only the modifier and the time of modification.
        QCOMPARE(sentRecord->productID(), 21);
        QCOMPARE(sentRecord->createdBy(), 8);
        QCOMPARE(sentRecord->createdOn(), product->createdOn());
        QVERIFY(sentRecord->isActive());
        // The model's record is as it was.
        QCOMPARE(product->product_name(), QStringLiteral("Salmon"));
        QCOMPARE(product->pricePerUnit(), 7.0);
        QCOMPARE(product->group_id(), 99);

        // Refused (the reply ends the wait): a second save sends the newest entries.
        ScreenState::awaitingReply(u"MasterDataForm") = false;
        type(form->pricePerUnit, QStringLiteral("9"));
        QTest::mouseClick(f->find<QPushButton>(QStringLiteral("saveBtn")), Qt::LeftButton);
        QCOMPARE(sent().size(), 2);
        QCOMPARE(sent().last().newProductVo->pricePerUnit(), 9.0);

        // Reset goes back to the stored product and not to the last save: the price is 7 again,
        // neither 8.25 nor 9, in the field and in the working copy.
        QTest::mouseClick(f->find<QPushButton>(QStringLiteral("resetBtn")), Qt::LeftButton);
        QCOMPARE(form->productName->text(), QStringLiteral("Salmon"));
        QCOMPARE(form->pricePerUnit->text(), QStringLiteral("7"));
        QCOMPARE(form->newProduct()->pricePerUnit(), 7.0);
    }

    void viewShowsTheProduct_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("creatorKnown");
        QTest::addColumn<bool>("modified");
        QTest::newRow("open, both known") << true << true << true;
        QTest::newRow("closed, creator unknown") << false << false << true;
        QTest::newRow("never modified") << true << true << false;
    }
    void viewShowsTheProduct()
    {
        QFETCH(bool, open);
        QFETCH(bool, creatorKnown);
        QFETCH(bool, modified);
        auto product = stored();
        product->setIsOpenForSale(open);
        // With an unknown creator the whole line is empty, although the creation date is still
        // there.
        if (!creatorKnown)
            product->setCreatedBy(77);
        // Without a date the line stays empty even though user 4 is known.
        if (!modified)
            product->setModifiedOn(QDateTime());
        // The fetched bool named open hides the method of the same name, so the call needs this->.
        auto *view = this->open<ViewProduct>(product);
        QCOMPARE(view->title(), QStringLiteral("Product Details"));
        QCOMPARE(view->productName->text(), QStringLiteral("Salmon"));
        QCOMPARE(view->isOpenForSale->text(), open ? QStringLiteral("Yes") : QStringLiteral("No"));
        QCOMPARE(view->pricePerUnit->text(), QStringLiteral("7"));
        QCOMPARE(
            view->createdBy->text(), creatorKnown ? QStringLiteral("Bo Li on 2 Jan 2029, 03:04") : QString());
        QCOMPARE(
            view->modified->text(), modified ? QStringLiteral("Ada Editor on 6 May 2029, 07:08") : QString());
        // Being read-only is not enough for these areas: the soft keyboard must stay away as well.
        for (QPlainTextEdit *area : {view->description, view->comments}) {
            QVERIFY(area->isReadOnly());
            QVERIFY(SoftKeyboard::isSuppressed(area));
        }
    }

    void calloutLooksItsProductUpOnce()
    {
        model()->allGroupProducts()->append(stored());
        model()->allGroupProducts()->append(records::product(12, QStringLiteral("Cod")));
        ProductDisplayCallout callout(f->active());
        callout.setProductID(21);
        callout.openOn(f->active());
        QTRY_VERIFY(callout.isOpen());
        QCOMPARE(callout.view()->productName->text(), QStringLiteral("Salmon"));
        callout.closePopUp();
        // The first opening has already fixed the product. Id 12 is set, yet the second opening
        // still shows the one with id 21, so another product needs another call-out.
        callout.setProductID(12);
        callout.openOn(f->active());
        QTRY_VERIFY(callout.isOpen());
        QCOMPARE(callout.view()->productName->text(), QStringLiteral("Salmon"));

        // Neither id is in the list. The call-out still opens, with no product and an empty name.
        // Each id gets a new call-out because one keeps its first look-up.
        for (int id : {0, 404}) {
            ProductDisplayCallout empty(f->active());
            empty.setProductID(id);
            empty.openOn(f->active());
            QTRY_VERIFY(empty.isOpen());
            QVERIFY(!empty.product());
            QVERIFY(empty.view()->productName->text().isEmpty());
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated .moc has to be included
// after it.
QTEST_MAIN(ProductFormsTest)
#include "tst_productforms.moc"
