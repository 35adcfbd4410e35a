#include "util/CustomRuntimeDPIProvider.h"

#include <QByteArray>
#include <QtGlobal>

void CustomRuntimeDPIProvider::apply()
{
    // No device-pixel scaling, and one logical density for fonts, so a layout looks the
    // same on every screen.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", QByteArray::number(runtimeDPI));
}
