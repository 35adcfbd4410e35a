#pragma once

#include "command/SaveReading.h"

class ProductVo;

// Sends a new product; on success reloads the products and closes the form.
class ProductSaveCommand
    : public RecordSave<ProductVo, &VelquorEvent::newProductVo, &VelquorDeligate::saveProduct>
{
public:
    ProductSaveCommand();
};
