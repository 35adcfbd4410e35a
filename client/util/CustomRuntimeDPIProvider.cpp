#include "util/CustomRuntimeDPIProvider.h"

#include <QByteArray>
#include <QtGlobal>

void CustomRuntimeDPIProvider::apply()
{
    // A dense screen would otherwise scale every layout by its density.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    // Without scaling, point sizes still follow the screen's reported density: a chart's
    // legend or any text in points would grow on a dense screen while the layout stays.
    qputenv("QT_FONT_DPI", QByteArray::number(fontDotsPerInch));
}
