/*
 * Ties the generic management screen to products through ProductManagementKind and gives product
 * names to the inherited selected() and searchHandler().
 */
#pragma once

#include "view/ManagementScreen.h"
#include "view/product/AddProduct.h"
#include "view/product/EditProduct.h"
#include "view/product/ProductManagementCallout.h"
#include "view/product/ProductManagementKind.h"
#include "view/product/ViewProduct.h"

// The group's products: search, view, edit, add and retire them.
class ProductManagement : public ManagementScreen<ProductManagementKind>
{
    Q_OBJECT

public:
    ProductManagement();

    std::shared_ptr<ProductVo> currentProduct() const { return selected(); }

public Q_SLOTS:
    // Qt's moc does not process class templates, so this slot is declared in the concrete class.
    void productSearchHandler() { searchHandler(); }
};
