#include "StartOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {
struct Declared
{
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Shows these options and exits.")};
    QCommandLineOption config{QStringLiteral("config"),
        QStringLiteral("The settings file to read instead of velquor.ini in the user's config folder "
                       "(~/.config/Velquor/). A file that cannot be read or used stops the start."),
        QStringLiteral("FILE")};
    QCommandLineOption screenshots{QStringLiteral("screenshots"),
        QStringLiteral("Walks through the screens by itself, saving a picture of each into FOLDER, "
                       "and exits."),
        QStringLiteral("FOLDER")};
    QCommandLineOption signIns{QStringLiteral("sign-ins"),
        QStringLiteral("With --screenshots: the sign-ins to use, one a line: user ID, password and role, "
                       "separated by tabs."),
        QStringLiteral("FILE")};
    // Read by the screenshot walk itself (ScreenshotTour); declared so that the start accepts it.
    QCommandLineOption windowSize{QStringLiteral("window-size"),
        QStringLiteral("With --screenshots: the window's size, WIDTHxHEIGHT (360x640 for a phone held "
                       "upright)."),
        QStringLiteral("WxH")};
    QCommandLineOption quitAfterFirstPaint{QStringLiteral("quit-after-first-paint"),
        QStringLiteral("Exits once the sign-in screen has painted (start-up timing).")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(QStringLiteral("Velquor, the sales team's callbacks client."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, config, screenshots, signIns, windowSize, quitAfterFirstPaint});
    }
};
} // namespace

bool StartOptions::parse(const QStringList &arguments, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const Declared declared;
    QCommandLineParser parser;
    declared.addTo(parser);
    // parse() returns on a mistake, where process() would end the program itself.
    if (!parser.parse(arguments))
        return fail(parser.errorText().simplified() + QStringLiteral(" (see --help)"));
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: ") + parser.positionalArguments().constFirst()
            + QStringLiteral(" (see --help)"));
    helpRequested = parser.isSet(declared.help);
    configGiven = parser.isSet(declared.config);
    configPath = parser.value(declared.config);
    // Catches "--config=", which counts as set but has an empty value. Fields assigned above keep
    // their new values on this failure.
    if (configGiven && configPath.isEmpty())
        return fail(QStringLiteral("--config needs the path of a settings file"));
    screenshots = parser.isSet(declared.screenshots);
    screenshotsFolder = parser.value(declared.screenshots);
    signInsFile = parser.value(declared.signIns);
    quitAfterFirstPaint = parser.isSet(declared.quitAfterFirstPaint);
    return true;
}

QString StartOptions::helpText()
{
    const Declared declared;
    QCommandLineParser parser;
    declared.addTo(parser);
    // Qt takes the program name in the usage line from the application object, so create that
    // first.
    return parser.helpText();
}
