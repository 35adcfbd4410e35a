/*
 * Turns the form's rows into a new product record and sends it in an event, provided the checks
 * pass.
 */
#include "view/product/AddProduct.h"

#include "events/VelquorEvent.h"
#include "vo/ProductVo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

AddProduct::AddProduct() : ProductForm(tr("Add Product")) { }

void AddProduct::saveNewProduct()
{
    if (!validate())
        return;
    // Each save makes a record of its own, so filling in the next product leaves one already sent
    // alone.
    auto product = std::make_shared<ProductVo>();
    takeProduct(*product);
    stampNew(*product);
    VelquorEvent event(VelquorEvent::ADD_PRODUCT_EVENT);
    event.newProductVo = product;
    send(event);
}

void AddProduct::restoreDefaults()
{
    productName->clear();
    description->clear();
    comments->clear();
    pricePerUnit->clear();
    isOpenForSale->setChecked(true);
}
