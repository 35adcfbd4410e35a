#pragma once

#include "view/product/ProductForm.h"

// Changes one product through a working record: the model's record stays as it is until
// the server has accepted the change and the products are reloaded.
class EditProduct : public ProductForm
{
    Q_OBJECT

public:
    EditProduct();
    ~EditProduct() override;

    const std::shared_ptr<ProductVo> &oldProduct() const { return m_oldProduct; }
    const std::shared_ptr<ProductVo> &newProduct() const { return m_newProduct; }

public Q_SLOTS:
    void save() override { updateProductDetails(); }
    void reset() override { loadProductDetailsHandler(); }
    void updateProductDetails();
    // The opened record into the working record and the rows again.
    void loadProductDetailsHandler();

protected:
    void load() override { loadProductDetailsHandler(); }

private:
    std::shared_ptr<ProductVo> m_oldProduct;
    std::shared_ptr<ProductVo> m_newProduct;
};
