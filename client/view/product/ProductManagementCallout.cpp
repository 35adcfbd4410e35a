/*
 * Passes the parent on; the behaviour comes from the ManagementCalloutOf template.
 */
#include "view/product/ProductManagementCallout.h"

ProductManagementCallout::ProductManagementCallout(QWidget *parent) : ManagementCalloutOf(parent) { }
