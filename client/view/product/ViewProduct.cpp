#include "view/product/ViewProduct.h"

#include "toolkit/SoftKeyboard.h"
#include "view/product/PriceText.h"
#include "vo/ProductVo.h"

#include <QLabel>
#include <QPlainTextEdit>

ViewProduct::ViewProduct() : MasterDataForm(u"Product Details"_qs) { }

ViewProduct::~ViewProduct() = default;

std::shared_ptr<ProductVo> ViewProduct::product() const
{
    return data().value<std::shared_ptr<ProductVo>>();
}

void ViewProduct::createFields()
{
    const auto readOnlyArea = [this](const QString &name, const QString &caption) {
        auto *area = addField(name, caption, new QPlainTextEdit);
        area->setReadOnly(true);
        area->setFixedHeight(80);
        SoftKeyboard::setSuppressed(area);
        return area;
    };
    productName = addValue("productName", u"Product name"_qs);
    description = readOnlyArea(u"description"_qs, u"Description"_qs);
    comments = readOnlyArea(u"comments"_qs, u"Comments"_qs);
    isOpenForSale = addValue("isOpenForSale", u"Open for sale"_qs);
    pricePerUnit = addValue("pricePerUnit", u"Price per unit"_qs);
    addAuditRows();
    loadUserDetailsHandler();
}

void ViewProduct::loadUserDetailsHandler()
{
    const std::shared_ptr<ProductVo> record = product();
    if (!record)
        return;
    productName->setText(record->product_name());
    description->setPlainText(record->description());
    comments->setPlainText(record->comments());
    isOpenForSale->setText(record->isOpenForSale() ? u"Yes"_qs : u"No"_qs);
    pricePerUnit->setText(PriceText::write(record->pricePerUnit()));
    showAudit(*record);
}
