#include "view/product/ProductForm.h"

#include "security/vo/UserVO.h"
#include "toolkit/NumberValidator.h"
#include "toolkit/StringValidator.h"
#include "view/product/PriceText.h"
#include "vo/ProductVo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

ProductForm::ProductForm(const QString &title) : MasterDataForm(title) { }

ProductForm::~ProductForm() = default;

void ProductForm::createFields()
{
    productNameValid = new StringValidator(this);
    productNameValid->setRequiredFieldError(tr("Please enter the product name."));
    descriptionValid = new StringValidator(this);
    descriptionValid->setRequiredFieldError(tr("Please enter a description."));
    pricePerUnitValid = new NumberValidator(this);
    pricePerUnitValid->setRequiredFieldError(tr("Please enter the price per unit."));
    // The price is read up to the first character that is not part of a number (PriceText), so a
    // separator would cut it short: 1,234.50 would be sent as 1.
    pricePerUnitValid->setAllowsThousandsSeparators(false);
    pricePerUnitValid->setInvalidNumberError(tr("Enter the price as a plain number, such as 1234.50."));

    // Rows in the order their checks run: name, description, price.
    productName = addField(
        QStringLiteral("productName"), tr("Product Name"), new QLineEdit, productNameValid, "product_name");
    description
        = addField(QStringLiteral("description"), tr("Description"), new QPlainTextEdit, descriptionValid);
    comments = addField(QStringLiteral("comments"), tr("Comments"), new QPlainTextEdit);
    isOpenForSale = addField(QStringLiteral("isOpenForSale"), QString(), new QCheckBox(tr("Open for sale")));
    pricePerUnit = addField(
        QStringLiteral("pricePerUnit"), tr("Price per Unit"), new QLineEdit, pricePerUnitValid, "priceEntry");
    for (QPlainTextEdit *area : {description, comments})
        area->setFixedHeight(90);
    addSaveAndReset();
    load();
}

void ProductForm::takeProduct(ProductVo &record) const
{
    takeEntries(record);
    record.setPricePerUnit(PriceText::read(pricePerUnit->text()));
    stampChange(record);
    // A product names its group by group_id, which the common stamp does not know.
    const std::shared_ptr<UserVO> user = signedIn();
    record.setGroup_id(user ? user->groupID() : 0);
}

void ProductForm::showProduct(const ProductVo &record)
{
    showRecord(record);
    pricePerUnit->setText(PriceText::write(record.pricePerUnit()));
}
