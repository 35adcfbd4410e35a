#include "OffscreenScreen.h"
#include "util/CustomRuntimeDPIProvider.h"

#include <QApplication>
#include <QFontInfo>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Runs on a dense device: a screen of 192 pixels per inch, which Qt on its own would
// scale by two (layouts twice as large, text in points twice as tall).
class TestDensity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutsKeepTheirPixels()
    {
        QCOMPARE(CustomRuntimeDPIProvider().runtimeDPI(), 160);
        QWidget box;
        box.resize(300, 200);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.screen()->name(), QStringLiteral("dense"));
        QCOMPARE(box.devicePixelRatio(), 1.0);
        QCOMPARE(box.grab().size(), QSize(300, 200));
    }

    void pointSizesKeepTheirPixels()
    {
        QFont font = QApplication::font();
        font.setPointSize(12);
        QCOMPARE(QFontInfo(font).pixelSize(), 16); // 12 pt at 96 per inch
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!useOffscreenScreen(dir, R"({"name": "dense", "x": 0, "y": 0, "width": 1280, "height": 800,
                                    "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1})"))
        return 1;

    CustomRuntimeDPIProvider::apply();
    QApplication app(argc, argv);
    TestDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_density.moc"
