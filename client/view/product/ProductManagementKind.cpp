/*
 * Supplies the product-specific parts of the list: which text a search looks at and what stands
 * under the name.
 */
#include "view/product/ProductManagementKind.h"

bool ProductManagementKind::matches(const ProductVo &record, const ManagementSearch &search)
{
    return search.matches(record.product_name());
}

QString ProductManagementKind::secondLine(const ProductVo &record)
{
    return record.description();
}
