#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

class HTTPService;
class QNetworkAccessManager;

// The registry of the 24 named server operations, one for the program. Each service takes
// its endpoint, method, reply format and timeout from the client's settings (see
// ClientSettings); all share one network manager and so one cookie jar, which keeps the
// session cookie the server sets at sign-in.
class VelquorServiceLocator : public QObject
{
    Q_OBJECT

public:
    static VelquorServiceLocator *getInstance();
    // The registry as the settings now say: made if there is none yet, re-read otherwise.
    static void load();

    // The 24 service names, letter for letter as the server knows them.
    static const QStringList &serviceNames();

    // The service of that name; nullptr for a name that is not one of the 24.
    HTTPService *getHTTPService(const QString &name) const;

    // Re-reads the settings into the existing service objects (calls under way keep theirs).
    void reload();

    // Forgets the session: drops every cookie, so the next request carries none.
    void clearSession();

    QNetworkAccessManager *networkAccessManager() const { return m_manager; }

private:
    explicit VelquorServiceLocator(QObject *parent = nullptr);

    QNetworkAccessManager *m_manager;
    QHash<QString, HTTPService *> m_services;
};
