#pragma once

#include "view/FormScreen.h"

#include <memory>

class NumberValidator;
class ProductVo;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class StringValidator;

// What the add and edit product forms share: the five rows and their checks (name,
// description and price, in that order), save and reset, logout, and a view menu of back
// and help. The product commands work without a busy flag, so the form's stays down.
class ProductForm : public FormScreen
{
    Q_OBJECT

public:
    ProductForm();
    ~ProductForm() override;

    static ObservableFlag &isBusyVisible();

    QLineEdit *productName = nullptr;
    QPlainTextEdit *description = nullptr;
    QPlainTextEdit *comments = nullptr;
    QCheckBox *isOpenForSale = nullptr;
    QLineEdit *pricePerUnit = nullptr;
    StringValidator *productNameValid = nullptr;
    StringValidator *descriptionValid = nullptr;
    NumberValidator *pricePerUnitValid = nullptr;

protected:
    void createForm() override;
    // After the rows exist: fill them (the edit form's record, the add form's defaults).
    virtual void loadForm() = 0;

    // The entries into a record: name, description, comments, open for sale and price,
    // and the signed-in user as its last modifier now, in the user's group.
    void writeEntries(ProductVo &record) const;
    // A record's name, description, comments, open for sale and price into the rows.
    void showProduct(const ProductVo &record);
};
