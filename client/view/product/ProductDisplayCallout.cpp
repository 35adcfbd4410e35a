#include "view/product/ProductDisplayCallout.h"

#include "VelquorUtility.h"
#include "view/product/ViewProduct.h"
#include "vo/ProductVo.h"

#include <QVBoxLayout>

ProductDisplayCallout::ProductDisplayCallout(QWidget *parent) : Callout(parent)
{
    setObjectName(u"productDetails"_qs);
    setCloseOnFocusLoss(true);
    m_view = new ViewProduct;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_view);
    setMinimumSize(460, 380);
}

void ProductDisplayCallout::showEvent(QShowEvent *event)
{
    prepare();
    Callout::showEvent(event);
}

void ProductDisplayCallout::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    if (m_productID > 0)
        m_product = VelquorUtility::getProductByID(m_productID);
    m_view->setData(QVariant::fromValue(m_product));
    m_view->embed();
}
