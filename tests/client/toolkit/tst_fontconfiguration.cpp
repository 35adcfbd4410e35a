/*
 * Checks that the configuration loaded by FontConfiguration makes fontconfig choose the same fonts
 * and settings as the one fontconfig builds for itself. drawnWith() turns the answer of a
 * configuration into one line of text, so two configurations are compared as strings. The tests
 * depend on their order: the comparison uses the process-wide current configuration, which must
 * still be the system's, and a later row replaces it with a file of its own.
 */
#include "toolkit/FontConfiguration.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

namespace {
// What a text in this pattern is drawn with: the file and every rendering setting Qt reads
// from the match, then the first fallbacks in order.
QString drawnWith(FcConfig *config, const char *name)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(name));
    // FcFontMatch() and FcFontSort() expect a pattern prepared in this order: the rules of the
    // configuration first, then defaults for what they left open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(config, pattern, &result);
    QStringList parts;
    if (match) {
        FcChar8 *file = nullptr;
        FcPatternGetString(match, FC_FILE, 0, &file);
        // The file name belongs to the match, so it is copied before the match is destroyed.
        parts << QString::fromUtf8(reinterpret_cast<const char *>(file));
        for (const char *object : {FC_HINT_STYLE, FC_RGBA, FC_LCD_FILTER}) {
            // Stays -1 when the match has no such setting, so a missing value differs from a 0.
            int value = -1;
            FcPatternGetInteger(match, object, 0, &value);
            parts << QStringLiteral("%1=%2").arg(QLatin1String(object)).arg(value);
        }
        for (const char *object : {FC_ANTIALIAS, FC_HINTING, FC_AUTOHINT, FC_EMBOLDEN, FC_EMBEDDED_BITMAP}) {
            FcBool value = FcFalse;
            const bool set = FcPatternGetBool(match, object, 0, &value) == FcResultMatch;
            // A dash keeps "not set" apart from "set to false", which would both read as 0.
            parts << QStringLiteral("%1=%2").arg(QLatin1String(object), set ? QString::number(value) : "-");
        }
        FcPatternDestroy(match);
    }
    // FcTrue leaves out fonts that add no characters to those before them. The first six of the
    // rest are enough to compare the order.
    if (FcFontSet *fallbacks = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
        for (int i = 0; i < fallbacks->nfont && i < 6; ++i) {
            FcChar8 *file = nullptr;
            FcPatternGetString(fallbacks->fonts[i], FC_FILE, 0, &file);
            parts << QString::fromUtf8(reinterpret_cast<const char *>(file));
        }
        FcFontSetDestroy(fallbacks);
    }
    FcPatternDestroy(pattern);
    // The blank ends each entry; the check of the own file relies on it to match a whole path.
    return parts.join(QLatin1Char(' '));
}

QByteArray configurationFile(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>"
        + body + "</fontconfig>\n";
}
} // namespace

class TestFontConfiguration : public QObject
{
    Q_OBJECT

    FcConfig *m_ownLoad = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // With this variable set, the load below would read that file and not the system's
        // configuration.
        QVERIFY(qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"));
        QVERIFY(FontConfiguration::loadSystemConfiguration());
        // The configuration fontconfig builds for itself on first use, for comparison.
        m_ownLoad = FcInitLoadConfigAndFonts();
        QVERIFY(m_ownLoad);
    }
    // FcInitLoadConfigAndFonts() hands over a configuration without making it current, so the test
    // owns it.
    void cleanupTestCase() { FcConfigDestroy(m_ownLoad); }
    // Runs after each row, also a failed one, so the variable never outlasts the file it names.
    void cleanup() { qunsetenv("FONTCONFIG_FILE"); }

    // Every family, alias and fallback draws with what fontconfig itself would have chosen.
    void drawsAsFontconfigWould_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::newRow("sans-serif") << QByteArray("sans-serif");
        QTest::newRow("serif") << QByteArray("serif");
        QTest::newRow("monospace") << QByteArray("monospace");
        QTest::newRow("bold at a pixel size") << QByteArray("DejaVu Sans:bold:pixelsize=17");
        QTest::newRow("metric alias") << QByteArray("Arial");
        QTest::newRow("uninstalled family") << QByteArray("Cantarell:italic");
        QTest::newRow("another script") << QByteArray(":lang=ja");
    }
    void drawsAsFontconfigWould()
    {
        QFETCH(QByteArray, pattern);
        FcConfig *loaded = FcConfigGetCurrent();
        // If both were the same object, every comparison below would pass without showing
        // anything.
        QVERIFY(loaded != m_ownLoad);
        QCOMPARE(
            FcConfigGetFonts(loaded, FcSetSystem)->nfont, FcConfigGetFonts(m_ownLoad, FcSetSystem)->nfont);
        const QString ours = drawnWith(loaded, pattern.constData());
        QVERIFY(!ours.isEmpty());
        QCOMPARE(ours, drawnWith(m_ownLoad, pattern.constData()));
    }

    // A configuration it cannot load as fontconfig would is left to fontconfig, the current
    // one untouched; one named by FONTCONFIG_FILE is what it loads.
    void honoursTheConfigurationFile_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("loaded");
        // Elements left open, so this is not well-formed XML.
        QTest::newRow("unreadable") << QByteArray("<fontconfig><dir>") << false;
        // Well-formed, but without a cachedir element, which is enough for the load to be refused.
        QTest::newRow("no cache directory") << configurationFile(
            "<dir>/usr/share/fonts/truetype/dejavu</dir><alias><family>VelquorTestFamily</family>"
            "<prefer><family>DejaVu Sans Mono</family></prefer></alias>")
                                            << false;
        QTest::newRow("own file") << configurationFile(
            "<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>CACHE</cachedir>"
            "<alias binding=\"strong\"><family>VelquorTestFamily</family><prefer><family>"
            "DejaVu Sans Mono</family></prefer></alias>")
                                  << true;
    }
    void honoursTheConfigurationFile()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, loaded);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        // Only the "own file" row contains CACHE; its font cache goes into the temporary directory
        // and disappears with it.
        body.replace("CACHE", directory.filePath(QStringLiteral("cache")).toUtf8());
        QFile file(directory.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        qputenv("FONTCONFIG_FILE", file.fileName().toUtf8());

        FcConfig *before = FcConfigGetCurrent();
        QCOMPARE(FontConfiguration::loadSystemConfiguration(), loaded);
        if (!loaded) {
            // The same pointer as before: a refused load must not replace the current
            // configuration.
            QCOMPARE(FcConfigGetCurrent(), before);
            return;
        }
        QVERIFY(FcConfigGetCurrent() != before);
        // Only the alias in the file knows this family name, so the mono font can come first only
        // if the file was read. The font has to be installed at this path.
        QVERIFY(drawnWith(FcConfigGetCurrent(), "VelquorTestFamily")
                    .startsWith(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ")));
    }
};

// Without an application object, Qt does not set up its fonts through fontconfig ahead of the load
// under test.
QTEST_APPLESS_MAIN(TestFontConfiguration)
#include "tst_fontconfiguration.moc"
