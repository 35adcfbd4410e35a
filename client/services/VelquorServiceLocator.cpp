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
        u"AccountInfoService"_qs,
        u"CallBackAssigneService"_qs,
        u"CallBackSaveService"_qs,
        u"CallBackUpdateService"_qs,
        u"CallBacksReportService"_qs,
        u"CreateCompanyGroup"_qs,
        u"EmployeeCallBackHistoryService"_qs,
        u"FeedbackService"_qs,
        u"GroupMasterService"_qs,
        u"UserEditService"_qs,
        u"UserSaveService"_qs,
        u"companyEditService"_qs,
        u"companySaveService"_qs,
        u"countryList"_qs,
        u"employeeEditService"_qs,
        u"employeeSaveService"_qs,
        u"loadAllGroupCompaniesService"_qs,
        u"loadAllGroupEmployeesService"_qs,
        u"loadAllGroupProductsService"_qs,
        u"loadAllGroupUsersService"_qs,
        u"loginService"_qs,
        u"logoutService"_qs,
        u"myCallBacksService"_qs,
        u"productEditService"_qs,
        u"productSaveService"_qs,
    };
    return names;
}

VelquorServiceLocator::VelquorServiceLocator(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
    for (const QString &name : serviceNames())
        m_services.insert(name, new HTTPService(name, m_manager, this));
    reload();
}

HTTPService *VelquorServiceLocator::getHTTPService(const QString &name) const
{
    return m_services.value(name);
}

void VelquorServiceLocator::reload()
{
    const QUrl base(ClientSettings::baseUrl() + u"/velquor/"_qs);
    const int timeout = ClientSettings::timeoutMs();
    ReplyDecoder::Limits limits;
    limits.maxBytes = ClientSettings::maxReplyBytes();
    limits.maxDepth = ClientSettings::maxReplyDepth();
    limits.maxElements = ClientSettings::maxReplyElements();
    bool anyHttps = false;
    for (auto it = m_services.cbegin(); it != m_services.cend(); ++it) {
        HTTPService *service = it.value();
        const QString prefix = u"services/"_qs + it.key() + u'/';
        // An override may be a whole address or a path relative to the base.
        const QString endpoint = ClientSettings::value(prefix + u"endpoint"_qs).toString().trimmed();
        service->setEndpoint(
            endpoint.isEmpty() ? base.resolved(QUrl(it.key())) : base.resolved(QUrl(endpoint)));
        service->setMethod(ClientSettings::value(prefix + u"method"_qs, u"POST"_qs).toString().toLatin1());
        service->setResultFormat(formatFrom(ClientSettings::value(prefix + u"resultFormat"_qs).toString()));
        bool ok = false;
        const int own = ClientSettings::value(prefix + u"timeoutMs"_qs).toInt(&ok);
        service->setTimeoutMs(ok && own > 0 ? own : timeout);
        service->setLimits(limits);
        service->setFixedParameters(QUrlQuery(ClientSettings::value(prefix + u"parameters"_qs).toString()));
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
