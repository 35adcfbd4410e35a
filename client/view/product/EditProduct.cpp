/*
 * Fills the form from a copy of the opened product, then writes the rows back into that copy and
 * sends it.
 */
#include "view/product/EditProduct.h"

#include "events/VelquorEvent.h"
#include "vo/ProductVo.h"

EditProduct::EditProduct() : ProductForm(tr("Edit Product Details")) { }

EditProduct::~EditProduct() = default;

void EditProduct::loadProductDetailsHandler()
{
    // Without a copy, the working record and the rows stay as they are.
    if (auto copy = copyOfOpened(m_oldProduct)) {
        m_newProduct = std::move(copy);
        showProduct(*m_newProduct);
    }
}

void EditProduct::updateProductDetails()
{
    // m_newProduct stays null until a load has succeeded.
    if (!validate() || !m_newProduct)
        return;
    // Identifier, creation and active flag travel as loaded.
    takeProduct(*m_newProduct);
    VelquorEvent event(VelquorEvent::EDIT_PRODUCT_EVENT);
    event.newProductVo = m_newProduct;
    send(event);
}
