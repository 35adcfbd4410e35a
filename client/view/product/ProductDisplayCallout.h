#pragma once

#include "toolkit/Callout.h"

#include <memory>

class ProductVo;
class ViewProduct;

// One product's view form in a callout beside the control that names the product. It
// looks the product up once, when it first opens; it closes when it loses focus.
class ProductDisplayCallout : public Callout
{
    Q_OBJECT

public:
    explicit ProductDisplayCallout(QWidget *parent = nullptr);

    int productID() const { return m_productID; }
    // Read at the first opening only.
    void setProductID(int productID) { m_productID = productID; }

    const std::shared_ptr<ProductVo> &product() const { return m_product; }
    ViewProduct *view() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepare();

    int m_productID = -1;
    std::shared_ptr<ProductVo> m_product;
    ViewProduct *m_view = nullptr;
    bool m_prepared = false;
};
