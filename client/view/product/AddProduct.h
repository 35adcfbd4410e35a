#pragma once

#include "view/product/ProductForm.h"

// A new product: sent once its name, description and price pass their checks.
class AddProduct : public ProductForm
{
    Q_OBJECT

public:
    AddProduct();

public Q_SLOTS:
    void save() override { saveNewProduct(); }
    void reset() override { restoreDefaults(); }
    void saveNewProduct();
    // Empty fields, open for sale ticked.
    void restoreDefaults();

protected:
    void load() override { restoreDefaults(); }
};
