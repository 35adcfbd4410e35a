#include "services/VelquorServiceLocator.h"

#include "services/ClientSettings.h"
#include "services/HTTPService.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QPointer>

#include <algorithm>

namespace {
// Held through a QPointer, which turns null when the application deletes the registry; a plain
// pointer would then dangle.
QPointer<VelquorServiceLocator> &instance()
{
    static QPointer<VelquorServiceLocator> locator;
    return locator;
}

// Case and outer spaces are ignored, so " XML " selects Xml. An empty or unrecognised setting
// gives Auto.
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

namespace {
struct Operation
{
    QString name;
    // Whether it adds a record: one sent twice adds it twice, so the network layer must not
    // resend it on its own, and it carries a submission key so that the user's second try after
    // a lost answer is not stored again (HTTPService::sendsOnce). An edit sent twice stores the same values
    // again, and a load reads twice, so those may be resent.
    bool addsRecord;
    // How many times the general byte limit its reply may take. A report is counted and let go
    // at once, and covers every callback of a team for any range: a large group's report of a
    // few hundred thousand callbacks passes the general limit, which is sized for the lists the
    // client keeps.
    int replyBytesFactor = 1;
};

const QList<Operation> &operations()
{
    static const QList<Operation> table = {
        {QStringLiteral("AccountInfoService"), false},
        {QStringLiteral("CallBackAssigneService"), false},
        {QStringLiteral("CallBackSaveService"), true},
        {QStringLiteral("CallBackUpdateService"), false},
        {QStringLiteral("CallBacksReportService"), false, 4},
        {QStringLiteral("CreateCompanyGroup"), true},
        {QStringLiteral("EmployeeCallBackHistoryService"), false},
        {QStringLiteral("FeedbackService"), true},
        {QStringLiteral("GroupMasterService"), false},
        {QStringLiteral("UserEditService"), false},
        {QStringLiteral("UserSaveService"), true},
        {QStringLiteral("companyEditService"), false},
        {QStringLiteral("companySaveService"), true},
        {QStringLiteral("countryList"), false},
        {QStringLiteral("employeeEditService"), false},
        {QStringLiteral("employeeSaveService"), true},
        {QStringLiteral("loadAllGroupCompaniesService"), false},
        {QStringLiteral("loadAllGroupEmployeesService"), false},
        {QStringLiteral("loadAllGroupProductsService"), false},
        {QStringLiteral("loadAllGroupUsersService"), false},
        {QStringLiteral("loginService"), false},
        {QStringLiteral("logoutService"), false},
        {QStringLiteral("myCallBacksService"), false},
        {QStringLiteral("productEditService"), false},
        {QStringLiteral("productSaveService"), true},
    };
    return table;
}

// The limits of one operation's replies. One with a larger byte limit still decodes no more
// elements than the general byte limit allows (an element takes at least four bytes), so what
// a hostile reply can make the decoder hold grows only by the reply's own bytes; a report has
// five elements a callback in about 170 bytes, well within that count.
ReplyDecoder::Limits limitsOf(const QString &name, const ReplyDecoder::Limits &general)
{
    const auto operation = std::find_if(
        operations().cbegin(), operations().cend(), [&](const Operation &o) { return o.name == name; });
    if (operation == operations().cend() || operation->replyBytesFactor == 1)
        return general;
    ReplyDecoder::Limits own = general;
    own.maxBytes = general.maxBytes * operation->replyBytesFactor;
    const qint64 elements = general.maxBytes / 4;
    own.maxElements = general.maxElements > 0 ? qMin(general.maxElements, elements) : elements;
    return own;
}
} // namespace

const QStringList &VelquorServiceLocator::serviceNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Operation &operation : operations())
            list.append(operation.name);
        return list;
    }();
    return names;
}

VelquorServiceLocator::VelquorServiceLocator(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
    for (const Operation &operation : operations()) {
        auto *service = new HTTPService(operation.name, m_manager, this);
        service->setSendsOnce(operation.addsRecord);
        m_services.insert(operation.name, service);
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
        service->setLimits(limitsOf(it.key(), limits));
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
