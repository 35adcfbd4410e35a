#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class Velquor;

// Walks the running client through the screens a new user meets (login, account recovery,
// registration, an alert, the home screen of each role) against a live server and saves a
// picture of each into a folder. The demo uses it where there is no display to look at,
// and the end-to-end tests to leave pictures for review.
class ScreenshotTour
{
public:
    struct SignIn
    {
        QString userName;
        QString password;
        QString role;
    };

    // Reads sign-ins from a file of lines "user name<TAB>password<TAB>role".
    static QList<SignIn> readSignIns(const QString &path, QString *error = nullptr);

    // "--screenshots DIR [--sign-ins FILE] [--window-size WxH]": runs the tour in the
    // application's event loop and returns the program's exit status.
    static int runFromArguments(Velquor &app, const QStringList &arguments);

    ScreenshotTour(Velquor *app, const QString &folder);

    // The home screen is pictured once per role, with the first sign-in of that role.
    void setSignIns(const QList<SignIn> &signIns) { m_signIns = signIns; }
    // The company the tour registers; a second registration with the same address shows
    // the server's refusal in an alert.
    void setRegistration(const QString &groupName, const QString &email);

    // Runs the whole walk. False, with the step that failed in *error, when a screen did
    // not appear in time; the pictures taken until then are kept.
    bool run(QString *error = nullptr);

    QStringList savedFiles() const { return m_saved; }

private:
    bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000) const;
    // Whether the active screen is of that class (and, once it is, done sliding in).
    std::function<bool()> arrived(const char *className) const;
    bool shoot(const QString &name);
    QWidget *find(const QString &objectName) const;
    bool type(const QString &objectName, const QString &text);
    bool click(const QString &objectName);
    bool fail(const QString &step, QString *error) const;
    bool signIn(const QString &userName, const QString &password);
    bool fillRegistration();
    QWidget *openAlert() const;
    // Opens the screen of a home entry, as a tap on it would.
    bool openHomeAction(const QString &label);
    // The manager's team report, then a period without calls; back to the home screen.
    bool shootTeamReport();
    bool shootMasterData();
    // My callbacks with one callback's details open, its product, the feedback form; back to
    // the home screen.
    bool shootMyCallbacks();
    // The add form warning of a do-not-disturb contact, the assign list and its form, and a
    // contact's history over My Callbacks; back to the home screen.
    bool shootCallbackAssignment();
    // Picks the item labelled `label` in a pick list, as a tap in its open list does.
    bool pickItem(const QString &comboName, const QString &label);

    Velquor *m_app;
    QString m_folder;
    QList<SignIn> m_signIns;
    QString m_groupName = QStringLiteral("Northwind Traders");
    QString m_email = QStringLiteral("owner@northwind.example");
    QStringList m_saved;
    int m_count = 0;
};
