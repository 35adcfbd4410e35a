#pragma once

#include "view/ManagementCalloutOf.h"
#include "view/product/ProductManagementKind.h"

// View, edit and delete for the product a long press on the list chose.
class ProductManagementCallout : public ManagementCalloutOf<ProductManagementKind>
{
    Q_OBJECT

public:
    explicit ProductManagementCallout(QWidget *parent = nullptr);

    std::shared_ptr<ProductVo> currentProduct() const { return current(); }
};
