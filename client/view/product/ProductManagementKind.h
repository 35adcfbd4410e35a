/*
 * Describes products to the generic management templates through static members: the list to show,
 * how a search matches, the texts and the event that announces an edit. It holds no state, so the
 * templates need only the type.
 */
#pragma once

#include "view/ManagementKindOf.h"

#include <QCoreApplication>

class AddProduct;
class EditProduct;
class ProductManagementCallout;
class ViewProduct;

// The products' list: active products found by name, without letter case; the description under the name.
struct ProductManagementKind : ManagementKindOf<ProductVo, ProductManagementCallout, ViewProduct, EditProduct,
                                   AddProduct, &VelquorEvent::newProductVo>
{
    static constexpr bool hasSecondLine = true;

    static ManagementList::Kind kind();
    static auto *modelList() { return VelquorModel::getInstance()->allGroupProducts(); }
    static bool matches(const ProductVo &record, const ManagementSearch &search);
    static QString questionName(const ProductVo &record) { return record.product_name(); }
    // The struct is no QObject and has no tr() of its own. The context and the source text
    // together form the lookup key for translations, so changing either one loses the existing
    // translation.
    static QString calloutQuestion()
    {
        return QCoreApplication::translate("ProductManagementKind", "Are you sure want to delete  product-");
    }
    static const QString &editEvent() { return VelquorEvent::EDIT_PRODUCT_EVENT; }
    static QString secondLine(const ProductVo &record);
};
