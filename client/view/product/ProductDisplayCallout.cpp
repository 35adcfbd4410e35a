/*
 * Hosts a ViewProduct form in a navigator inside a fixed-size callout. The form is built on the
 * first show event, which is also when the product is looked up; later openings show the same form
 * again.
 */
#include "view/product/ProductDisplayCallout.h"

#include "VelquorUtility.h"
#include "toolkit/ViewNavigator.h"
#include "view/product/ViewProduct.h"
#include "vo/ProductVo.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

ProductDisplayCallout::ProductDisplayCallout(QWidget *parent) : Callout(parent), m_stack(new ViewNavigator)
{
    setObjectName(QStringLiteral("productDetails"));
    setCloseOnFocusLoss(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_stack);
    setFixedSize(600, 500);
}

ProductDisplayCallout::~ProductDisplayCallout() = default;

ViewProduct *ProductDisplayCallout::view() const
{
    return qobject_cast<ViewProduct *>(m_stack->activeView());
}

void ProductDisplayCallout::showEvent(QShowEvent *event)
{
    // The form is built before the base class handles the show event, so the callout already has
    // its content by then.
    prepare();
    Callout::showEvent(event);
}

void ProductDisplayCallout::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    // An identifier that was not set stays at -1; the lookup is skipped and the form opens with a
    // null product.
    if (m_productID > 0)
        m_product = VelquorUtility::getProductByID(m_productID);
    // The variant has to hold exactly a shared_ptr<ProductVo>, the type ViewProduct::product()
    // asks for.
    m_stack->pushView<ViewProduct>(QVariant::fromValue(m_product));
    // The lines below use view() without a null check, so the pushed form must be the active view
    // by now.
    m_stack->finishTransition();
    // Inside a callout the form needs no bar of its own (a tap beside the callout closes it),
    // nor the margins of a whole screen.
    view()->setActionBarVisible(false);
    view()->card()->layout()->setContentsMargins(16, 8, 16, 8);
    if (auto *scroll = view()->findChild<QScrollArea *>(QStringLiteral("formScroll")))
        scroll->widget()->layout()->setContentsMargins(0, 0, 0, 0);
}
