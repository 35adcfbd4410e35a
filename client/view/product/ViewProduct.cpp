/*
 * Shows one product in rows that cannot be edited. The product arrives as the view's data;
 * createFields() builds the rows and then has loadUserDetailsHandler() copy the record into them.
 */
#include "view/product/ViewProduct.h"

#include "toolkit/SoftKeyboard.h"
#include "view/product/PriceText.h"
#include "vo/ProductVo.h"

#include <QLabel>
#include <QPlainTextEdit>

ViewProduct::ViewProduct() : MasterDataForm(tr("Product Details")) { }

ViewProduct::~ViewProduct() = default;

std::shared_ptr<ProductVo> ViewProduct::product() const
{
    // QVariant::value() gives a default-constructed result when the data holds nothing
    // convertible, which here is a null pointer.
    return data().value<std::shared_ptr<ProductVo>>();
}

void ViewProduct::createFields()
{
    // Long texts go into scrolling areas of fixed height. They are read-only, so the on-screen
    // keyboard is suppressed for them.
    const auto readOnlyArea = [this](const QString &name, const QString &caption) {
        auto *area = addField(name, caption, new QPlainTextEdit);
        area->setReadOnly(true);
        area->setFixedHeight(80);
        SoftKeyboard::setSuppressed(area);
        return area;
    };
    productName = addValue("productName", tr("Product name"));
    description = readOnlyArea(QStringLiteral("description"), tr("Description"));
    comments = readOnlyArea(QStringLiteral("comments"), tr("Comments"));
    isOpenForSale = addValue("isOpenForSale", tr("Open for sale"));
    pricePerUnit = addValue("pricePerUnit", tr("Price per unit"));
    addAuditRows();
    // Comes last, because it writes through the row pointers assigned above.
    loadUserDetailsHandler();
}

void ViewProduct::loadUserDetailsHandler()
{
    const std::shared_ptr<ProductVo> record = product();
    // Without a product the rows are left as they were built.
    if (!record)
        return;
    productName->setText(record->product_name());
    description->setPlainText(record->description());
    comments->setPlainText(record->comments());
    isOpenForSale->setText(record->isOpenForSale() ? tr("Yes") : tr("No"));
    // Uses the same writer as the edit form, so 12.5 reads alike in both; a price that is not a
    // number shows as empty.
    pricePerUnit->setText(PriceText::write(record->pricePerUnit()));
    showAudit(*record);
}
