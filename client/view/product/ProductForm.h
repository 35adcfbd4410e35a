#pragma once

#include "view/MasterDataForm.h"

#include <memory>

class NumberValidator;
class ProductVo;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class StringValidator;

// The rows of a product, shared by the add and edit forms, checked by productNameValid,
// descriptionValid and pricePerUnitValid in that order. The price goes by the forms' own
// reading (PriceText), not by the record binding.
class ProductForm : public MasterDataForm
{
    Q_OBJECT

public:
    ~ProductForm() override;

    QLineEdit *productName = nullptr;
    QPlainTextEdit *description = nullptr;
    QPlainTextEdit *comments = nullptr;
    QCheckBox *isOpenForSale = nullptr;
    QLineEdit *pricePerUnit = nullptr;
    StringValidator *productNameValid = nullptr;
    StringValidator *descriptionValid = nullptr;
    NumberValidator *pricePerUnitValid = nullptr;

protected:
    explicit ProductForm(const QString &title);

    void createFields() override;
    // What the form opens with, once its rows exist.
    virtual void load() = 0;

    // The rows into the record: name, description, comments, open for sale and price, then
    // the signed-in user as its last modifier now, in the user's group.
    void takeProduct(ProductVo &record) const;
    // The record's name, description, comments, open for sale and price into the rows.
    void showProduct(const ProductVo &record);
};
