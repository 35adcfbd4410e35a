// The client names each operation it calls, the server each one it answers: a name on one
// side only is a request that can never succeed.
#include "VelquorService.h"
#include "services/HTTPService.h"
#include "services/VelquorServiceLocator.h"

#include <QSet>
#include <QStandardPaths>
#include <QTest>

class ServiceNamesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientAndServerNameTheSameOperations()
    {
        const QStringList &client = VelquorServiceLocator::serviceNames();
        const QStringList &server = VelquorService::operationNames();
        const QSet<QString> clientSet(client.cbegin(), client.cend());
        const QSet<QString> serverSet(server.cbegin(), server.cend());
        QCOMPARE(clientSet.size(), client.size()); // each named once
        QCOMPARE(serverSet.size(), server.size());
        QStringList onlyClient = QSet(clientSet).subtract(serverSet).values();
        QStringList onlyServer = QSet(serverSet).subtract(clientSet).values();
        onlyClient.sort();
        onlyServer.sort();
        QCOMPARE(onlyClient, QStringList());
        QCOMPARE(onlyServer, QStringList());
        for (const QString &name : client)
            QVERIFY2(VelquorService::isOperation(name), qPrintable(name));
    }

    // An add the client sends without a submission key, or one the server does not keep, is
    // stored twice when the user saves again after a lost answer.
    void clientAndServerAgreeWhichOperationsAdd()
    {
        QStandardPaths::setTestModeEnabled(true);
        for (const QString &name : VelquorServiceLocator::serviceNames())
            QVERIFY2(VelquorServiceLocator::getInstance()->getHTTPService(name)->sendsOnce()
                    == VelquorService::addsRecord(name),
                qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(ServiceNamesTest)
#include "tst_servicenames.moc"
