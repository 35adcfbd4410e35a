/*
 * Only constructs the screen; the work is done in the ManagementScreen template.
 */
#include "view/product/ProductManagement.h"

ProductManagement::ProductManagement() = default;
