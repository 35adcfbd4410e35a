#include "CallBackScreenFixture.h"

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

    QList<VelquorEvent> sent() const
    {
        QList<VelquorEvent> out = f->sent(VelquorEvent::ADD_PRODUCT_EVENT);
        out << f->sent(VelquorEvent::EDIT_PRODUCT_EVENT);
        return out;
    }
    template <class Form> Form *open(const std::shared_ptr<ProductVo> &product = {})
    {
        f->navigator()->pushView<Form>(product ? QVariant::fromValue(product) : QVariant());
        f->settle();
        return qobject_cast<Form *>(f->active());
    }
    static void type(QWidget *field, const QString &text)
    {
        field->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->clear();
        if (auto *area = qobject_cast<QPlainTextEdit *>(field))
            area->clear();
        QTest::keyClicks(field, text);
    }
    void fill(ProductForm *form, const QString &price)
    {
        type(form->productName, u"Smoked salmon"_qs);
        type(form->description, u"Cold smoked"_qs);
        type(form->comments, u"seasonal"_qs);
        type(form->pricePerUnit, price);
    }
    std::shared_ptr<ProductVo> stored()
    {
        auto p = records::product(21, u"Salmon"_qs);
        p->setDescription(u"Fresh"_qs);
        p->setComments(u"weekly"_qs);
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
        f->user->setGroupID(2);
        for (const QString &type : {VelquorEvent::ADD_PRODUCT_EVENT, VelquorEvent::EDIT_PRODUCT_EVENT})
            VelquorController::getInstance()->addCommand<RecordingCommand>(type);
        model()->allGroupUsersCollection()->append(f->user);
        model()->allGroupUsersCollection()->append(records::user(4, u"Ada Editor"_qs, 6));
    }
    void cleanup() { f.reset(); }

    void priceReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << u"7"_qs << 7.0 << u"7"_qs;
        QTest::newRow("trailing zero") << u"12.50"_qs << 12.5 << u"12.5"_qs;
        QTest::newRow("words after") << u"  12.50 per kg"_qs << 12.5 << u"12.5"_qs;
        QTest::newRow("exponent") << u"1.5e3kg"_qs << 1500.0 << u"1500"_qs;
        QTest::newRow("no exponent digits") << u"2e"_qs << 2.0 << u"2"_qs;
        QTest::newRow("sign and point") << u"-.5"_qs << -0.5 << u"-0.5"_qs;
        QTest::newRow("shortest round trip") << u"0.1"_qs << 0.1 << u"0.1"_qs;
        QTest::newRow("no number") << u"kg 12"_qs << qQNaN() << QString();
        QTest::newRow("empty") << u""_qs << qQNaN() << QString();
    }
    void priceReading()
    {
        QFETCH(QString, text);
        QFETCH(double, price);
        QFETCH(QString, shown);
        const double read = PriceText::read(text);
        if (std::isnan(price))
            QVERIFY(std::isnan(read));
        else
            QCOMPARE(read, price);
        QCOMPARE(PriceText::write(read), shown);
    }

    void addChecksNamesDescriptionAndPriceInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        QTest::newRow("all missing") << u""_qs << u""_qs << u""_qs;
        QTest::newRow("no name") << u""_qs << u"d"_qs << u"7"_qs;
        QTest::newRow("no description") << u"n"_qs << u""_qs << u"7"_qs;
        QTest::newRow("price no number") << u"n"_qs << u"d"_qs << u"seven"_qs;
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
        QTest::mouseClick(f->find<QPushButton>(u"saveBtn"_qs), Qt::LeftButton);
        QVERIFY(sent().isEmpty());
        QCOMPARE(form->productNameValid->isMarked(), name.isEmpty());
        QCOMPARE(form->descriptionValid->isMarked(), description.isEmpty());
        QCOMPARE(form->pricePerUnitValid->isMarked(), price != u"7"_qs);
        QCOMPARE(form->productName->text(), name); // nothing lost
    }

    void addSendsANewProduct()
    {
        auto *form = open<AddProduct>();
        QCOMPARE(form->title(), u"Add Product"_qs);
        QVERIFY(form->isOpenForSale->isChecked());
        fill(form, u"7"_qs);
        QTest::mouseClick(form->isOpenForSale, Qt::LeftButton, {}, {8, form->isOpenForSale->height() / 2});
        QTest::mouseClick(f->find<QPushButton>(u"saveBtn"_qs), Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().type(), VelquorEvent::ADD_PRODUCT_EVENT);
        const auto p = sent().first().newProductVo;
        QCOMPARE(p->product_name(), u"Smoked salmon"_qs);
        QCOMPARE(p->description(), u"Cold smoked"_qs);
        QCOMPARE(p->comments(), u"seasonal"_qs);
        QCOMPARE(p->pricePerUnit(), 7.0);
        QVERIFY(!p->isOpenForSale());
        QCOMPARE(p->createdBy(), 8);
        QCOMPARE(p->modifiedBy(), 8);
        QCOMPARE(p->createdOn(), CallBackScreenFixture::now());
        QCOMPARE(p->modifiedOn(), CallBackScreenFixture::now());
        QCOMPARE(p->group_id(), 2);
        QVERIFY(p->isActive());
        QCOMPARE(p->productID(), 0);

        QTest::mouseClick(f->find<QPushButton>(u"resetBtn"_qs), Qt::LeftButton);
        QVERIFY(form->isOpenForSale->isChecked());
        QVERIFY(form->productName->text().isEmpty() && form->pricePerUnit->text().isEmpty());
        QVERIFY(form->description->toPlainText().isEmpty() && form->comments->toPlainText().isEmpty());
    }

    void editSendsAWorkingCopyAndLeavesTheModelsRecord()
    {
        const auto product = stored();
        model()->allGroupProducts()->append(product);
        auto *form = open<EditProduct>(product);
        QCOMPARE(form->title(), u"Edit Product Details"_qs);
        QCOMPARE(form->productName->text(), u"Salmon"_qs);
        QCOMPARE(form->pricePerUnit->text(), u"7"_qs);
        QVERIFY(!form->isOpenForSale->isChecked());
        QCOMPARE(form->comments->toPlainText(), u"weekly"_qs);

        fill(form, u"8.25"_qs);
        QTest::mouseClick(f->find<QPushButton>(u"saveBtn"_qs), Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        const auto sentRecord = sent().first().newProductVo;
        QVERIFY(sentRecord != product);
        QCOMPARE(sentRecord, form->newProduct());
        QCOMPARE(sentRecord->product_name(), u"Smoked salmon"_qs);
        QCOMPARE(sentRecord->pricePerUnit(), 8.25);
        QCOMPARE(sentRecord->group_id(), 2); // the signed-in user's group, whatever it carried
        QCOMPARE(sentRecord->modifiedBy(), 8);
        QCOMPARE(sentRecord->modifiedOn(), CallBackScreenFixture::now());
        QCOMPARE(sentRecord->productID(), 21);
        QCOMPARE(sentRecord->createdBy(), 8);
        QCOMPARE(sentRecord->createdOn(), product->createdOn());
        QVERIFY(sentRecord->isActive());
        // The model's record is as it was.
        QCOMPARE(product->product_name(), u"Salmon"_qs);
        QCOMPARE(product->pricePerUnit(), 7.0);
        QCOMPARE(product->group_id(), 99);

        // Refused: a second save sends the newest entries.
        type(form->pricePerUnit, u"9"_qs);
        QTest::mouseClick(f->find<QPushButton>(u"saveBtn"_qs), Qt::LeftButton);
        QCOMPARE(sent().size(), 2);
        QCOMPARE(sent().last().newProductVo->pricePerUnit(), 9.0);

        QTest::mouseClick(f->find<QPushButton>(u"resetBtn"_qs), Qt::LeftButton);
        QCOMPARE(form->productName->text(), u"Salmon"_qs);
        QCOMPARE(form->pricePerUnit->text(), u"7"_qs);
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
        if (!creatorKnown)
            product->setCreatedBy(77);
        if (!modified)
            product->setModifiedOn(QDateTime());
        auto *view = this->open<ViewProduct>(product);
        QCOMPARE(view->title(), u"Product Details"_qs);
        QCOMPARE(view->productName->text(), u"Salmon"_qs);
        QCOMPARE(view->isOpenForSale->text(), open ? u"Yes"_qs : u"No"_qs);
        QCOMPARE(view->pricePerUnit->text(), u"7"_qs);
        QCOMPARE(view->createdBy->text(), creatorKnown ? u"Bo Li on 2 Jan 2029, 03:04"_qs : QString());
        QCOMPARE(view->modified->text(), modified ? u"Ada Editor on 6 May 2029, 07:08"_qs : QString());
        for (QPlainTextEdit *area : {view->description, view->comments}) {
            QVERIFY(area->isReadOnly());
            QVERIFY(SoftKeyboard::isSuppressed(area));
        }
    }

    void calloutLooksItsProductUpOnce()
    {
        model()->allGroupProducts()->append(stored());
        model()->allGroupProducts()->append(records::product(12, u"Cod"_qs));
        ProductDisplayCallout callout(f->active());
        callout.setProductID(21);
        callout.openOn(f->active());
        QTRY_VERIFY(callout.isOpen());
        QCOMPARE(callout.view()->productName->text(), u"Salmon"_qs);
        callout.closePopUp();
        callout.setProductID(12);
        callout.openOn(f->active());
        QTRY_VERIFY(callout.isOpen());
        QCOMPARE(callout.view()->productName->text(), u"Salmon"_qs);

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

QTEST_MAIN(ProductFormsTest)
#include "tst_productforms.moc"
