#include "view/product/ProductForm.h"

#include "VelquorUtility.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/NumberValidator.h"
#include "toolkit/StringValidator.h"
#include "toolkit/core/Clock.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/ScreenChrome.h"
#include "view/product/PriceText.h"
#include "vo/ProductVo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

ProductForm::ProductForm() : FormScreen(isBusyVisible()) { }

ProductForm::~ProductForm() = default;

ObservableFlag &ProductForm::isBusyVisible()
{
    static ObservableFlag flag(false);
    return flag;
}

void ProductForm::createForm()
{
    ScreenChrome::addLogoutButton(*this);
    ScreenChrome::addBackAndHelp(*this);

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
    // Read and written by the form's own price rules, not by the record binding.
    pricePerUnit
        = addField(u"pricePerUnit"_qs, u"Price per Unit"_qs, new QLineEdit, pricePerUnitValid, "priceEntry");
    for (QPlainTextEdit *area : {description, comments})
        area->setFixedHeight(90);

    addResetButton(u"resetBtn"_qs, u"Reset"_qs);
    addSaveButton(u"saveBtn"_qs, u"Save"_qs);
    loadForm();
}

void ProductForm::writeEntries(ProductVo &record) const
{
    takeEntries(record);
    record.setPricePerUnit(PriceText::read(pricePerUnit->text()));
    const auto &user = VelquorModel::getInstance()->logedInUserInfo();
    record.setModifiedBy(user ? user->userID() : 0);
    record.setModifiedOn(Clock::now());
    record.setGroup_id(user ? user->groupID() : 0);
}

void ProductForm::showProduct(const ProductVo &record)
{
    showRecord(record);
    pricePerUnit->setText(PriceText::write(record.pricePerUnit()));
}
