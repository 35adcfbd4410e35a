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
    productNameValid->setRequiredFieldError(u"Please enter the product name."_qs);
    descriptionValid = new StringValidator(this);
    descriptionValid->setRequiredFieldError(u"Please enter a description."_qs);
    pricePerUnitValid = new NumberValidator(this);
    pricePerUnitValid->setRequiredFieldError(u"Please enter the price per unit."_qs);

    // Rows in the order their checks run: name, description, price.
    productName
        = addField(u"productName"_qs, u"Product Name"_qs, new QLineEdit, productNameValid, "product_name");
    description = addField(u"description"_qs, u"Description"_qs, new QPlainTextEdit, descriptionValid);
    comments = addField(u"comments"_qs, u"Comments"_qs, new QPlainTextEdit);
    isOpenForSale = addField(u"isOpenForSale"_qs, QString(), new QCheckBox(u"Open for sale"_qs));
    pricePerUnit
        = addField(u"pricePerUnit"_qs, u"Price per Unit"_qs, new QLineEdit, pricePerUnitValid, "priceEntry");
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
