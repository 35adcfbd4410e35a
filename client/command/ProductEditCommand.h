#pragma once

#include "command/SaveReading.h"

class ProductVo;

// Sends a changed (or deleted) product; on success reloads the products and pops the top view.
class ProductEditCommand
    : public RecordSave<ProductVo, &VelquorEvent::newProductVo, &VelquorDeligate::editProduct>
{
public:
    ProductEditCommand();
};
