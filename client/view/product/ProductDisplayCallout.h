#pragma once

#include "toolkit/Callout.h"

#include <memory>

class ProductVo;
class ViewNavigator;
class ViewProduct;

// One product's view form in a callout beside the control that names the product. It
// looks the product up once, when it first opens; it closes when it loses focus.
class ProductDisplayCallout : public Callout
{
    Q_OBJECT

public:
    explicit ProductDisplayCallout(QWidget *parent = nullptr);
    ~ProductDisplayCallout() override;

    int productID() const { return m_productID; }
    // Read at the first opening only.
    void setProductID(int productID) { m_productID = productID; }

    const std::shared_ptr<ProductVo> &product() const { return m_product; }
    // The embedded view form; nullptr until the first opening.
    ViewProduct *view() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepare();

    int m_productID = -1;
    std::shared_ptr<ProductVo> m_product;
    // The view form stands in a stack of its own, as every screen does.
    ViewNavigator *m_stack;
    bool m_prepared = false;
};
