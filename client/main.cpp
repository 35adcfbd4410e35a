#include "Velquor.h"
#include "util/CustomRuntimeDPIProvider.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    CustomRuntimeDPIProvider::apply();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Velquor"_qs);

    QString error;
    if (!Velquor::applyArguments(QApplication::arguments(), &error)) {
        QTextStream(stderr) << "velquor: " << error << '\n';
        return 2;
    }
    Velquor velquor;
    velquor.show();
    return QApplication::exec();
}
