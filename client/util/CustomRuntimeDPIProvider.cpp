#include "util/CustomRuntimeDPIProvider.h"

#include <QByteArray>
#include <QtGlobal>

void CustomRuntimeDPIProvider::apply()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
}
