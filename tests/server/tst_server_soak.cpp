// Many users of two groups and all three roles working at once against the real server program:
// two instances with several workers each on one PostgreSQL database (VELQUOR_TEST_BACKEND=
// postgres), or one instance with several workers on one SQLite file. Each user keeps one request
// in flight, sent to an instance picked at random, so consecutive requests cross instances,
// workers and kept replies.
//
// The test keeps a model of what was acknowledged and checks every reply against it. Every
// written value is a token of its own, so a reply tells which write it shows. A reply may show a
// write still in flight while it was read, but never one that a later acknowledged write had
// replaced before the read was sent: that is a reply older than a write the user already saw
// acknowledged, whichever instance made it. The same rule covers sessions (a sign-out or a
// deactivation acknowledged before a request refuses it) and roles. Beside it: no reply holds
// the other group's tokens or another asker's private list, no record is stored twice or lost,
// report counts lie between what was certainly and what was possibly there.
//
// A failure prints the seed, what went wrong and the history of the records and users involved.
// The CTest run is small (fixed seeds, a few hundred steps); a long run, with more team members
// per group than the three of the CTest run, and a count of the answers at its end:
//   VELQUOR_SOAK_STEPS=20000 VELQUOR_SOAK_SEED=7 VELQUOR_SOAK_MEMBERS=8 build/tests/server/server_soak
// (with VELQUOR_TEST_BACKEND=postgres and VELQUOR_TEST_POSTGRES_URL for PostgreSQL).
//
// Beside it, each race such a run found, made to happen in a fixed order: a sign-in finished after
// its account was retired, and two writes taking their locks in opposite orders.
#include "AccountOperations.h"
#include "Crypto.h"
#include "Database.h"
#include "MailOutbox.h"
#include "RequestFields.h"
#include "RequestLimiter.h"
#include "ServerProgram.h"
#include "SessionStore.h"
#include "SignInThrottle.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <cstdio>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <tuple>

namespace {

// The largest value keeps an unanswered write out of both halves of the staleness test in
// Register::possible(): its `acked` is below no read's start, so it replaces nothing, and no later
// `sent` is above it, so nothing replaces it.
constexpr qint64 never = std::numeric_limits<qint64>::max();
const QString roleAdmin = QStringLiteral("ADMIN");
const QString roleManager = QStringLiteral("MANAGER");
const QString roleMember = QStringLiteral("TEAM MEMBER");
// Shared by the seeded accounts and those editUser() adds, so prepare() can hash it once and
// signIn() needs nothing but the user's name.
const QString password = QStringLiteral("soak password 9");

// One write to one value of a record, with the state it carries.
struct Write
{
    QString value; // the token a reply shows it by
    qint64 sent = 0;
    qint64 acked = never; // never: in flight, or its answer was lost
    // Set when the answer says nothing was stored. possible() then skips the write, but find()
    // still returns it, so a reply that shows a refused value is recognised and reported instead
    // of looking like an unknown one.
    bool refused = false;
    // This and the fields below belong to the same write as the token. A check that found the
    // write by its token compares them too, so a reply that mixes the text of one write with the
    // state of another fails.
    bool active = true;
    QString role; // users
    qint64 assignee = 0; // callbacks
    QString action; // callback outcomes; empty: none recorded
};

// The writes to one value. A read sent at `start` may show a write unless another write, sent
// after the first was acknowledged, was itself acknowledged before `start`.
struct Register
{
    // A deque keeps its elements in place when one is appended, so the Write pointers that
    // possible() and find() hand out stay good and can be compared with each other. The reply
    // handlers keep indexes rather than pointers.
    std::deque<Write> writes;

    // Take A sent 1, acknowledged 4; B sent 6, acknowledged 9; C sent 8, unanswered. A read sent
    // at 10 may show B or C: A is out because B was sent after 4 and acknowledged before 10. A
    // read sent at 7 may still show A, and also B or C, since the server may have read its data
    // after they arrived.
    std::vector<const Write *> possible(qint64 start) const
    {
        std::vector<const Write *> out;
        for (const Write &w : writes) {
            if (w.refused)
                continue;
            bool stale = false;
            // Two writes that overlapped in time do not replace each other: with A at 1 to 5 and B
            // at 3 to 6 the server may have taken them in either order, so both stay possible
            // until a third is sent after both answers and acknowledged. A write never outdates
            // itself, since its `sent` is not above its own `acked`.
            for (const Write &later : writes)
                stale = stale || (!later.refused && later.acked < start && later.sent > w.acked);
            if (!stale)
                out.push_back(&w);
        }
        return out;
    }
    // Looks through refused and stale writes too and leaves the judgement to the caller. Tokens
    // are unique, so the first match is the one meant; null tells that this record was never given
    // that value.
    const Write *find(const QString &value) const
    {
        for (const Write &w : writes)
            if (w.value == value)
                return &w;
        return nullptr;
    }
    // True when at least one write the read could show passes the test, and so false when none is
    // left, as for a record whose add was refused. The checks use it to ask whether an answer was
    // permissible.
    bool may(qint64 start, const std::function<bool(const Write &)> &test) const
    {
        for (const Write *w : possible(start))
            if (test(*w))
                return true;
        return false;
    }
    // True when whatever the read could show passes the test, which includes the case that nothing
    // is left to show. Callers that count or demand a record therefore ask exists() first, or skip
    // refused records, before they rely on it.
    bool must(qint64 start, const std::function<bool(const Write &)> &test) const
    {
        for (const Write *w : possible(start))
            if (!test(*w))
                return false;
        return true;
    }
};

// A Contact is what the server keeps in its `employees` table and sends as EMPLOYEE elements; the
// other kinds have a table and an element much like their own name.
enum class Kind { User, Company, Contact, Product, Callback };

// A record of the model: the first write of `reg` is its add (or its seeding).
struct Record
{
    Kind kind;
    int group;
    // Edits need this id, so a record added during the run becomes a target only after a load or a
    // callback list has shown it; recordsOf() with `known` set filters on that.
    qint64 id = 0; // 0 until a reply names it
    QString name; // unique, with the group's tag
    Register reg; // users: PHONE_NO; companies: ADDRESS; contacts: POSITION; products:
                  // DESCRIPTION; callbacks: DETAILS with assignee and active
    Register outcome; // callbacks: COMMENTS of the outcome, the empty value while none
    // Kept apart from `reg` because it also changes without an edit of this user: deactivating a
    // manager moves that manager's team. editUser() ties such a change to the edit that caused it.
    Register manager; // users: the id of whom they report to ("0": nobody), by value
    qint64 home = 0; // users: whom their edits name as their reporting manager
    // False keeps a record out of the random choice of edit targets. The base company and contact,
    // the seeded admins and the accounts added during the run have it so, and their state
    // therefore stays as it was added.
    bool editable = true;
    QString userName; // users
    // Marks the one seeded admin of a group. As that account is never edited, code may take its
    // ADMIN role for granted without asking the register; a user raised to ADMIN by an edit does
    // not count here.
    bool fixedAdmin = false;

    // Needs at least one write. The add steps empty the register for a moment before write() fills
    // it again, and nothing may ask for the add, exists() or refused() in between.
    const Write &add() const { return reg.writes.front(); }
    // Strictly before: an add answered at 12 must be in a read sent at 13 or later, while a read
    // sent at 11 may or may not hold it. A refused or unanswered add keeps `never` and so does not
    // count as existing.
    bool exists(qint64 start) const { return add().acked < start; }
    bool refused() const { return add().refused; }
    QString tag() const { return name; }
};

// Sessions are owned by m_sessions and stay there to the end of the run, also after a sign-out, so
// that actors and deactivations may point at them and old tokens can be tried again.
struct Session
{
    QByteArray token;
    Record *user = nullptr;
    Register alive; // "alive" from its sign-in, then "ended" writes (sign-out, deactivation)
};

// `sent` and `answered` are ticks of m_clock, a plain counter and not a time of day. An `answered`
// of 0 means that no answer has come, which the history prints as a question mark.
struct Event
{
    qint64 sent = 0, answered = 0;
    QString actor, operation, fields, answer;
    QStringList tags;
};

struct Actor
{
    Record *user = nullptr;
    // Each actor has its own manager, so one user's traffic does not share connections with
    // another's.
    std::unique_ptr<QNetworkAccessManager> network;
    // Null while the user is signed out, and step() then signs in or tries the signed-out token
    // first. A 401 sets it back to null, so the next step does not go on with a session the server
    // has ended.
    Session *session = nullptr;
    Session *signedOut = nullptr; // probed once after a sign-out
    Session *otherDevice = nullptr; // an earlier session the user did not sign out of
};

// One form value per key.
using Fields = QList<std::pair<QString, QString>>;

// Joins the fields without any encoding, for the printed history; send() builds the real request
// body itself.
QString fieldsText(const Fields &fields)
{
    QStringList parts;
    for (const auto &[key, value] : fields)
        parts << key + QLatin1Char('=') + value;
    return parts.join(QLatin1Char('&'));
}

// The records of a reply: each element named `element`, its children's texts by name.
QList<QHash<QString, QString>> elements(const QByteArray &body, const QString &element)
{
    // For <list><PRODUCT><PRODUCT_ID>7</PRODUCT_ID></PRODUCT></list> and the element PRODUCT, the
    // list has depth 1, the record depth 2 and its children depth 3, which gives one hash with
    // PRODUCT_ID = "7". Text deeper than that is left out. A parse error ends the loop as the end
    // of the text does, with the records found so far.
    QList<QHash<QString, QString>> out;
    QXmlStreamReader xml(body);
    int depth = 0;
    int recordDepth = -1;
    QString child;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // The test on `recordDepth` makes an element of the same name inside a record one of
            // its children, not a second record.
            if (recordDepth < 0 && xml.name() == element) {
                recordDepth = depth;
                out.append(QHash<QString, QString>());
            } else if (recordDepth >= 0 && depth == recordDepth + 1) {
                child = xml.name().toString();
            }
        } else if (xml.isCharacters() && recordDepth >= 0 && depth == recordDepth + 1) {
            // Appended rather than assigned, since the reader may deliver the text of one element
            // in several pieces.
            out.last()[child] += xml.text().toString();
        } else if (xml.isEndElement()) {
            if (depth == recordDepth)
                recordDepth = -1;
            --depth;
        }
    }
    return out;
}

// The order is prepare(), startInstances(), run(), finalCheck(), and then a look at `failure`. A
// test that needs nothing but the seeded storage stops after prepare(), or after starting the
// server, and sends its own requests.
class Soak
{
public:
    // One generator makes the random choices, but it is drawn from in the order the replies
    // arrive. The same seed therefore repeats the kind of traffic, while the exact interleaving
    // can differ from run to run.
    Soak(quint64 seed, int steps) : m_seed(seed), m_steps(steps), m_random(seed) { }
    ~Soak()
    {
        // The servers have to be gone before the schema is dropped, as they work in it. An SQLite
        // file needs no such step: it lies in m_dir, which is removed after this body has run.
        for (auto &process : m_processes) {
            process->kill();
            process->waitForFinished(10000);
        }
        dropStorage();
    }

    QString failure; // empty while everything held
    // Lines the server programs wrote to their standard error. They are shown as a warning after
    // the run and do not make it fail by themselves.
    QStringList serverErrors;
    // How often each operation got each answer, for the long runs' summary.
    QString summary() const
    {
        // The key is the operation and the first 40 characters of the answer, for example
        // "productSaveService 200 Saved sucessfully". The map keeps the keys in order, so the
        // different answers to one operation stand together.
        QMap<QString, int> counts;
        for (const Event &e : m_events)
            ++counts[e.operation + QLatin1Char(' ') + e.answer.left(40)];
        QStringList lines;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            lines << QStringLiteral("%1 x %2").arg(it.value(), 5).arg(it.key());
        return lines.join(QLatin1Char('\n'));
    }

    bool prepare(bool postgres, QString *why);
    const QString &url() const { return m_url; }
    // The first instance, for tests that run just one; an empty URL before startInstances() has
    // succeeded.
    QUrl base() const { return m_bases.value(0); }
    bool startInstances(int instances, int workers, QString *why);
    void run();
    void finalCheck();

private:
    // Model ---------------------------------------------------------------------------------
    Record *addRecord(Kind kind, int group, const QString &name, const Write &first)
    {
        // Held by pointer, so that a Record stays where it is while the vector grows; actors,
        // handlers and links keep plain pointers to it.
        m_records.push_back(std::make_unique<Record>());
        Record *r = m_records.back().get();
        r->kind = kind;
        r->group = group;
        r->name = name;
        r->reg.writes.push_back(first);
        // The opening entry of the outcome has no action, which stands for "nothing recorded yet",
        // and shares the times of the add. It lets may() and must() treat an unanswered callback
        // like any other state. feedback() counts from the second entry for the same reason.
        Write w;
        w.value = QString();
        w.sent = first.sent;
        w.acked = first.acked;
        r->outcome.writes.push_back(w);
        return r;
    }
    QList<Record *> recordsOf(Kind kind, int group, bool known = false) const
    {
        // With `known` set, the result holds records that can be named to the server: their id is
        // known and their add was not refused. The id is tested first; a record that is just being
        // added has none, so its register is not looked at.
        QList<Record *> out;
        for (const auto &r : m_records)
            if (r->kind == kind && r->group == group && (!known || (r->id != 0 && !r->refused())))
                out.append(r.get());
        return out;
    }
    Record *byName(Kind kind, const QString &name) const
    {
        for (const auto &r : m_records)
            if (r->kind == kind && r->name == name)
                return r.get();
        return nullptr;
    }
    Record *byId(Kind kind, int group, qint64 id) const
    {
        // Pass an id that came from seeding or from a reply: 0 stands for a record whose id is
        // still unknown.
        for (const auto &r : m_records)
            if (r->kind == kind && r->group == group && r->id == id)
                return r.get();
        return nullptr;
    }
    // A callback by the DETAILS token of any of its writes.
    std::pair<Record *, const Write *> byDetails(const QString &token) const
    {
        // Updates of a callback replace its DETAILS, so any token from its history leads to the
        // same record. Refused writes are searched as well, and the caller then finds the write
        // missing from possible() and reports it.
        for (const auto &r : m_records)
            if (r->kind == Kind::Callback)
                if (const Write *w = r->reg.find(token))
                    return {r.get(), w};
        return {nullptr, nullptr};
    }
    // For example "GA-details17". One counter serves both groups and every kind of value, so no
    // token occurs twice, and the tag with its dash is what checkIsolation() looks for in the
    // other group's replies.
    QString token(int group, const QString &what)
    {
        return QStringLiteral("%1-%2%3").arg(groupTag(group), what).arg(++m_tokens);
    }
    static QString groupTag(int group) { return group == 0 ? QStringLiteral("GA") : QStringLiteral("GB"); }
    // The list must not be empty, since the upper bound would then be -1. Callers check it first
    // or pick from lists that hold seeded records.
    template <typename T> const T &pick(const QList<T> &list)
    {
        return list.at(std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(m_random));
    }
    bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_random) < percent; }

    // Checks ---------------------------------------------------------------------------------
    void fail(const QString &what, QStringList tags, int event)
    {
        // The first failure is the one to explain, and what follows is often its consequence, so
        // later calls change nothing. A non-empty `failure` also makes next() retire each actor as
        // its reply comes in. An `event` of -1 means that no single reply is to blame.
        if (!failure.isEmpty())
            return;
        failure = QStringLiteral("seed %1: %2\n  again: VELQUOR_SOAK_SEED=%1 VELQUOR_SOAK_STEPS=%3; "
                                 "the requests about it, [sent..answered] on one clock:\n")
                      .arg(m_seed)
                      .arg(what)
                      .arg(m_steps);
        int shown = 0;
        for (qsizetype i = 0; i < m_events.size(); ++i) {
            const Event &e = m_events.at(i);
            // Requests are related through their tags: "U:" for an account, "R:" for a record,
            // "S:" for the start of a session token. Reads receive their tags when the reply is
            // parsed, as what they show is unknown when they are sent.
            bool relevant = i == event;
            for (const QString &tag : tags)
                relevant = relevant || e.tags.contains(tag);
            if (!relevant)
                continue;
            // The failing reply whole, the others' answers in short.
            const int width = i == event ? 4000 : 200;
            failure += QStringLiteral("  %1#%2 [%3..%4] %5 %6 %7 -> %8\n")
                           .arg(i == event ? QStringLiteral("this: ") : QString())
                           .arg(i)
                           .arg(e.sent)
                           .arg(e.answered == 0 ? QStringLiteral("?") : QString::number(e.answered))
                           .arg(e.actor, e.operation, e.fields.left(200), e.answer.left(width));
            // Keeps the message readable: after the 61st related request the list ends with dots.
            if (++shown > 60) {
                failure += QStringLiteral("  ...\n");
                break;
            }
        }
    }
    // The reply's session answer against the model; false when the request went no further.
    bool checkSession(Session *session, qint64 start, int status, int event)
    {
        const QString tag = QStringLiteral("S:%1").arg(QString::fromLatin1(session->token.left(8)));
        // Say the session was made by a sign-in acknowledged at 5 and ended by a deactivation sent
        // at 10 and acknowledged at 12. A request sent at 11 may be accepted or refused, so both
        // flags are true. One sent at 13 can only be refused, because the deactivation has
        // replaced "alive" by then.
        const bool mayBeAlive = session->alive.may(start, [](const Write &w) { return w.value == "alive"; });
        const bool mayBeEnded = session->alive.may(start, [](const Write &w) { return w.value != "alive"; });
        // A 401 returns false even when it was wrong, as the request was not carried out in either
        // case. Any other status, a 403 included, counts as the session having been accepted.
        if (status == 401) {
            if (!mayBeEnded)
                fail(QStringLiteral("a live session was refused"), {tag, userTag(session->user)}, event);
            return false;
        }
        if (!mayBeAlive)
            fail(QStringLiteral("an ended session was accepted (status %1)").arg(status),
                {tag, userTag(session->user)}, event);
        return true;
    }
    Record *userById(int group, qint64 id) const { return byId(Kind::User, group, id); }
    // Whether user `id` may report to `manager` at `start` (may), or surely does (must).
    bool mayReportTo(int group, qint64 id, qint64 manager, qint64 start) const
    {
        // An id the model has not learnt yet gives false here and in mustReportTo(). The register
        // holds the manager's id as decimal text, hence the conversion.
        const Record *u = userById(group, id);
        return u && u->manager.may(start, [&](const Write &w) { return w.value.toLongLong() == manager; });
    }
    bool mustReportTo(int group, qint64 id, qint64 manager, qint64 start) const
    {
        const Record *u = userById(group, id);
        return u && u->manager.must(start, [&](const Write &w) { return w.value.toLongLong() == manager; });
    }
    static QString userTag(const Record *user) { return QStringLiteral("U:") + user->name; }
    static QString recordTag(const Record *r) { return QStringLiteral("R:") + r->name; }
    // Not the opposite of mayLackRole(): while an edit of the role is in flight both can be true,
    // and then either answer of the server is right. Neither looks at whether the account is
    // active, which the session check covers.
    bool mayHaveRole(const Record *user, qint64 start, const QStringList &roles) const
    {
        return user->reg.may(start, [&](const Write &w) { return roles.contains(w.role); });
    }
    bool mayLackRole(const Record *user, qint64 start, const QStringList &roles) const
    {
        return user->reg.may(start, [&](const Write &w) { return !roles.contains(w.role); });
    }
    // A role refusal, or its absence, against the roles the user may have had.
    bool checkRole(const Record *user, qint64 start, const QStringList &roles, int status,
        const QByteArray &body, int event)
    {
        // The start of the body tells a refusal for the role from a 403 given for another reason,
        // such as a record of another group. If an edit sent at 20 and acknowledged at 24 makes a
        // manager a team member, a manager's request sent at 22 may go either way, while one sent
        // at 25 has to be refused.
        const bool refused = status == 403 && body.startsWith("Your role may not use");
        if (refused && !mayLackRole(user, start, roles))
            fail(QStringLiteral("refused for a role the user no longer had"), {userTag(user)}, event);
        if (!refused && !mayHaveRole(user, start, roles))
            fail(QStringLiteral("allowed for a role the user did not have (status %1)").arg(status),
                {userTag(user)}, event);
        return !refused;
    }
    // A plain search of the whole body, so it also catches the other group's text in a field the
    // model does not read. It works because names and tokens begin with their group's tag; for an
    // asker of group 0 the search is for "GB-".
    void checkIsolation(const Record *asker, const QByteArray &body, int event)
    {
        // The other group, and any group registered meanwhile.
        const QByteArray other = groupTag(1 - asker->group).toUtf8() + '-';
        if (body.contains(other) || body.contains("GC-"))
            fail(QStringLiteral("a reply to %1 holds the other group's data").arg(asker->name), {}, event);
    }

    // Whether a read's reply is there to be checked: its session held, it holds nothing of another
    // group and it was served. Otherwise the actor has gone on already.
    bool served(Actor &actor, Session *session, int status, const QByteArray &body, qint64 start, int event,
        const QString &what)
    {
        // On false, next() has already been called for the actor, so the caller must return at
        // once. Calling next() again would give one user two requests in flight and count the
        // actor out twice at the end.
        if (!checkSession(session, start, status, event)) {
            actor.session = nullptr;
            next(actor);
            return false;
        }
        // Checked before the status, so that an error text is searched for the other group's data
        // too.
        checkIsolation(actor.user, body, event);
        if (status != 200) {
            fail(what + QStringLiteral(" was refused"), {}, event);
            next(actor);
            return false;
        }
        return true;
    }

    // Traffic --------------------------------------------------------------------------------
    using Done = std::function<void(
        int status, const QByteArray &body, const QList<QByteArray> &cookies, qint64 start, int event)>;
    // Calls `done` once for the request, with `start` as the clock tick of the sending and `event`
    // as the index into m_events. `done` has to lead to next() in the end; otherwise the actor
    // stops, m_running does not reach 0 and the run ends by its guard timer.
    void send(Actor &actor, const QString &operation, const Fields &fields, const QByteArray &token,
        const QStringList &tags, Done done);
    void step(Actor &actor);
    void next(Actor &actor)
    {
        // The budget is one count for the actors together, so 400 steps over the 12 users of the
        // default setup are about 33 each. An actor that finds it used up, or a failure recorded,
        // drops out, and the last one ends the loop; until then the replies still on their way are
        // received and checked.
        if (m_stepsTaken >= m_steps || !failure.isEmpty()) {
            --m_running;
            if (m_running == 0)
                m_loop.quit();
            return;
        }
        ++m_stepsTaken;
        step(actor);
    }
    void signIn(Actor &actor);
    // A write to `reg` of `r`: acknowledged by `ok`, anything else listed in `refusals` leaves it
    // undone; every other answer is a fault.
    void write(Actor &actor, Record *r, Register *reg, Write w, const QString &operation,
        const Fields &fields, const QStringList &roles, const QByteArray &ok,
        const QList<QByteArray> &refusals, std::function<void(bool acked)> after = {});
    void loadRecords(Actor &actor, Kind kind, const QString &operation);
    void readCallbacks(Actor &actor, const QString &operation, const Fields &fields);
    void report(Actor &actor, bool team);

    // Steps per kind of work.
    void editMasterData(Actor &actor, Kind kind, bool add);
    void saveCallback(Actor &actor);
    void updateCallback(Actor &actor);
    void feedback(Actor &actor);
    void editUser(Actor &actor);
    void crossGroup(Actor &actor);
    void signOut(Actor &actor);

    void dropStorage();

    quint64 m_seed;
    int m_steps;
    std::mt19937_64 m_random;
    // One tick for each sending and one for each answer, so no two of these events share a number
    // and `<` decides their order exactly. Code that registers a write before sending it uses
    // m_clock + 1, the tick send() is about to take.
    qint64 m_clock = 0;
    int m_tokens = 0;
    int m_stepsTaken = 0;
    // Counted per group on purpose: both admins then work through contested-0, contested-1 and so
    // on, and their adds meet on the same names.
    int m_contested[2] = {0, 0};
    int m_registrations = 0;
    int m_running = 0;
    QEventLoop m_loop;
    QTemporaryDir m_dir;
    QString m_url, m_schema;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QList<QUrl> m_bases;
    qint64 m_groups[2] = {0, 0};
    qint64 m_baseContact[2] = {0, 0};
    qint64 m_baseCompany[2] = {0, 0};
    std::vector<std::unique_ptr<Record>> m_records;
    std::vector<std::unique_ptr<Session>> m_sessions;
    std::vector<std::unique_ptr<Actor>> m_actors;
    // Handlers keep an index into this list, not a reference, because appending may move the
    // elements.
    QList<Event> m_events;
    // Every deactivation, so that a session signed in meanwhile can be ended by it too.
    struct Deactivation
    {
        // `reg` and `index` name the deactivating write; `ends` lists the entry it made in the
        // register of each session it may have ended. The reply to the edit settles them together.
        Record *user;
        Register *reg;
        size_t index;
        std::vector<std::pair<Session *, size_t>> ends;
    };
    std::deque<Deactivation> m_deactivations;
};

// What the storage holds before the first request.
Write seeded()
{
    // Both times are 0 and the first request takes tick 1, so seeded values count as acknowledged
    // before any read.
    Write w;
    w.acked = 0;
    return w;
}

// Fills the storage directly, before a server runs, and enters the same content in the model as
// already acknowledged. It relies on open() leaving the tables in place, as the inserts follow at
// once.
bool Soak::prepare(bool postgres, QString *why)
{
    if (postgres) {
        const QString url = qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL");
        // The process id and the seed in the schema name keep runs that use one PostgreSQL
        // database at the same time apart.
        m_schema = QStringLiteral("soak%1_%2").arg(QCoreApplication::applicationPid()).arg(m_seed);
        m_url = url + (url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"))
            + QStringLiteral("schema=") + m_schema;
    } else {
        m_url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("soak.sqlite"));
    }
    Database database;
    if (!database.open(m_url, why))
        return false;
    const QString hash = Crypto::hashPassword(password);
    for (int g = 0; g < 2; ++g) {
        const QString tag = groupTag(g);
        m_groups[g]
            = database.insert(QStringLiteral("INSERT INTO company_groups (group_name, created_on) VALUES (?, "
                                             "'2024-03-01 08:00:00') RETURNING id"),
                {tag + QStringLiteral("-Group")});
        // The order admin, managers, team members matters: a user's row names a manager by id, so
        // that manager must have been inserted before. It also gives the admin the lowest id of
        // the group, on which the recovery test relies.
        qint64 admin = 0;
        QList<qint64> managers;
        int memberIndex = 0;
        QList<std::pair<QString, QString>> people{{QStringLiteral("Admin"), roleAdmin},
            {QStringLiteral("Manager1"), roleManager}, {QStringLiteral("Manager2"), roleManager}};
        const int members = qEnvironmentVariableIsSet("VELQUOR_SOAK_MEMBERS")
            ? qEnvironmentVariableIntValue("VELQUOR_SOAK_MEMBERS")
            : 3;
        for (int i = 1; i <= members; ++i)
            people.append({QStringLiteral("Member%1").arg(i), roleMember});
        for (const auto &[who, role] : people) {
            Write w = seeded();
            w.value = token(g, QStringLiteral("phone"));
            w.role = role;
            Record *user = addRecord(Kind::User, g, tag + QLatin1Char('-') + who, w);
            // The same text fills user_name and user_name_key below and, with a domain added, the
            // email. The group's tag is part of it because user names are unique across groups.
            user->userName = QStringLiteral("%1-%2-%3").arg(tag, who, m_schema).toLower();
            user->fixedAdmin = role == roleAdmin;
            user->editable = !user->fixedAdmin;
            // Team members report to the two managers in turn, the managers to the admin.
            user->home = role == roleAdmin ? 0 : role == roleManager ? admin : managers.at(memberIndex++ % 2);
            Write reportsTo = seeded();
            reportsTo.value = QString::number(user->home);
            user->manager.writes.push_back(reportsTo);
            user->id = database.insert(
                QStringLiteral("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, "
                               "email, role, phone_no, reporting_manager_id, created_by, created_on) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '2024-03-01 08:00:00') RETURNING id"),
                {m_groups[g], user->name, user->userName, user->userName, hash,
                    user->userName + QStringLiteral("@example.com"), role, w.value,
                    user->home ? QVariant(user->home) : Database::nullInteger()});
            if (user->fixedAdmin)
                admin = user->id;
            if (role == roleManager)
                managers.append(user->id);
            // The seeded users are the ones who act. Accounts added later are data in the model
            // and send nothing.
            auto actor = std::make_unique<Actor>();
            actor->user = user;
            actor->network = std::make_unique<QNetworkAccessManager>();
            m_actors.push_back(std::move(actor));
        }
        m_baseCompany[g] = database.insert(
            QStringLiteral("INSERT INTO companies (group_id, company_name) VALUES (?, ?) RETURNING id"),
            {m_groups[g], tag + QStringLiteral("-BaseCompany")});
        m_baseContact[g] = database.insert(
            QStringLiteral(
                "INSERT INTO employees (group_id, company_id, name) VALUES (?, ?, ?) RETURNING id"),
            {m_groups[g], m_baseCompany[g], tag + QStringLiteral("-BaseContact")});
        // The base company and contact are never edited: new contacts and callbacks name them.
        Record *company = addRecord(Kind::Company, g, tag + QStringLiteral("-BaseCompany"), seeded());
        company->id = m_baseCompany[g];
        company->editable = false;
        // The row was inserted without an address, so the model holds a first write with no text
        // for a load to match; the base contact's position is treated likewise.
        company->reg.writes.front().value = QString();
        Record *contact = addRecord(Kind::Contact, g, tag + QStringLiteral("-BaseContact"), seeded());
        contact->id = m_baseContact[g];
        contact->editable = false;
        contact->reg.writes.front().value = QString();
        for (int i = 0; i < 2; ++i) {
            Write w = seeded();
            w.value = token(g, QStringLiteral("desc"));
            Record *product = addRecord(Kind::Product, g, token(g, QStringLiteral("product")), w);
            product->id = database.insert(QStringLiteral("INSERT INTO products (group_id, product_name, "
                                                         "description) VALUES (?, ?, ?) RETURNING id"),
                {m_groups[g], product->name, w.value});
        }
        const QList<Record *> users = recordsOf(Kind::User, g);
        // The callbacks go round the users in the order they were added. With the default six
        // users everyone starts with one; with eight team members there are eleven users and the
        // last five start with none.
        for (int i = 0; i < 6; ++i) {
            Write w = seeded();
            w.value = token(g, QStringLiteral("details"));
            w.assignee = users.at(i % users.size())->id;
            // A callback has no name in the storage, so the model names it by its first DETAILS
            // token and keeps that name when DETAILS changes.
            Record *callback = addRecord(Kind::Callback, g, w.value, w);
            callback->id = database.insert(
                QStringLiteral("INSERT INTO callbacks (group_id, employee_id, callback_date, details, "
                               "assigned_to, created_on) VALUES (?, ?, '2030-01-01 09:00:00', ?, ?, "
                               "'2024-03-01 08:00:00') RETURNING id"),
                {m_groups[g], m_baseContact[g], w.value, w.assignee});
        }
    }
    return true;
}

bool Soak::startInstances(int instances, int workers, QString *why)
{
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    for (int i = 0; i < instances; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(VELQUOR_SERVER_BINARY));
        // Port 0 lets the system choose a free port, so instances and parallel test runs do not
        // collide. The real address is read from the line the program prints. Instances share the
        // database, the outbox folder and the mail key file.
        process->setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
            QStringLiteral("--database"), m_url, QStringLiteral("--outbox"),
            m_dir.filePath(QStringLiteral("outbox")), QStringLiteral("--mail-key-file"),
            m_dir.filePath(QStringLiteral("mail.key")), QStringLiteral("--request-log"),
            QStringLiteral("off"), QStringLiteral("--workers"), QString::number(workers)});
        // Ownership moves into m_processes further down, so the handler keeps this plain pointer.
        // It is also the context of the connection, which therefore ends with the process object.
        QProcess *raw = process.get();
        QObject::connect(raw, &QProcess::readyReadStandardError, raw, [this, raw] {
            for (const QByteArray &line : raw->readAllStandardError().split('\n'))
                if (!line.trimmed().isEmpty())
                    serverErrors << QString::fromUtf8(line);
        });
        process->start();
        if (!process->waitForStarted(10000)) {
            *why = QStringLiteral("the server program did not start");
            return false;
        }
        QByteArray output;
        QUrl base;
        // The output is collected across reads, as the line may come in pieces. The loop ends when
        // the address is found, or when a wait brings nothing within 10 seconds or the program
        // exits.
        while (base.isEmpty() && process->waitForReadyRead(10000)) {
            output += process->readAllStandardOutput();
            const auto match = listening.match(QString::fromUtf8(output));
            if (match.hasMatch())
                base = QUrl(match.captured(1));
        }
        if (base.isEmpty()) {
            *why = QStringLiteral("the server program did not listen: ") + QString::fromUtf8(output);
            return false;
        }
        m_bases.append(base);
        // Reached only when the instance listens. On the error returns above, the QProcess
        // destructor kills the program that did not come up.
        m_processes.push_back(std::move(process));
    }
    return true;
}

void Soak::dropStorage()
{
    ServerProgram::dropSchema(m_url, m_schema);
    m_schema.clear();
}

void Soak::send(Actor &actor, const QString &operation, const Fields &fields, const QByteArray &token,
    const QStringList &tags, Done done)
{
    // Drawn anew for each request: a user's write can go to one instance and the read that follows
    // to the other, which is how a reply kept too long by one of them shows up.
    QUrl url = m_bases.at(std::uniform_int_distribution<qsizetype>(0, m_bases.size() - 1)(m_random));
    url.setPath(QStringLiteral("/velquor/") + operation);
    QNetworkRequest request(url);
    request.setRawHeader("X-Velquor-Client", "soak");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // The token is set by hand below and the manager's cookie jar stays out of it. An actor can
    // then try a signed-out or second-device token without it replacing, or being mixed with, the
    // current one.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A request without an answer for 30 seconds is aborted; its status is then 0 and it is
    // reported as "no answer".
    request.setTransferTimeout(30000);
    if (!token.isEmpty())
        request.setRawHeader("Cookie", "velquor_session=" + token);
    QByteArray body;
    for (const auto &[key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    Event event;
    // The tick is taken before the request leaves, and the one for the answer when the finished
    // reply is handled. The server's real work lies between the two, so the order the model
    // concludes from them is one that did hold.
    event.sent = ++m_clock;
    event.actor = actor.user->name;
    event.operation = operation;
    event.fields = fieldsText(fields);
    event.tags = tags;
    const int index = int(m_events.size());
    m_events.append(event);
    QNetworkReply *reply = actor.network->post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, done, index] {
        reply->deleteLater();
        Event &e = m_events[index];
        e.answered = ++m_clock;
        // No HTTP answer leaves the attribute empty, which converts to 0. write() treats that as a
        // lost answer.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        e.answer = QString::number(status) + QLatin1Char(' ') + QString::fromUtf8(body);
        QList<QByteArray> cookies;
        for (const auto &[name, value] : reply->rawHeaderPairs())
            if (name.compare("set-cookie", Qt::CaseInsensitive) == 0)
                cookies.append(value);
        // `done` is still called after a failure, so that the actor passes through next() and is
        // counted out.
        if (status == 0)
            fail(QStringLiteral("no answer: ") + reply->errorString(), {}, index);
        else if (status >= 500)
            fail(QStringLiteral("the server failed"), {}, index);
        // Nothing may use `e` after this call: `done` usually sends the actor's next request,
        // which appends to m_events and can move its elements.
        done(status, body, cookies, e.sent, index);
    });
}

void Soak::run()
{
    // The actors are started by timers so that next() first runs inside the loop. With no steps to
    // do, the last actor would otherwise call quit() before exec(), and that quit would be lost.
    m_running = int(m_actors.size());
    for (auto &actor : m_actors)
        QTimer::singleShot(0, &m_loop, [this, a = actor.get()] { next(*a); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &m_loop, [this] {
        fail(QStringLiteral("the run did not end within 10 minutes"), {}, -1);
        m_loop.quit();
    });
    guard.start(600000);
    m_loop.exec();
}

void Soak::step(Actor &actor)
{
    if (!actor.session) {
        if (actor.signedOut && chance(60)) {
            // The token of a session signed out before this request was sent is refused.
            Session *old = actor.signedOut;
            // Cleared before sending, so the old token is tried once. When the chance fails the
            // actor signs in instead, and the token waits for the next time the user is without a
            // session.
            actor.signedOut = nullptr;
            send(actor, QStringLiteral("myCallBacksService"), {}, old->token,
                {QStringLiteral("S:%1").arg(QString::fromLatin1(old->token.left(8)))},
                [this, &actor, old](
                    int status, const QByteArray &, const QList<QByteArray> &, qint64 start, int event) {
                    checkSession(old, start, status, event);
                    next(actor);
                });
            return;
        }
        signIn(actor);
        return;
    }
    if (chance(1) && m_registrations < 4) {
        // The public operations: a new group (whose data no reply here may show), a recovery
        // for an address nobody has. Few, as the server limits both per client address.
        const int n = ++m_registrations;
        // The counter runs from 1 to 4, so registrations and recoveries take turns: two of each at
        // most in one run.
        const bool registration = n % 2 == 1;
        const Fields fields = registration
            ? Fields{{QStringLiteral("GROUP_NAME"), QStringLiteral("GC-Group%1").arg(n)},
                {QStringLiteral("COMPANY"), QStringLiteral("GC-Company%1").arg(n)},
                {QStringLiteral("GROUP_OWNER"), QStringLiteral("GC-Owner%1").arg(n)},
                {QStringLiteral("PRIMARY_EMAIL"), QStringLiteral("gc-%1@example.com").arg(n)}}
            : Fields{{QStringLiteral("EMAIL"), QStringLiteral("nobody-%1@example.com").arg(n)}};
        const QByteArray wanted = registration
            ? QByteArrayLiteral("Saved sucessfully")
            : QByteArrayLiteral("Account information could not be found for the given email ID.");
        send(actor,
            registration ? QStringLiteral("CreateCompanyGroup") : QStringLiteral("AccountInfoService"),
            fields, {}, {},
            [this, &actor, wanted](
                int status, const QByteArray &body, const QList<QByteArray> &, qint64, int event) {
                if (status != 200 || body != wanted)
                    fail(QStringLiteral("a public operation failed"), {}, event);
                next(actor);
            });
        return;
    }
    if (chance(2)) {
        // Signed in on a second device: the first session stays.
        signIn(actor);
        return;
    }
    if (actor.otherDevice && chance(5)) {
        // The token of the earlier session is tried without changing the current one. Once refused
        // it is forgotten; as long as it is accepted it may be tried again.
        Session *other = actor.otherDevice;
        send(actor, QStringLiteral("myCallBacksService"), {}, other->token,
            {QStringLiteral("S:%1").arg(QString::fromLatin1(other->token.left(8)))},
            [this, &actor, other](
                int status, const QByteArray &, const QList<QByteArray> &, qint64 start, int event) {
                if (!checkSession(other, start, status, event) && actor.otherDevice == other)
                    actor.otherDevice = nullptr;
                next(actor);
            });
        return;
    }
    // The bounds below are running totals, so each band's width is its share in percent: 0 to 50
    // are reads, 51 to 69 master data, 70 to 86 callbacks, 87 to 92 user edits, then cross-group
    // requests, sign-outs and a remainder of 2. Widening one band means shifting the bounds after
    // it.
    const int roll = std::uniform_int_distribution<int>(0, 99)(m_random);
    if (roll < 8)
        loadRecords(actor, Kind::Product, QStringLiteral("loadAllGroupProductsService"));
    else if (roll < 14)
        loadRecords(actor, Kind::Company, QStringLiteral("loadAllGroupCompaniesService"));
    else if (roll < 20)
        loadRecords(actor, Kind::Contact, QStringLiteral("loadAllGroupEmployeesService"));
    else if (roll < 27)
        loadRecords(actor, Kind::User, QStringLiteral("loadAllGroupUsersService"));
    else if (roll < 35)
        readCallbacks(actor, QStringLiteral("myCallBacksService"), {});
    else if (roll < 42)
        readCallbacks(actor, QStringLiteral("EmployeeCallBackHistoryService"),
            {{QStringLiteral("EMPLOYEE_ID"), QString::number(m_baseContact[actor.user->group])}});
    else if (roll < 44)
        readCallbacks(actor, QStringLiteral("CallBackAssigneService"),
            {{QStringLiteral("ASSIGNED_TO"), QString::number(actor.user->id)}});
    else if (roll < 46)
        readCallbacks(actor, QStringLiteral("myCallBacksService"),
            {{QStringLiteral("ASSIGNED_TO"),
                QString::number(pick(recordsOf(Kind::User, actor.user->group, true))->id)}});
    else if (roll < 51)
        report(actor, chance(50));
    else if (roll < 54)
        editMasterData(actor, Kind::Product, true);
    else if (roll < 58)
        editMasterData(actor, Kind::Product, false);
    else if (roll < 60)
        editMasterData(actor, Kind::Company, true);
    else if (roll < 63)
        editMasterData(actor, Kind::Company, false);
    else if (roll < 66)
        editMasterData(actor, Kind::Contact, true);
    else if (roll < 70)
        editMasterData(actor, Kind::Contact, false);
    else if (roll < 76)
        saveCallback(actor);
    else if (roll < 82)
        updateCallback(actor);
    else if (roll < 87)
        feedback(actor);
    else if (roll < 93)
        editUser(actor);
    else if (roll < 96)
        crossGroup(actor);
    else if (roll < 98)
        signOut(actor);
    else if (chance(20))
        send(actor, QStringLiteral("countryList"), {}, {}, {},
            [this, &actor](int status, const QByteArray &body, const QList<QByteArray> &, qint64, int event) {
                // This list is asked for without a token, so the session is neither sent nor
                // judged here.
                if (status != 200 || !body.contains("<country>"))
                    fail(QStringLiteral("the country list was not served"), {}, event);
                next(actor);
            });
    else
        send(actor, QStringLiteral("GroupMasterService"),
            {{QStringLiteral("GROUP_ID"), QString::number(m_groups[actor.user->group])}},
            actor.session->token, {},
            [this, &actor, session = actor.session](
                int status, const QByteArray &body, const QList<QByteArray> &, qint64 start, int event) {
                if (!checkSession(session, start, status, event)) {
                    actor.session = nullptr;
                } else {
                    checkIsolation(actor.user, body, event);
                    if (status != 200 || !body.contains(groupTag(actor.user->group).toUtf8() + "-Group"))
                        fail(QStringLiteral("the group's own record was not served"), {}, event);
                }
                next(actor);
            });
}

void Soak::signIn(Actor &actor)
{
    Record *user = actor.user;
    send(actor, QStringLiteral("loginService"),
        {{QStringLiteral("userID"), user->userName}, {QStringLiteral("password"), password}}, {},
        {userTag(user)},
        [this, &actor, user](
            int status, const QByteArray &body, const QList<QByteArray> &cookies, qint64 start, int event) {
            const qint64 answered = m_events.at(event).answered;
            if (status == 200 && body.contains("<login>")) {
                const auto login = elements(body, QStringLiteral("login"));
                const QString role = login.value(0).value(QStringLiteral("ROLE"));
                // One and the same write has to be active and carry the role. A user who was an
                // active MANAGER and is now an inactive TEAM MEMBER must not get in as an active
                // TEAM MEMBER.
                if (!user->reg.may(start, [&](const Write &w) { return w.active && w.role == role; }))
                    fail(QStringLiteral("signed in as %1, a role or state the user did not have").arg(role),
                        {userTag(user)}, event);
                QByteArray token;
                // "velquor_session=" is 16 characters long, so the token is taken from position
                // 16, and it has 32 characters.
                for (const QByteArray &cookie : cookies)
                    if (cookie.startsWith("velquor_session="))
                        token = cookie.mid(16, 32);
                auto session = std::make_unique<Session>();
                session->token = token;
                session->user = user;
                // The sign-in is a write like any other: sent and answered at the ticks of its
                // request, so requests sent after the answer find the session certainly alive
                // unless something ends it.
                Write alive;
                alive.value = QStringLiteral("alive");
                alive.sent = start;
                alive.acked = answered;
                session->alive.writes.push_back(alive);
                // A deactivation not strictly before this sign-in may have ended it too.
                for (Deactivation &d : m_deactivations) {
                    // If the deactivation was sent at 30, this sign-in at 31, and they were
                    // answered at 35 and 33, nobody can tell which came first in the database. The
                    // copied entry, 30 to 35, and "alive", 31 to 33, do not replace each other, so
                    // both answers stay permissible. One acknowledged before 31 cannot have
                    // touched this session and is skipped.
                    const Write &w = d.reg->writes.at(d.index);
                    if (d.user != user || w.refused || w.acked < start)
                        continue;
                    Write ended = w;
                    ended.value = QStringLiteral("ended");
                    session->alive.writes.push_back(ended);
                    // The copy above took the deactivation's state as it is now, perhaps still
                    // unanswered. This note lets editUser() fill in the outcome when the answer
                    // comes.
                    d.ends.emplace_back(session.get(), session->alive.writes.size() - 1);
                }
                // A third sign-in pushes the older session out of the actor, but it stays in
                // m_sessions, so a later deactivation still marks it as ended.
                if (actor.session)
                    actor.otherDevice = actor.session;
                actor.session = session.get();
                m_sessions.push_back(std::move(session));
                // Tagged here because the token was unknown when the request was sent; the history
                // of a session then begins with its sign-in.
                m_events[event].tags << QStringLiteral("S:%1").arg(QString::fromLatin1(token.left(8)));
            } else if (status == 200
                && body == "This account is not active. Please ask your administrator.") {
                // The refusal is right if an inactive state was possible when the sign-in was
                // sent; a deactivation still in flight is enough.
                if (!user->reg.may(start, [](const Write &w) { return !w.active; }))
                    fail(QStringLiteral("an active user was refused at sign-in"), {userTag(user)}, event);
            } else {
                fail(QStringLiteral("sign-in failed"), {userTag(user)}, event);
            }
            next(actor);
        });
}

void Soak::write(Actor &actor, Record *r, Register *reg, Write w, const QString &operation,
    const Fields &fields, const QStringList &roles, const QByteArray &ok, const QList<QByteArray> &refusals,
    std::function<void(bool acked)> after)
{
    // send() below takes exactly this tick, as nothing else advances the clock in between.
    w.sent = m_clock + 1;
    w.acked = never;
    // Entered before the request goes out: another user's read may show the new value before this
    // write is answered, and its check has to find the token.
    reg->writes.push_back(w);
    const size_t index = reg->writes.size() - 1;
    Session *session = actor.session;
    QStringList tags{recordTag(r)};
    if (r->kind == Kind::User)
        tags << userTag(r);
    send(actor, operation, fields, session->token, tags,
        [this, &actor, r, reg, index, session, roles, ok, refusals, after](
            int status, const QByteArray &body, const QList<QByteArray> &, qint64 start, int event) {
            // The answer is judged from the outside in: the session, then the role, then the body.
            // A request turned away at an earlier stage stored nothing, so its write is marked as
            // refused.
            Write &written = reg->writes.at(index);
            bool acked = false;
            if (!checkSession(session, start, status, event)) {
                written.refused = true;
                actor.session = nullptr;
            } else if (!checkRole(actor.user, start, roles, status, body, event)) {
                written.refused = true;
            } else if (status == 200 && body == ok) {
                // From this tick on, reads sent later must no longer show the values this write
                // replaced.
                written.acked = m_events.at(event).answered;
                acked = true;
            } else if (status == 200 && refusals.contains(body)) {
                written.refused = true;
            } else if (status == 0) {
                // Lost: it may or may not have been stored, so it stays possible.
            } else {
                written.refused = true;
                fail(
                    QStringLiteral("unexpected answer to a write of %1").arg(r->name), {recordTag(r)}, event);
            }
            // Runs with the write settled and before the actor goes on, so that writes depending
            // on this one are settled before this user sends anything new.
            if (after)
                after(acked);
            next(actor);
        });
}

void Soak::editMasterData(Actor &actor, Kind kind, bool add)
{
    const int g = actor.user->group;
    const QString group = QString::number(m_groups[g]);
    // The lists say which roles the server should accept. Actors try these writes whatever their
    // role is, and checkRole() holds the answer against the list, so refusals are tested along
    // with successes.
    QStringList roles{roleAdmin, roleManager, roleMember};
    QString operation, idKey, nameKey, tokenKey;
    switch (kind) {
    case Kind::Product:
        roles = {roleAdmin, roleManager};
        operation = add ? "productSaveService" : "productEditService";
        idKey = "PRODUCT_ID", nameKey = "PRODUCT_NAME", tokenKey = "DESCRIPTION";
        break;
    case Kind::Company:
        roles = {roleAdmin};
        operation = add ? "companySaveService" : "companyEditService";
        idKey = "COMPANY_ID", nameKey = "COMPANY_NAME", tokenKey = "ADDRESS";
        break;
    default:
        operation = add ? "employeeSaveService" : "employeeEditService";
        idKey = "EMPLOYEE_ID", nameKey = "NAME", tokenKey = "POSITION";
        break;
    }
    Write w;
    w.value = token(g, QStringLiteral("text"));
    // An add is active; of the edits about one in four switches the record off. Loads must go on
    // showing such a record, with its inactive state.
    w.active = add || chance(75);
    Record *r = nullptr;
    if (add) {
        r = addRecord(kind, g, token(g, QStringLiteral("name")), w);
        // addRecord() put the write into the register, and write() will put it there again with
        // its proper tick. Without this the record would have a second, unanswered add at the
        // front, and exists() would stay false.
        r->reg.writes.clear();
    } else {
        QList<Record *> candidates;
        for (Record *known : recordsOf(kind, g, true))
            if (known->editable)
                candidates << known;
        // No record of this kind has a known id yet, which is the normal start for companies and
        // contacts, where the seeded ones are not editable. A load takes the step's place and
        // teaches the ids of records added so far.
        if (candidates.isEmpty()) {
            loadRecords(actor, kind,
                kind == Kind::Product       ? QStringLiteral("loadAllGroupProductsService")
                    : kind == Kind::Company ? QStringLiteral("loadAllGroupCompaniesService")
                                            : QStringLiteral("loadAllGroupEmployeesService"));
            return;
        }
        r = pick(candidates);
    }
    // An edit sends the name unchanged. The model finds a record in a load by its name, so an edit
    // may change the other values but not this one.
    Fields fields{{nameKey, r->name}, {tokenKey, w.value},
        {QStringLiteral("IS_ACTIVE"), w.active ? "true" : "false"}, {QStringLiteral("GROUP_ID"), group}};
    if (!add)
        fields.append({idKey, QString::number(r->id)});
    if (kind == Kind::Contact)
        fields.append({QStringLiteral("COMPANY_ID"), QString::number(m_baseCompany[g])});
    write(actor, r, &r->reg, w, operation, fields, roles, "Saved sucessfully", {});
}

void Soak::loadRecords(Actor &actor, Kind kind, const QString &operation)
{
    const int g = actor.user->group;
    QString element, idKey, nameKey, tokenKey;
    switch (kind) {
    case Kind::User:
        element = "User", idKey = "ID", nameKey = "NAME", tokenKey = "PHONE_NO";
        break;
    case Kind::Product:
        element = "PRODUCT", idKey = "PRODUCT_ID", nameKey = "PRODUCT_NAME", tokenKey = "DESCRIPTION";
        break;
    case Kind::Company:
        element = "COMPANY", idKey = "COMPANY_ID", nameKey = "COMPANY_NAME", tokenKey = "ADDRESS";
        break;
    default:
        element = "EMPLOYEE", idKey = "EMPLOYEE_ID", nameKey = "NAME", tokenKey = "POSITION";
        break;
    }
    Session *session = actor.session;
    send(actor, operation, {{QStringLiteral("GROUP_ID"), QString::number(m_groups[g])}}, session->token, {},
        [=, this, &actor](
            int status, const QByteArray &body, const QList<QByteArray> &, qint64 start, int event) {
            // Past this point the reply is a 200 for an accepted session; in the other cases
            // served() has already moved the actor on.
            if (!served(actor, session, status, body, start, event, QStringLiteral("a load")))
                return;
            QHash<QString, int> seen;
            for (const auto &e : elements(body, element)) {
                const QString name = e.value(nameKey);
                Record *r = byName(kind, name);
                if (!r) {
                    fail(QStringLiteral("a load holds a record nobody added: ") + name, {}, event);
                    break;
                }
                // Each record shown is added to the read's tags, so the history of a faulty record
                // also lists the reads that saw it.
                m_events[event].tags << recordTag(r);
                if (r->refused() || r->group != g)
                    fail(QStringLiteral("a load holds a record whose add was refused: ") + name,
                        {recordTag(r)}, event);
                if (++seen[name] > 1)
                    fail(QStringLiteral("a load holds a record twice: ") + name, {recordTag(r)}, event);
                // This is where the model learns the ids of added records, after which they become
                // targets for edits.
                r->id = e.value(idKey).toLongLong();
                // The token says which write is shown, and the search in `possible` says whether
                // that write could still be visible. The two compare by address, which works
                // because both point into the same register.
                const Write *w = r->reg.find(e.value(tokenKey));
                const auto possible = r->reg.possible(start);
                if (!w || std::find(possible.begin(), possible.end(), w) == possible.end())
                    fail(QStringLiteral(
                             "a load shows %1 older than an acknowledged write, or never written (%2)")
                             .arg(name, e.value(tokenKey)),
                        {recordTag(r)}, event);
                else if ((e.value(QStringLiteral("IS_ACTIVE")) == "true") != w->active
                    || (kind == Kind::User && e.value(QStringLiteral("ROLE")) != w->role)
                    || (kind == Kind::User && !r->manager.may(start, [&](const Write &m) {
                           return m.value.toLongLong()
                               == e.value(QStringLiteral("REPORTING_MANAGER_ID")).toLongLong();
                       })))
                    fail(QStringLiteral("a load shows %1 with another state than its write").arg(name),
                        {recordTag(r)}, event);
            }
            // Inactive records are demanded as well. An add still unanswered when the load was
            // sent is not, as either result would be right.
            for (Record *r : recordsOf(kind, g))
                if (r->exists(start) && !seen.contains(r->name))
                    fail(QStringLiteral("a load lacks %1, added before it").arg(r->name), {recordTag(r)},
                        event);
            next(actor);
        });
}

void Soak::readCallbacks(Actor &actor, const QString &operation, const Fields &fields)
{
    const int g = actor.user->group;
    Session *session = actor.session;
    const bool mine = operation == QLatin1String("myCallBacksService");
    const bool history = operation == QLatin1String("EmployeeCallBackHistoryService");
    send(actor, operation, fields, session->token, {},
        [=, this, &actor](
            int status, const QByteArray &body, const QList<QByteArray> &, qint64 start, int event) {
            // Whose list: one's own, or for a manager a team member's, for an admin anyone's.
            const qint64 me = fields.isEmpty() || !mine ? actor.user->id : fields.front().second.toLongLong();
            const qint64 asker = actor.user->id;
            // This and `mayBeRefused` are two questions, not opposites. For Manager1 asking about
            // Member1 in quiet times only the first is true, about Member2 only the second. While
            // an edit that gives Member1 back to Manager1 is in flight both are true, and the
            // server may serve the list or refuse it.
            const bool mayLook = me == asker || mayHaveRole(actor.user, start, {roleAdmin})
                || (mayHaveRole(actor.user, start, {roleManager}) && mayReportTo(g, me, asker, start));
            const bool mayBeRefused = me != asker && mayLackRole(actor.user, start, {roleAdmin})
                && (mayLackRole(actor.user, start, {roleManager}) || !mustReportTo(g, me, asker, start));
            // Handled ahead of served(), which would report every status but 200 as a failure.
            // Here a 403 can be the right answer.
            if (status == 403 && mine && checkSession(session, start, status, event)) {
                if (!mayBeRefused)
                    fail(QStringLiteral("a manager was refused the list of a user who reports to them"),
                        {userTag(actor.user)}, event);
                next(actor);
                return;
            }
            if (!served(actor, session, status, body, start, event, QStringLiteral("a callback list")))
                return;
            if (!mayLook)
                fail(QStringLiteral("a user was shown another user's callbacks"), {userTag(actor.user)},
                    event);
            // Whether the asker may see only their own (a team member's list of callbacks to
            // assign holds only their own).
            const bool ownOnly = mine
                || (operation == QLatin1String("CallBackAssigneService")
                    && !mayHaveRole(actor.user, start, {roleAdmin, roleManager}));
            std::set<Record *> seen;
            for (const auto &e : elements(body, QStringLiteral("CALLBACK"))) {
                const auto [r, w] = byDetails(e.value(QStringLiteral("DETAILS")));
                if (!r) {
                    fail(QStringLiteral("a callback list holds a callback nobody wrote"), {}, event);
                    break;
                }
                m_events[event].tags << recordTag(r);
                // The set holds records, not tokens, so a callback listed under both its old and
                // its new DETAILS is caught as a duplicate.
                if (r->refused() || !seen.insert(r).second) {
                    fail(QStringLiteral("a callback list holds a callback twice, or one refused"),
                        {recordTag(r)}, event);
                    continue;
                }
                r->id = e.value(QStringLiteral("CALLBACK_DETAILS_ID")).toLongLong();
                const qint64 assignee = e.value(QStringLiteral("ASSIGNED_TO")).toLongLong();
                const auto possible = r->reg.possible(start);
                if (std::find(possible.begin(), possible.end(), w) == possible.end())
                    fail(QStringLiteral("a callback list shows %1 older than an acknowledged write")
                             .arg(r->name),
                        {recordTag(r)}, event);
                else if (w->assignee != assignee
                    || (e.value(QStringLiteral("IS_ACTIVE")) == "true") != w->active)
                    fail(QStringLiteral("a callback list shows %1 with another state than its write")
                             .arg(r->name),
                        {recordTag(r)}, event);
                if (ownOnly && assignee != me)
                    fail(QStringLiteral("a private list holds another user's callback"), {recordTag(r)},
                        event);
                const QString action = e.value(QStringLiteral("ACTION"));
                const QString comments = e.value(QStringLiteral("COMMENTS"));
                // Action and comment must come from the same answer. The comment is left out of
                // the comparison as long as no action is shown.
                if (!r->outcome.may(start, [&](const Write &o) {
                        return o.action == action && (action.isEmpty() || o.value == comments);
                    }))
                    fail(QStringLiteral("a callback list shows an outcome of %1 that is not its latest")
                             .arg(r->name),
                        {recordTag(r)}, event);
            }
            // What must be there: every callback added before, whose every possible state
            // belongs in this list.
            if (mine || history) {
                for (Record *r : recordsOf(Kind::Callback, g)) {
                    if (!r->exists(start) || seen.count(r))
                        continue;
                    // The contact's history must hold every callback of the group, since all of
                    // them are made for the base contact. A personal list must hold one only if
                    // each state it can be in is active, assigned to that user and unanswered, so
                    // one that is just being reassigned may be there or not.
                    const bool belongs = history || (r->reg.must(start, [&](const Write &w) {
                        return w.assignee == me && w.active;
                    }) && r->outcome.must(start, [](const Write &o) { return o.action.isEmpty(); }));
                    if (belongs)
                        fail(QStringLiteral("a callback list lacks %1").arg(r->name), {recordTag(r)}, event);
                }
            }
            next(actor);
        });
}

void Soak::report(Actor &actor, bool team)
{
    const int g = actor.user->group;
    Session *session = actor.session;
    const qint64 me = actor.user->id;
    const Fields fields{
        {team ? QStringLiteral("RO_MANAGER") : QStringLiteral("USER_ID"), QString::number(me)}};
    send(actor, QStringLiteral("CallBacksReportService"), fields, session->token, {},
        [=, this, &actor](
            int status, const QByteArray &body, const QList<QByteArray> &, qint64 start, int event) {
            if (!served(actor, session, status, body, start, event, QStringLiteral("a report")))
                return;
            // A team report counts the callbacks of whoever reports to the asker then.
            const auto surely = [&](const Write &w) {
                return w.active && (team ? mustReportTo(g, w.assignee, me, start) : w.assignee == me);
            };
            const auto perhaps = [&](const Write &w) {
                return w.active && (team ? mayReportTo(g, w.assignee, me, start) : w.assignee == me);
            };
            // With two settled callbacks and a third being switched off, `certain` is 2 and
            // `possible` is 3, so a report of 2 or 3 rows is right and one of 1 or 4 is not.
            int certain = 0, possible = 0;
            for (Record *r : recordsOf(Kind::Callback, g)) {
                if (r->refused())
                    continue;
                // exists() is needed here: an add in flight has a single possible state, so must()
                // alone would count a callback that may not be stored yet.
                if (r->exists(start) && r->reg.must(start, surely))
                    ++certain;
                if (r->reg.may(start, perhaps))
                    ++possible;
            }
            const auto rows = elements(body, QStringLiteral("CALLBACK"));
            for (const auto &e : rows) {
                const qint64 assignee = e.value(QStringLiteral("ASSIGNED_TO")).toLongLong();
                if (team ? !mayReportTo(g, assignee, me, start) : assignee != me)
                    fail(QStringLiteral("a report holds a callback of someone outside it"), {}, event);
                Record *r
                    = byId(Kind::Callback, g, e.value(QStringLiteral("CALLBACK_DETAILS_ID")).toLongLong());
                if (!r)
                    continue; // added meanwhile, not yet seen in a list
                m_events[event].tags << recordTag(r);
                const QString action = e.value(QStringLiteral("ACTION"));
                // The assignee has to come from a write that also puts the callback into this
                // report. The outcome is compared by its action alone.
                if (!r->reg.may(start, [&](const Write &w) { return perhaps(w) && w.assignee == assignee; })
                    || !r->outcome.may(start, [&](const Write &o) { return o.action == action; }))
                    fail(QStringLiteral("a report counts %1 in a state it no longer had").arg(r->name),
                        {recordTag(r)}, event);
            }
            if (rows.size() < certain || rows.size() > possible)
                fail(QStringLiteral("a report counts %1 callbacks, the model %2 to %3")
                         .arg(rows.size())
                         .arg(certain)
                         .arg(possible),
                    {}, event);
            next(actor);
        });
}

void Soak::saveCallback(Actor &actor)
{
    const int g = actor.user->group;
    Write w;
    w.value = token(g, QStringLiteral("details"));
    w.assignee = actor.user->id;
    Record *r = addRecord(Kind::Callback, g, w.value, w);
    // write() enters the add itself, with its tick; the copy from addRecord() would be a second
    // one.
    r->reg.writes.clear();
    Record *user = actor.user;
    // The "nothing recorded yet" entry is stored along with the callback, so it gets the same
    // tick; the handler below copies how the add turned out.
    r->outcome.writes.front().sent = m_clock + 1;
    write(actor, r, &r->reg, w, QStringLiteral("CallBackSaveService"),
        {{QStringLiteral("EMPLOYEE_ID"), QString::number(m_baseContact[g])},
            {QStringLiteral("CALL_BACK_DATE"), QStringLiteral("2030-1-%1 9:0:0").arg(1 + m_tokens % 28)},
            {QStringLiteral("DETAILS"), w.value},
            {QStringLiteral("ASSIGNED_TO"), QString::number(w.assignee)}},
        {roleAdmin, roleManager, roleMember}, "Saved sucessfully", {"That user is no longer active."},
        [r, user, this](bool acked) {
            r->outcome.writes.front().acked = r->add().acked;
            r->outcome.writes.front().refused = r->add().refused;
            if (!acked && r->refused()
                && !user->reg.may(r->add().sent, [](const Write &u) { return !u.active; }))
                fail(QStringLiteral("an active user could not take their own callback"), {recordTag(r)}, -1);
        });
}

void Soak::updateCallback(Actor &actor)
{
    const int g = actor.user->group;
    const QList<Record *> callbacks = recordsOf(Kind::Callback, g, true);
    if (callbacks.isEmpty()) {
        readCallbacks(actor, QStringLiteral("EmployeeCallBackHistoryService"),
            {{QStringLiteral("EMPLOYEE_ID"), QString::number(m_baseContact[g])}});
        return;
    }
    Record *r = pick(callbacks);
    // Means the seeded admin. A user raised to ADMIN by an edit takes the other branch and may
    // also get the refusals meant for managers, as the role can change again before the request is
    // served.
    const bool admin = actor.user->fixedAdmin;
    Write w;
    w.value = token(g, QStringLiteral("details"));
    // An admin hands it to anyone of the group; anyone else takes it (or tries to).
    w.assignee = admin ? pick(recordsOf(Kind::User, g, true))->id : actor.user->id;
    w.active = chance(85);
    QList<QByteArray> refusals{"That user is no longer active."};
    if (!admin)
        refusals << "You may not change that callback."
                 << "You may not assign callbacks to that user.";
    write(actor, r, &r->reg, w, QStringLiteral("CallBackUpdateService"),
        {{QStringLiteral("CALLBACK_DETAILS_ID"), QString::number(r->id)},
            {QStringLiteral("EMPLOYEE_ID"), QString::number(m_baseContact[g])},
            {QStringLiteral("CALL_BACK_DATE"), QStringLiteral("2030-2-1 9:0:0")},
            {QStringLiteral("DETAILS"), w.value},
            {QStringLiteral("ASSIGNED_TO"), QString::number(w.assignee)},
            {QStringLiteral("IS_ACTIVE"), w.active ? "true" : "false"}},
        {roleAdmin, roleManager}, "Updated sucessfully", refusals);
}

void Soak::feedback(Actor &actor)
{
    const int g = actor.user->group;
    const QList<Record *> callbacks = recordsOf(Kind::Callback, g, true);
    if (callbacks.isEmpty()) {
        readCallbacks(actor, QStringLiteral("myCallBacksService"), {});
        return;
    }
    // Any known callback of the group, those of other users and those already answered included,
    // so the refusals listed below come up in normal traffic.
    Record *r = pick(callbacks);
    static const QStringList actions{QStringLiteral("No Answer"), QStringLiteral("Not Interested"),
        QStringLiteral("Sent E-Mail"), QStringLiteral("Signed Agreement"), QStringLiteral("Target Busy")};
    Write w;
    w.value = token(g, QStringLiteral("comment"));
    w.action = pick(actions);
    Fields fields{{QStringLiteral("FEEDBACK_ID"), QString::number(r->id)},
        {QStringLiteral("FEEDBACK_ACTION"), w.action}, {QStringLiteral("FEEDBACK_COMMENTS"), w.value}};
    // Some answers ask for another call: the follow-up is stored with the answer or not at all.
    Record *followUp = nullptr;
    if (chance(30)) {
        w.action = QStringLiteral("Request Callback");
        // Position 1 is FEEDBACK_ACTION; a field put in front of it in the list above has to move
        // this index.
        fields[1].second = w.action;
        Write call;
        call.value = token(g, QStringLiteral("details"));
        call.assignee = actor.user->id;
        // Here the add stays in the register as addRecord() put it, because write() below works on
        // the outcome of the answered callback. The tick must therefore be set by hand, and the
        // handler copies the result.
        call.sent = m_clock + 1;
        followUp = addRecord(Kind::Callback, g, call.value, call);
        fields << std::pair{QStringLiteral("EMPLOYEE_ID"), QString::number(m_baseContact[g])}
               << std::pair{QStringLiteral("CALL_BACK_DATE"), QStringLiteral("2030-3-1 9:0:0")}
               << std::pair{QStringLiteral("DETAILS"), call.value}
               << std::pair{QStringLiteral("ASSIGNED_TO"), QString::number(call.assignee)};
    }
    // The place the new answer will take, noted before write() appends it.
    const size_t index = r->outcome.writes.size();
    write(actor, r, &r->outcome, w, QStringLiteral("FeedbackService"), fields,
        {roleAdmin, roleManager, roleMember}, "Updated sucessfully",
        {"The outcome of this callback has already been recorded.", "You may not change that callback.",
            "That user is no longer active."},
        [this, r, index, followUp, admin = actor.user->fixedAdmin](bool acked) {
            const Write &mineWrite = r->outcome.writes.at(index);
            if (followUp) {
                // Both registers of the follow-up take over the fate of the answer. If the answer
                // was refused, a list that shows the follow-up is reported.
                for (Register *reg : {&followUp->reg, &followUp->outcome}) {
                    reg->writes.front().acked = mineWrite.acked;
                    reg->writes.front().refused = mineWrite.refused;
                }
            }
            int recorded = 0;
            bool other = false;
            // Starts at 1 to leave out the "nothing recorded yet" entry. A callback takes one
            // answer, so two acknowledged ones mean that two requests both found it open.
            for (size_t i = 1; i < r->outcome.writes.size(); ++i) {
                const Write &o = r->outcome.writes.at(i);
                recorded += o.acked != never && !o.refused ? 1 : 0;
                // m_clock is the tick of this reply here, as nothing has been sent since. Another
                // answer counts as a possible rival if it was sent before that and not refused,
                // also while its own reply is still on the way.
                other = other || (i != index && !o.refused && o.sent < m_clock);
            }
            if (recorded > 1)
                fail(QStringLiteral("the outcome of %1 was recorded twice").arg(r->name), {recordTag(r)}, -1);
            // An admin answers any callback: refused only when another answer may have come first.
            if (!acked && mineWrite.refused && admin && !other)
                fail(QStringLiteral("an admin's answer to %1 was refused").arg(r->name), {recordTag(r)}, -1);
        });
    // write() has just posted the request, so its event is the last in the list, and the reply
    // cannot be handled before control returns to the event loop.
    if (followUp)
        m_events.back().tags << recordTag(followUp);
}

void Soak::editUser(Actor &actor)
{
    const int g = actor.user->group;
    Record *me = actor.user;
    Record *target = nullptr;
    Write w;
    w.value = token(g, QStringLiteral("phone"));
    w.active = true;
    if (me->fixedAdmin) {
        if (chance(15)) {
            // A new account, with a password so no mail is needed.
            // Half of them by a name the other group's admin takes too: user names are unique
            // across groups, so of two such adds one is stored and the other refused.
            w.role = roleMember;
            // Emptied again at once for the same reason as in editMasterData(): write() enters the
            // add.
            Record *r = addRecord(Kind::User, g, token(g, QStringLiteral("person")), w);
            r->reg.writes.clear();
            const bool contested = chance(50);
            r->userName
                = contested ? QStringLiteral("contested-%1").arg(m_contested[g]++) : r->name.toLower();
            // Never edited afterwards, so its manager and its state stay those of the add.
            r->editable = false;
            const QByteArray taken
                = QStringLiteral("The user name %1 is already taken.").arg(r->userName).toUtf8();
            // Looked up when the reply arrives, not now, since the other group's admin may try the
            // name only while this request is on its way.
            const auto rival = [this, r]() -> Record * {
                for (const auto &u : m_records)
                    if (u.get() != r && u->kind == Kind::User && u->userName == r->userName)
                        return u.get();
                return nullptr;
            };
            r->home = me->id;
            Write reportsTo;
            // An added account reports to the admin who made it. The handler gives this entry the
            // result of the add, as both are stored by one request.
            reportsTo.value = QString::number(me->id);
            reportsTo.sent = m_clock + 1;
            r->manager.writes.push_back(reportsTo);
            write(actor, r, &r->reg, w, QStringLiteral("UserSaveService"),
                {{QStringLiteral("NAME"), r->name}, {QStringLiteral("USER_NAME"), r->userName},
                    {QStringLiteral("PASSWORD"), password}, {QStringLiteral("ROLE"), w.role},
                    {QStringLiteral("PHONE_NO"), w.value},
                    {QStringLiteral("REPORTING_MANAGER_ID"), QString::number(me->id)},
                    {QStringLiteral("GROUP_ID"), QString::number(m_groups[g])}},
                {roleAdmin}, "Saved sucessfully", contested ? QList<QByteArray>{taken} : QList<QByteArray>{},
                [this, r, rival](bool acked) {
                    r->manager.writes.front().acked = r->add().acked;
                    r->manager.writes.front().refused = r->add().refused;
                    Record *other = rival();
                    // Whichever of the two replies comes second sees the other add settled, so the
                    // check works in both orders.
                    if (acked && other && other->add().acked != never && !other->refused())
                        fail(QStringLiteral("two groups were given the user name %1").arg(r->userName),
                            {recordTag(r), recordTag(other)}, -1);
                    // "Taken" is believable while the rival is stored or still in flight, but not
                    // if nobody else asked for the name or the rival was refused too.
                    if (!acked && r->refused() && (!other || other->refused()))
                        fail(QStringLiteral("the user name %1 was refused as taken by nobody")
                                 .arg(r->userName),
                            {recordTag(r)}, -1);
                });
            return;
        }
        QList<Record *> others;
        for (Record *u : recordsOf(Kind::User, g, true))
            if (u->editable)
                others << u;
        target = pick(others);
        // Repeated entries are weights: manager and team member two in five each, ADMIN one in
        // five.
        const QStringList roles{roleManager, roleMember, roleMember, roleManager, roleAdmin};
        w.role = pick(roles);
        w.active = chance(80);
    } else {
        // A manager keeps their own account; a team member may not.
        target = me;
        w.role = roleManager;
    }
    QList<QByteArray> refusals{"The chosen reporting manager is no longer active."};
    if (!me->fixedAdmin)
        refusals << "Only an administrator can change an administrator's account."
                 << "Only an administrator can give the ADMIN role.";
    // write() will give the edit this same number. The linked entries share it, and the handler
    // uses it to find the deactivation it belongs to.
    const qint64 sent = m_clock + 1;
    // The writes that stand or fall with this edit: whom the user reports to, and on a
    // deactivation the team moved up to the user's own manager and the sessions ended.
    auto links = std::make_shared<std::vector<std::pair<Register *, size_t>>>();
    // Adds an entry that is unanswered for now and notes where it stands; the handler copies
    // `acked` and `refused` of the edit to it.
    const auto link = [&](Register &reg, const QString &value) {
        Write linked;
        linked.value = value;
        linked.sent = sent;
        reg.writes.push_back(linked);
        links->emplace_back(&reg, reg.writes.size() - 1);
    };
    // An edit names the user's original manager again. If Manager1 was deactivated and Member1
    // thereby moved to the admin, the next edit of Member1 puts the member back under Manager1.
    link(target->manager, QString::number(target->home));
    // Deactivating a user hands the team to that user's own manager. Each user who may report to
    // the target at this tick gets an entry with the new manager, so a load may show the old one
    // or the new one until the edit is answered.
    if (!w.active) {
        for (Record *u : recordsOf(Kind::User, g))
            if (u != target
                && u->manager.may(sent, [&](const Write &m) { return m.value.toLongLong() == target->id; }))
                link(u->manager, QString::number(target->home));
    }
    const size_t editIndex = target->reg.writes.size();
    write(actor, target, &target->reg, w, QStringLiteral("UserEditService"),
        {{QStringLiteral("ID"), QString::number(target->id)}, {QStringLiteral("NAME"), target->name},
            {QStringLiteral("USER_NAME"), target->userName},
            {QStringLiteral("EMAIL"), target->userName + QStringLiteral("@example.com")},
            {QStringLiteral("ROLE"), w.role}, {QStringLiteral("PHONE_NO"), w.value},
            {QStringLiteral("IS_ACTIVE"), w.active ? "true" : "false"},
            {QStringLiteral("REPORTING_MANAGER_ID"), QString::number(target->home)},
            {QStringLiteral("GROUP_ID"), QString::number(m_groups[g])}},
        {roleAdmin, roleManager}, "Saved sucessfully", refusals,
        [this, target, sent, links, editIndex](bool) {
            // The register entry is read again by its index, as other edits of the same user may
            // have been appended since.
            const Write &edit = target->reg.writes.at(editIndex);
            for (auto &[reg, index] : *links) {
                reg->writes.at(index).acked = edit.acked;
                reg->writes.at(index).refused = edit.refused;
            }
            for (Deactivation &d : m_deactivations) {
                // The tick is unique, so user and tick together pick out the record of this very
                // edit even if the user is deactivated several times.
                if (d.user != target || d.reg->writes.at(d.index).sent != sent)
                    continue;
                const Write &w = d.reg->writes.at(d.index);
                // By now the list may have grown by sessions that signIn() made while the edit was
                // in flight, and these are settled too.
                for (auto &[session, index] : d.ends) {
                    session->alive.writes.at(index).acked = w.acked;
                    session->alive.writes.at(index).refused = w.refused;
                }
            }
        });
    // The request has been posted but no reply can have been handled yet, so the record is in
    // place before the handler or a sign-in looks for it. write() has appended the edit, which
    // makes it the last entry of the register.
    if (!w.active) {
        // It ends every session of the user, those signed in meanwhile included (see signIn).
        Deactivation d{target, &target->reg, target->reg.writes.size() - 1, {}};
        for (auto &session : m_sessions) {
            if (session->user != target)
                continue;
            Write ended;
            ended.value = QStringLiteral("ended");
            ended.sent = sent;
            session->alive.writes.push_back(ended);
            d.ends.emplace_back(session.get(), session->alive.writes.size() - 1);
        }
        m_deactivations.push_back(std::move(d));
    }
}

void Soak::crossGroup(Actor &actor)
{
    // Asking for the other group's data, or writing to its records, is refused and changes nothing.
    const int other = 1 - actor.user->group;
    Session *session = actor.session;
    const QList<Record *> products = recordsOf(Kind::Product, other, true);
    Fields fields{{QStringLiteral("GROUP_ID"), QString::number(m_groups[other])}};
    QString operation = QStringLiteral("loadAllGroupProductsService");
    // The first draw sends half of the requests as an edit of a product; of the rest half ask for
    // a contact's history and half for the product load.
    if (chance(50) && !products.isEmpty()) {
        Record *target = pick(products);
        operation = QStringLiteral("productEditService");
        // The model gets no write for this. The text carries the sender's tag, so if it were
        // stored all the same, the owner group's next product load would be caught by
        // checkIsolation().
        fields = {{QStringLiteral("PRODUCT_ID"), QString::number(target->id)},
            {QStringLiteral("PRODUCT_NAME"), target->name},
            {QStringLiteral("DESCRIPTION"), token(actor.user->group, QStringLiteral("intruder"))}};
    } else if (chance(50)) {
        operation = QStringLiteral("EmployeeCallBackHistoryService");
        fields = {{QStringLiteral("EMPLOYEE_ID"), QString::number(m_baseContact[other])}};
    }
    send(actor, operation, fields, session->token, {},
        [this, &actor, session](
            int status, const QByteArray &body, const QList<QByteArray> &, qint64 start, int event) {
            if (!checkSession(session, start, status, event))
                actor.session = nullptr;
            else if (status != 403)
                fail(QStringLiteral("a request for the other group's data was not refused"), {}, event);
            // Done for refusals as well, so that an error text naming a record of the other group
            // is noticed.
            checkIsolation(actor.user, body, event);
            next(actor);
        });
}

void Soak::signOut(Actor &actor)
{
    Session *session = actor.session;
    Write ended;
    ended.value = QStringLiteral("signed out");
    ended.sent = m_clock + 1;
    // Entered before sending, like any write. Its value only has to differ from "alive", which is
    // what checkSession() compares with.
    session->alive.writes.push_back(ended);
    const size_t index = session->alive.writes.size() - 1;
    send(actor, QStringLiteral("logoutService"), {}, session->token,
        {QStringLiteral("S:%1").arg(QString::fromLatin1(session->token.left(8)))},
        [this, &actor, session, index](
            int status, const QByteArray &body, const QList<QByteArray> &, qint64 start, int event) {
            Write &w = session->alive.writes.at(index);
            if (checkSession(session, start, status, event)) {
                if (status == 200 && body == "Signed out.")
                    w.acked = m_events.at(event).answered;
                else
                    fail(QStringLiteral("sign-out failed"), {}, event);
            } else {
                w.acked = m_events.at(event).answered; // ended already; ended all the same
            }
            actor.session = nullptr;
            // Handed on to step(), which may try the token once more and then expects a refusal.
            actor.signedOut = session;
            next(actor);
        });
}

void Soak::finalCheck()
{
    // After a failure there is nothing left to conclude. A lost answer counts as one as well, so
    // from here on each add was either acknowledged or refused, and storage must hold it once or
    // not at all.
    if (!failure.isEmpty())
        return;
    // Quiet now: every read sees everything, and storage holds each acknowledged add once.
    Database database;
    QString error;
    if (!database.open(m_url, &error)) {
        failure = error;
        return;
    }
    // The names are unique across both groups, so a count by name needs no group. Callbacks have
    // no entry; their text stays empty and sends them into the branch below.
    const std::pair<Kind, QString> tables[] = {{Kind::User, "SELECT COUNT(*) FROM users WHERE name = ?"},
        {Kind::Company, "SELECT COUNT(*) FROM companies WHERE company_name = ?"},
        {Kind::Contact, "SELECT COUNT(*) FROM employees WHERE name = ?"},
        {Kind::Product, "SELECT COUNT(*) FROM products WHERE product_name = ?"}};
    for (const auto &r : m_records) {
        QString sql;
        for (const auto &[kind, text] : tables)
            if (kind == r->kind)
                sql = text;
        if (sql.isEmpty()) {
            // Callbacks: by the details of any of their writes.
            int stored = 0;
            // A row holds one DETAILS value at a time, so the counts over the tokens add up to the
            // number of rows. For a callback written as details5 and then details9, 0 + 1 = 1 is
            // right; a second stored copy makes it 2.
            for (const Write &w : r->reg.writes) {
                QSqlQuery q = database.run(
                    QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE details = ?"), {w.value});
                stored += q.next() ? q.value(0).toInt() : 0;
            }
            if (stored != (r->refused() ? 0 : 1))
                fail(QStringLiteral("callback %1 is stored %2 times").arg(r->name).arg(stored),
                    {recordTag(r.get())}, -1);
            continue;
        }
        QSqlQuery q = database.run(sql, {r->name});
        const int stored = q.next() ? q.value(0).toInt() : 0;
        // Switched-off records count as stored too, as the query does not look at their state.
        if (stored != (r->refused() ? 0 : 1))
            fail(QStringLiteral("%1 is stored %2 times").arg(r->name).arg(stored), {recordTag(r.get())}, -1);
    }
}

} // namespace

// Storage on PostgreSQL with one server instance of one worker, and two more connections: one
// for the write another instance makes at the same time, one to watch the database's locks.
struct Contention
{
    // Declared first and thus destroyed last: the two connections below are gone before ~Soak()
    // drops the schema. No steps are needed, since run() is not called.
    Soak storage{1, 0};
    Database other, watcher;
    qint64 admin = 0, group = 0, manager = 0, member = 0;
    QNetworkAccessManager network;

    // False (the test skipped or failed) when it cannot run.
    bool prepare()
    {
        if (qEnvironmentVariable("VELQUOR_TEST_BACKEND") != QLatin1String("postgres")) {
            // The functions behind QSKIP and QFAIL are called directly because the macros return
            // without a value, which this bool function cannot do. The caller has to return when
            // it gets false.
            QTest::qSkip("SQLite lets one writer in at a time", __FILE__, __LINE__);
            return false;
        }
        QString why;
        if (qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL").isEmpty()) {
            if (qEnvironmentVariable("VELQUOR_REQUIRE_POSTGRES") == QLatin1String("1"))
                QTest::qFail("VELQUOR_TEST_POSTGRES_URL is not set", __FILE__, __LINE__);
            else
                QTest::qSkip("VELQUOR_TEST_POSTGRES_URL is not set", __FILE__, __LINE__);
            return false;
        }
        if (!storage.prepare(true, &why) || !storage.startInstances(1, 1, &why)
            || !other.open(storage.url(), &why) || !watcher.open(storage.url(), &why)) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return false;
        }
        const auto id = [&](const QString &name) {
            QSqlQuery q = watcher.run("SELECT id, group_id FROM users WHERE name = ?", {name});
            // Zeros stand for a name that was not found.
            return q.next() ? std::pair{q.value(0).toLongLong(), q.value(1).toLongLong()}
                            : std::pair{0LL, 0LL};
        };
        std::tie(admin, group) = id(QStringLiteral("GA-Admin"));
        manager = id(QStringLiteral("GA-Manager1")).first;
        member = id(QStringLiteral("GA-Member1")).first; // reports to the manager
        return true;
    }
    // A session of the admin.
    QByteArray session()
    {
        // Written straight into the table, without a sign-in request. The table holds the hash, so
        // the token itself exists only in the returned value, and the current time keeps the
        // session from counting as expired.
        const QByteArray token = Crypto::newSessionToken();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        watcher.run("INSERT INTO sessions (token_hash, user_id, group_id, created_at, last_seen_at) "
                    "VALUES (?, ?, ?, ?, ?)",
            {QString::fromLatin1(Crypto::tokenHash(token)), admin, group, now, now});
        return token;
    }
    QNetworkReply *post(const QString &operation, const QString &body, const QByteArray &token)
    {
        // Unlike Soak::send(), this expects a body that is already encoded and leaves the reply to
        // the caller, who also has to run the event loop until it is finished.
        QUrl url = storage.base();
        url.setPath(QStringLiteral("/velquor/") + operation);
        QNetworkRequest request(url);
        request.setRawHeader("X-Velquor-Client", "soak");
        if (!token.isEmpty())
            request.setRawHeader("Cookie", "velquor_session=" + token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return network.post(request, body.toUtf8());
    }
    // Whether a statement of this database waits for a lock.
    bool someoneWaits()
    {
        // Asked over a connection that is not in a transaction: PostgreSQL keeps one snapshot of
        // this view per transaction, so repeated questions from `other` would go on giving the
        // first answer.
        QSqlQuery q = watcher.run("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                  "AND datname = current_database()");
        return q.next() && q.value(0).toInt() > 0;
    }
    // The other write's last statement and its commit; what failed, if anything.
    QString finishOther(const QString &sql, const QVariantList &values)
    {
        // A deadlock that PostgreSQL ends by failing this statement arrives here as an exception.
        // Its text is returned, so that the comparison with an empty string prints the reason.
        try {
            other.run(sql, values);
            return other.commit() ? QString() : QStringLiteral("the commit failed");
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
    }
};

class ServerSoak : public QObject
{
    Q_OBJECT

    static bool postgres()
    {
        return qEnvironmentVariable("VELQUOR_TEST_BACKEND") == QLatin1String("postgres");
    }
    static void requireBackend()
    {
        if (postgres() && qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL").isEmpty()) {
            if (qEnvironmentVariable("VELQUOR_REQUIRE_POSTGRES") == QLatin1String("1"))
                QFAIL("VELQUOR_TEST_POSTGRES_URL is not set");
            QSKIP("VELQUOR_TEST_POSTGRES_URL is not set");
        }
    }

private Q_SLOTS:
    // A sign-in checks the password between reading the account and making the session; an
    // account retired meanwhile gets no session (one made then would outlive the retirement
    // and come alive again with the account).
    void aSignInFinishedAfterTheAccountRetiredIsRefused_data()
    {
        QTest::addColumn<QString>("retire");
        QTest::newRow("user deactivated") << QStringLiteral("UPDATE users SET is_active = 0 WHERE id = ?");
        QTest::newRow("group deactivated")
            << QStringLiteral("UPDATE company_groups SET is_active = 0 WHERE id = (SELECT group_id FROM "
                              "users WHERE id = ?)");
    }
    void aSignInFinishedAfterTheAccountRetiredIsRefused()
    {
        QFETCH(QString, retire);
        requireBackend();
        Soak storage(0, 0);
        QString why;
        QVERIFY2(storage.prepare(postgres(), &why), qPrintable(why));
        Database database;
        QVERIFY2(database.open(storage.url(), &why), qPrintable(why));
        // Ordered by id, so both rows of the test take the same account, the first manager of the
        // first group.
        QSqlQuery user = database.run("SELECT id, user_name FROM users WHERE role = 'MANAGER' ORDER BY id");
        QVERIFY(user.next());
        const qint64 id = user.value(0).toLongLong();
        const QString userName = user.value(1).toString();
        // Ends the SELECT before the writes below; on SQLite an unfinished statement would keep
        // its read open.
        user.finish();
        // This test runs the account code in its own process, without a server program, since the
        // retirement has to fall exactly between two calls.
        MailOutbox outbox(database, QByteArray(32, 'k'));
        SessionStore sessions(database, 1800, 43200);
        SignInThrottle throttle(database);
        RequestLimiter limiter(database);
        AccountOperations account(database, outbox, sessions, throttle, limiter);

        auto begun = account.beginLogin(
            RequestFields({{QStringLiteral("userID"), userName}, {QStringLiteral("password"), password}}),
            QStringLiteral("127.0.0.1"));
        // beginLogin() can also answer right away. The other alternative shows that the account
        // was accepted so far and the password check is still to come.
        QVERIFY(std::holds_alternative<AccountOperations::SignIn>(begun));
        const auto &attempt = std::get<AccountOperations::SignIn>(begun);
        // Retired while the password is checked, as the edit does it: the account, then its sessions.
        database.run(retire, {id});
        database.run("DELETE FROM sessions WHERE user_id = ?", {id});
        OperationReply reply;
        {
            // The second half of the sign-in gets a transaction of its own, opened after the
            // retirement was written, so it can see the changed account. `reply` is declared
            // outside because it is examined after the commit.
            Transaction transaction(database);
            reply = account.finishLogin(attempt, AccountOperations::verify(attempt));
            transaction.commit();
        }
        // Three things have to hold: the message for an inactive account, no cookie for the
        // client, and no session row left behind. The same message is expected for a retired
        // group.
        QCOMPARE(reply.body, QByteArray("This account is not active. Please ask your administrator."));
        QVERIFY(reply.cookies.isEmpty());
        QSqlQuery left = database.run("SELECT COUNT(*) FROM sessions WHERE user_id = ?", {id});
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 0);
    }

    // Two writes of one group at once, one of them holding the version and then a row the
    // other took: a deactivation moving its team to another manager while another instance
    // edits a member of that team. Both go through; neither is ended as a deadlock.
    void aWriteTakesTheGroupBeforeItsRows()
    {
        Contention c;
        if (!c.prepare())
            return;
        // The deactivation, as another instance makes it: the manager first, holding the version.
        QVERIFY(c.other.transaction());
        c.other.run("UPDATE users SET is_active = 0 WHERE id = ?", {c.manager});
        // arg() would read the %20 in the body as place marker 20. It stays as it is because the
        // three calls fill the lowest markers, 1 to 3.
        QNetworkReply *edit = c.post(QStringLiteral("UserEditService"),
            QStringLiteral("ID=%1&NAME=GA-Member1&USER_NAME=edited&ROLE=TEAM%20MEMBER&PHONE_NO=1&"
                           "REPORTING_MANAGER_ID=%2&GROUP_ID=%3")
                .arg(c.member)
                .arg(c.admin)
                .arg(c.group),
            c.session());
        // The edit waits for the deactivation; then the deactivation moves the team, the edited
        // member among it.
        QTRY_VERIFY_WITH_TIMEOUT(c.someoneWaits(), 20000);
        // Had the edit locked the member's row before it began to wait, this statement would wait
        // for the edit and the edit for this transaction. PostgreSQL would end one of them, which
        // shows here or in the edit's status.
        QCOMPARE(c.finishOther("UPDATE users SET reporting_manager_id = ? WHERE reporting_manager_id = ?",
                     {c.admin, c.manager}),
            QString());
        QTRY_VERIFY_WITH_TIMEOUT(edit->isFinished(), 20000);
        QCOMPARE(edit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(edit->readAll(), QByteArray("Saved sucessfully"));
    }

    // A sign-in holds its user's row while it makes the session and sweeps ended sessions on the
    // way; one that waited there for a session another write is ending (a deactivation that
    // goes on to move the signing-in member) would deadlock with it.
    void aSignInDoesNotWaitForSessionsOthersAreEnding()
    {
        Contention c;
        if (!c.prepare())
            return;
        // Created and last seen at 0, so long expired and due to be swept. Deleting it in the open
        // transaction below leaves the row locked, and the sign-in's sweep comes upon it in that
        // state.
        c.watcher.run("INSERT INTO sessions (token_hash, user_id, group_id, created_at, last_seen_at) "
                      "VALUES ('expired', ?, ?, 0, 0)",
            {c.manager, c.group});
        QVERIFY(c.other.transaction());
        c.other.run("UPDATE users SET is_active = 0 WHERE id = ?", {c.manager});
        c.other.run("DELETE FROM sessions WHERE user_id = ?", {c.manager});
        QSqlQuery name = c.watcher.run("SELECT user_name FROM users WHERE id = ?", {c.member});
        QVERIFY(name.next());
        // Both values go into one arg() call, which fills them in together. The %20 inside the
        // encoded password is therefore not taken for a marker.
        QNetworkReply *signIn = c.post(QStringLiteral("loginService"),
            QStringLiteral("userID=%1&password=%2")
                .arg(name.value(0).toString(), QString::fromLatin1(QUrl::toPercentEncoding(password))),
            {});
        // Either course is accepted here: the sign-in may be through already or wait for
        // something. What counts is that the statement below and then the sign-in both finish.
        QTRY_VERIFY_WITH_TIMEOUT(signIn->isFinished() || c.someoneWaits(), 20000);
        QCOMPARE(c.finishOther("UPDATE users SET reporting_manager_id = ? WHERE reporting_manager_id = ?",
                     {c.admin, c.manager}),
            QString());
        QTRY_VERIFY_WITH_TIMEOUT(signIn->isFinished(), 20000);
        QCOMPARE(signIn->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY2(signIn->readAll().contains("<login>"), "signed in");
    }

    // An account recovery sets a temporary password on every account of the address, groups
    // apart; one that took such an account's row before its group's version would deadlock with
    // a write of that group holding the version and moving that account to another manager.
    void aRecoveryTakesTheGroupsBeforeTheirAccounts_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("sharing");
        QTest::newRow("the address's one group") << QStringLiteral("GA") << QString();
        // GA's admin comes first (the lower id), so the recovery is half-way when it waits.
        QTest::newRow("the later of two groups sharing the address")
            << QStringLiteral("GB") << QStringLiteral("GA-Admin");
    }
    void aRecoveryTakesTheGroupsBeforeTheirAccounts()
    {
        QFETCH(QString, group);
        QFETCH(QString, sharing);
        Contention c;
        if (!c.prepare())
            return;
        // The data row chooses the group, so these ids are looked up here instead of taking those
        // Contention found for GA.
        const auto id = [&](const QString &who) {
            QSqlQuery q = c.watcher.run("SELECT id FROM users WHERE name = ?", {group + u'-' + who});
            return q.next() ? q.value(0).toLongLong() : 0;
        };
        const qint64 admin = id(QStringLiteral("Admin")), manager = id(QStringLiteral("Manager1")),
                     member = id(QStringLiteral("Member1"));
        QSqlQuery address = c.watcher.run("SELECT email FROM users WHERE id = ?", {member});
        QVERIFY(address.next());
        const QString email = address.value(0).toString();
        // Gives GA's admin the address of GB's member, so that one recovery covers an account in
        // each group.
        if (!sharing.isEmpty())
            c.watcher.run("UPDATE users SET email = ? WHERE name = ?", {email, sharing});
        // A deactivation of the member's manager, as another instance makes it: holding the version.
        QVERIFY(c.other.transaction());
        c.other.run("UPDATE users SET is_active = 0 WHERE id = ?", {manager});
        QNetworkReply *recovery = c.post(QStringLiteral("AccountInfoService"),
            QStringLiteral("EMAIL=") + QString::fromLatin1(QUrl::toPercentEncoding(email)), {});
        // The recovery waits for the deactivation; then the deactivation moves the team, the
        // recovered member among it.
        QTRY_VERIFY_WITH_TIMEOUT(c.someoneWaits(), 20000);
        QCOMPARE(c.finishOther("UPDATE users SET reporting_manager_id = ? WHERE reporting_manager_id = ?",
                     {admin, manager}),
            QString());
        QTRY_VERIFY_WITH_TIMEOUT(recovery->isFinished(), 20000);
        QCOMPARE(recovery->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(recovery->readAll(), QByteArray("Account information sent sucessfully !"));
        // Shows that the recovery reached each account of the address, the one it handled before
        // the wait included: one for the single group, two for the shared address.
        QSqlQuery sent = c.watcher.run(
            "SELECT COUNT(*) FROM users WHERE lower(email) = lower(?) AND temp_password_hash IS NOT NULL",
            {email});
        QVERIFY(sent.next());
        QCOMPARE(sent.value(0).toInt(), sharing.isEmpty() ? 1 : 2);
    }

    // An add of a user that comes without a submission key (an older client's) takes its
    // manager's row (the reference) and the new name before the version; a write holding the
    // version that renames that manager would then wait for the add, and the add for it.
    void anAddWithoutAKeyTakesTheGroupBeforeItsRow()
    {
        Contention c;
        if (!c.prepare())
            return;
        // An edit of the manager, as another instance makes it: holding the version.
        QVERIFY(c.other.transaction());
        // Changes the phone number only, which leaves the manager's name to the second statement;
        // that one is the rename meant to collide with an add that already refers to this row.
        c.other.run("UPDATE users SET phone_no = '2' WHERE id = ?", {c.manager});
        // The password's own %20 is in the text when the next arg() runs, but markers 2 and 3 are
        // lower and are filled first.
        QNetworkReply *add = c.post(QStringLiteral("UserSaveService"),
            QStringLiteral("NAME=Newcomer&USER_NAME=newcomer&ROLE=TEAM%20MEMBER&PASSWORD=%1&"
                           "REPORTING_MANAGER_ID=%2&GROUP_ID=%3")
                .arg(QString::fromLatin1(QUrl::toPercentEncoding(password)))
                .arg(c.manager)
                .arg(c.group),
            c.session());
        QTRY_VERIFY_WITH_TIMEOUT(add->isFinished() || c.someoneWaits(), 20000);
        QCOMPARE(
            c.finishOther("UPDATE users SET user_name = 'renamed', user_name_key = 'renamed' WHERE id = ?",
                {c.manager}),
            QString());
        QTRY_VERIFY_WITH_TIMEOUT(add->isFinished(), 20000);
        QCOMPARE(add->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(add->readAll(), QByteArray("Saved sucessfully"));
    }

    void manyUsersAtOnce_data()
    {
        QTest::addColumn<quint64>("seed");
        const QString fromEnvironment = qEnvironmentVariable("VELQUOR_SOAK_SEED");
        // A chosen seed replaces the three fixed ones, which is how a failure's seed is tried
        // again.
        if (!fromEnvironment.isEmpty()) {
            QTest::newRow("chosen seed") << fromEnvironment.toULongLong();
            return;
        }
        for (quint64 seed : {1, 2, 3})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void manyUsersAtOnce()
    {
        QFETCH(quint64, seed);
        requireBackend();
        // Steps of all users together, not per user.
        const int steps = qEnvironmentVariableIsSet("VELQUOR_SOAK_STEPS")
            ? qEnvironmentVariableIntValue("VELQUOR_SOAK_STEPS")
            : 400;
        Soak soak(seed, steps);
        QString why;
        QVERIFY2(soak.prepare(postgres(), &why), qPrintable(why));
        // Two instances share PostgreSQL; SQLite is one file, one instance.
        QVERIFY2(soak.startInstances(postgres() ? 2 : 1, 3, &why), qPrintable(why));
        soak.run();
        soak.finalCheck();
        if (qEnvironmentVariableIsSet("VELQUOR_SOAK_STEPS"))
            qInfo().noquote() << soak.summary();
        // Messages of the server are printed for the reader; whether the test passes depends on
        // `failure` alone.
        if (!soak.serverErrors.isEmpty())
            qWarning().noquote() << "server said:" << soak.serverErrors.join(QLatin1Char('\n'));
        // Whole, since a test message is cut short.
        if (!soak.failure.isEmpty())
            std::fputs(qPrintable(soak.failure), stderr);
        // The message carries the first line of the failure, with the seed and what went wrong;
        // the history went to stderr above.
        QVERIFY2(soak.failure.isEmpty(), qPrintable(soak.failure.section(QLatin1Char('\n'), 0, 0)));
    }
};

// The tests need an event loop for sockets, timers and processes but no windows, so the main
// function without a GUI is enough.
QTEST_GUILESS_MAIN(ServerSoak)
#include "tst_server_soak.moc"
