#include "services/VelquorServiceLocator.h"

#include "services/ClientSettings.h"
#include "services/HTTPService.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QPointer>

namespace {
QPointer<VelquorServiceLocator> &instance()
{
    static QPointer<VelquorServiceLocator> locator;
    return locator;
}

ReplyDecoder::Format formatFrom(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"text")
        return ReplyDecoder::Format::Text;
    if (t == u"xml")
        return ReplyDecoder::Format::Xml;
    return ReplyDecoder::Format::Auto;
}
} // namespace

void VelquorServiceLocator::load()
{
    // Made from the settings it reads; otherwise read again into the services it has.
    if (instance())
        instance()->reload();
    else
        getInstance();
}

VelquorServiceLocator *VelquorServiceLocator::getInstance()
{
    if (!instance()) {
        // Owned by the application so it goes before the event loop's objects do.
        instance() = new VelquorServiceLocator(QCoreApplication::instance());
    }
    return instance();
}

const QStringList &VelquorServiceLocator::serviceNames()
{
    static const QStringList names = {
        QStringLiteral("AccountInfoService"),
        QStringLiteral("CallBackAssigneService"),
        QStringLiteral("CallBackSaveService"),
        QStringLiteral("CallBackUpdateService"),
        QStringLiteral("CallBacksReportService"),
        QStringLiteral("CreateCompanyGroup"),
        QStringLiteral("EmployeeCallBackHistoryService"),
        QStringLiteral("FeedbackService"),
        QStringLiteral("GroupMasterService"),
        QStringLiteral("UserEditService"),
        QStringLiteral("UserSaveService"),
        QStringLiteral("companyEditService"),
        QStringLiteral("companySaveService"),
        QStringLiteral("countryList"),
        QStringLiteral("employeeEditService"),
        QStringLiteral("employeeSaveService"),
        QStringLiteral("loadAllGroupCompaniesService"),
        QStringLiteral("loadAllGroupEmployeesService"),
        QStringLiteral("loadAllGroupProductsService"),
        QStringLiteral("loadAllGroupUsersService"),
        QStringLiteral("loginService"),
        QStringLiteral("logoutService"),
        QStringLiteral("myCallBacksService"),
        QStringLiteral("productEditService"),
        QStringLiteral("productSaveService"),
    };
    return names;
}

VelquorServiceLocator::VelquorServiceLocator(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
    // The operations that add a record: one sent twice adds it twice. An edit sent twice
    // stores the same values again, and a load reads twice, so those may be resent.
    static const QStringList adding = {QStringLiteral("CallBackSaveService"),
        QStringLiteral("FeedbackService"), QStringLiteral("UserSaveService"),
        QStringLiteral("companySaveService"), QStringLiteral("employeeSaveService"),
        QStringLiteral("productSaveService"), QStringLiteral("CreateCompanyGroup")};
    for (const QString &name : serviceNames()) {
        auto *service = new HTTPService(name, m_manager, this);
        service->setSendsOnce(adding.contains(name));
        m_services.insert(name, service);
    }
    reload();
}

HTTPService *VelquorServiceLocator::getHTTPService(const QString &name) const
{
    return m_services.value(name);
}

void VelquorServiceLocator::reload()
{
    const QUrl base(ClientSettings::baseUrl() + QStringLiteral("/velquor/"));
    const int timeout = ClientSettings::timeoutMs();
    ReplyDecoder::Limits limits;
    limits.maxBytes = ClientSettings::maxReplyBytes();
    limits.maxDepth = ClientSettings::maxReplyDepth();
    limits.maxElements = ClientSettings::maxReplyElements();
    const auto overrides = ClientSettings::serviceOverrides(m_services.keys());
    bool anyHttps = false;
    for (auto it = m_services.cbegin(); it != m_services.cend(); ++it) {
        HTTPService *service = it.value();
        const ClientSettings::ServiceOverride &own = overrides[it.key()];
        // An override may be a whole address or a path relative to the base.
        service->setEndpoint(
            own.endpoint.isEmpty() ? base.resolved(QUrl(it.key())) : base.resolved(QUrl(own.endpoint)));
        service->setMethod(own.method.toLatin1());
        service->setResultFormat(formatFrom(own.resultFormat));
        bool ok = false;
        const int ownTimeout = own.timeoutMs.toInt(&ok);
        service->setTimeoutMs(ok && ownTimeout > 0 ? ownTimeout : timeout);
        service->setLimits(limits);
        service->setFixedParameters(QUrlQuery(own.parameters));
        anyHttps = anyHttps || service->endpoint().scheme() == u"https";
    }
    // Only an https endpoint needs TLS; loading it costs a fifth of the start-up otherwise.
    if (!anyHttps)
        return;
    const QSslConfiguration ssl = ClientSettings::sslConfiguration();
    for (HTTPService *service : std::as_const(m_services))
        service->setSslConfiguration(ssl);
}

void VelquorServiceLocator::clearSession()
{
    // setCookieJar deletes the old jar, since the manager owns it.
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
}
