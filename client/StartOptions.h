#pragma once

#include <QString>
#include <QStringList>

// The client's command line. Every option is declared here, so a mistyped one is refused
// instead of being ignored: "--conifg FILE" used to start the client on the default server.
class StartOptions
{
public:
    // Reads `arguments` (the program's name first). False, with a one-line reason in `error`,
    // for an option that is not known, lacks its value, or a stray argument.
    bool parse(const QStringList &arguments, QString *error = nullptr);

    // What --help prints.
    static QString helpText();

    bool helpRequested = false;
    // Empty when --config was not given: the default settings file is read then.
    QString configPath;
    bool configGiven = false;
    QString screenshotsFolder;
    bool screenshots = false;
    QString signInsFile;
    bool quitAfterFirstPaint = false;
};
