/*
 * Keeps one session per process. instance() builds the controller from the pending settings and
 * starts restoreSession detached; that reads the stored token and expiry, runs check and puts the
 * first signed-in state on the SessionStream, which delivers queued booleans to its one listener
 * on a later event-loop pass. logIn and refresh post to the server and hand the reply to
 * parseResponse, which sets token_ and expire_, stores them, fetches the access profile through
 * obterAcesso and emits true, or emits false on any rejected reply. Checks that find the token
 * expired at the same time share one renewal through renewing_ and renewalFinished, and logOut
 * revokes, clears memory and store, then emits false.
 */
#include "morvane/auth/auth_controller.h"

#include <QMetaObject>
#include <vector>

#include <qcoro/qcorosignal.h>

#include "morvane/core/date_time.h"
#include "morvane/core/json.h"
#include "morvane/secure_store.h"
#include "morvane/service_log.h"
#include "morvane/sharedpreferences_utils.h"
#include "morvane/webservice.h"

Q_LOGGING_CATEGORY(lcSession, "lumivo.session")

namespace morvane {

namespace {

const QString kSalvarSessao = QStringLiteral("salvarsessao");
const QString kToken = QStringLiteral("token");
const QString kExpire = QStringLiteral("expire");

// Owner of the singleton, a function-local static so it is built on first use.
std::unique_ptr<AuthController>& holder() {
    static std::unique_ptr<AuthController> h;
    return h;
}

// Controllers ended by resetForTesting stay alive: coroutines they started
// may still resume on them.
std::vector<std::unique_ptr<AuthController>>& retired() {
    static std::vector<std::unique_ptr<AuthController>> r;
    return r;
}

// Settings for the next controller only: setSettings writes here and instance() reads them just
// when it creates one, so a live controller keeps its own copy.
AuthController::Settings& pendingSettings() {
    static AuthController::Settings s;
    return s;
}

// UTC values go through milliseconds since the epoch; any other value is read as local wall-clock
// fields and gives nullopt when the year is outside ±9999 or QDateTime rejects the fields.
std::optional<QDateTime> toLocal(const DateTime& d) {
    if (d.isUtc()) {
        // Floor division without negating: the earliest instant has no negative.
        const int64_t ms = d.micros() / 1000 - (d.micros() % 1000 < 0);
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
    }
    const auto f = d.fields();
    if (f.year < -9999 || f.year > 9999) return std::nullopt;
    QDateTime local(QDate(static_cast<int>(f.year), f.month, f.day),
                    QTime(f.hour, f.minute, f.second, f.millisecond), Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return local;
}

// Runs a task nobody awaits; its failures end here.
QCoro::Task<void> detach(QCoro::Task<void> task, const char* what) {
    // Only std::exception and its subclasses are caught and logged here.
    try {
        co_await task;
    } catch (const std::exception& e) {
        qCDebug(lcSession) << what << "failed:" << e.what();
    }
}

}  // namespace

// --- SessionStream -----------------------------------------------------------

void SessionStream::listen(QObject* context, std::function<void(bool)> onEvent) {
    // listening_ is never reset, so the one-listener rule holds for the stream's whole life.
    if (listening_) throw StateError("the session stream already has a listener");
    listening_ = true;
    // A null context means deliver for as long as the stream lives; a given context that is later
    // destroyed turns context_ null and silences delivery.
    hasContext_ = context != nullptr;
    context_ = context;
    onEvent_ = std::move(onEvent);
    // Events added before listen wait in pending_ and are flushed on the next pass.
    if (!pending_.empty()) scheduleDrain();
}

void SessionStream::add(bool signedIn) {
    pending_.push_back(signedIn);
    // last_ follows every add, with or without a listener.
    last_ = signedIn;
    if (listening_) scheduleDrain();
}

void SessionStream::scheduleDrain() {
    // At most one queued drain: several adds in one pass share it, and drain then delivers them
    // all in order.
    if (drainScheduled_) return;
    drainScheduled_ = true;
    // Posted to this object, so the listener never runs inside add's caller and the call is
    // dropped if the stream is destroyed first.
    QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
}

void SessionStream::drain() {
    // Cleared before the loop so an add made inside onEvent_ can schedule again; this loop still
    // takes that event, and the later drain finds the queue empty.
    drainScheduled_ = false;
    while (!pending_.empty()) {
        const bool v = pending_.front();
        pending_.pop_front();
        // Events for a dead context are discarded, not kept.
        if (hasContext_ && !context_) continue;
        if (onEvent_) onEvent_(v);
    }
}

// --- AuthController ----------------------------------------------------------

void AuthController::setSettings(Settings settings) { pendingSettings() = std::move(settings); }

// The restore runs detached, so the first caller gets the controller before any state is emitted;
// the first event comes later through the stream.
AuthController& AuthController::instance() {
    if (!holder()) {
        // pendingSettings is copied, not moved, so a controller made after resetForTesting starts
        // from the same settings.
        holder().reset(new AuthController(pendingSettings()));
        auto* self = holder().get();
        detach(self->restoreSession(), "session restore");
    }
    return *holder();
}

bool AuthController::hasInstance() { return holder() != nullptr; }

void AuthController::resetForTesting() {
    // The old controller moves to retired() instead of being destroyed, leaving holder null for
    // the next instance().
    if (holder()) retired().push_back(std::move(holder()));
}

AuthController::AuthController(Settings settings)
    : settings_(std::move(settings)),
      stream_(std::make_unique<SessionStream>()),
      storage_(settings_.storage ? settings_.storage : std::make_shared<KeychainSecureStore>()) {
    // Only an absent key is written, so a stored false is kept.
    if (!PreferenceUtils::getBoolOrNull(kSalvarSessao)) PreferenceUtils::setBool(kSalvarSessao, true);
}

AuthController::~AuthController() = default;

QDateTime AuthController::now() const {
    return settings_.now ? settings_.now() : QDateTime::currentDateTime();
}

void AuthController::emitState(bool signedIn) { stream_->add(signedIn); }

QString AuthController::protocol() {
    return PreferenceUtils::getBool(QStringLiteral("usessl")) ? QStringLiteral("https")
                                                              : QStringLiteral("http");
}

QString AuthController::url() {
    return WebService::serviceUrl(QStringLiteral("/api/v2"), QString()).toString(QUrl::FullyEncoded);
}

HeaderList AuthController::bearerHeaders() const {
    // Without a token the request carries only the content type and no Authorization header.
    HeaderList h{{QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    if (token_) h.append({QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token_});
    return h;
}

QCoro::Task<HttpReply> AuthController::sendSession(QByteArray method, QString path, HeaderList headers,
                                                   std::optional<QByteArray> body,
                                                   std::chrono::milliseconds timeout,
                                                   std::optional<QString> substituteOnTimeout) {
    HttpRequest request{std::move(method), WebService::serviceUrl(QStringLiteral("/api/v2"), path),
                        std::move(headers), std::move(body), timeout};
    try {
        // Only a time-out with a substitute text becomes a reply; other exceptions, and time-outs
        // without one, propagate.
        co_return co_await HttpClient::send(std::move(request));
    } catch (const TimeoutException&) {
        if (!substituteOnTimeout) throw;
    }
    // The substitute is a 400 whose body is the given text, so parseResponse treats it as a
    // refusal and logs that text.
    HttpReply substitute;
    substitute.statusCode = 400;
    substitute.rawBody = substituteOnTimeout->toLatin1();
    substitute.body = QString::fromLatin1(substitute.rawBody);
    co_return substitute;
}

// --- stored session ----------------------------------------------------------

QCoro::Task<void> AuthController::setToken(std::optional<QString> token, std::optional<QString> expire) {
    // clearStore swallows store errors, so this branch does not throw.
    if (!PreferenceUtils::getBool(kSalvarSessao)) {
        // The session lives in memory only; nothing of it outlives the run.
        co_await clearStore();
        co_return;
    }
    // Token is written before expire; if the first write throws, the stored expire is left as it
    // was.
    co_await storage_->write(kToken, std::move(token));
    co_await storage_->write(kExpire, std::move(expire));
}

QCoro::Task<void> AuthController::clearStore() {
    // Failures are logged, not thrown; if removing "token" fails, "expire" is not attempted.
    try {
        co_await storage_->remove(kToken);
        co_await storage_->remove(kExpire);
    } catch (const Exception& e) {
        qCDebug(lcSession) << "stored session not removed:" << e.what();
    }
}

QCoro::Task<std::optional<QString>> AuthController::getToken() {
    std::optional<QString> token = co_await storage_->read(kToken);
    co_return token;
}

QCoro::Task<std::optional<QDateTime>> AuthController::getExpire() {
    const std::optional<QString> stored = co_await storage_->read(kExpire);
    // A missing value is handed to tryParse as empty text; anything unparsable or out of range
    // yields nullopt.
    const auto parsed = DateTime::tryParse(stored.value_or(QString()).toStdString());
    if (!parsed) co_return std::nullopt;
    co_return toLocal(*parsed);
}

QCoro::Task<void> AuthController::restoreSession() {
    try {
        if (PreferenceUtils::getBool(kSalvarSessao)) {
            token_ = co_await getToken();
            expire_ = co_await getExpire();
        } else {
            token_.reset();
            expire_.reset();
            co_await clearStore();
        }
    } catch (const Exception& e) {
        qCDebug(lcSession) << "stored session unreadable:" << e.what();
        token_.reset();
        expire_.reset();
    }
    const Check c = co_await check();
    // A failed renewal has already signed out (its own event, or logOut's).
    if (!c.renewalFailed) emitState(c.known);
}

// --- token check ---------------------------------------------------------------

QCoro::Task<bool> AuthController::validateToken() {
    const Check c = co_await check();
    co_return c.known;
}

QCoro::Task<AuthController::Check> AuthController::check() {
    Check c;
    try {
        const std::optional<QDateTime> expiry =
            PreferenceUtils::getBool(kSalvarSessao) ? co_await getExpire() : expire_;
        // Known means an expiry exists, even a past one. Example: expiry 10:00 and now 10:05 start
        // a renewal; Refused keeps known true with renewalFailed set, and NotSent makes known
        // false.
        c.known = expiry.has_value();
        if (expiry && now() > *expiry) {
            const Renewal r = co_await renewOnce();
            c.renewalFailed = r != Renewal::Succeeded;
            if (r == Renewal::NotSent) c.known = false;
        }
    } catch (const Exception& e) {
        qCDebug(lcSession) << "token check failed:" << e.what();
        detach(logOut(), "logout");
        c.known = false;
        c.renewalFailed = true;
    }
    co_return c;
}

QCoro::Task<AuthController::Renewal> AuthController::renewOnce() {
    // A caller arriving during a renewal waits for renewalFinished and shares its outcome instead
    // of sending another refresh.
    if (renewing_) {
        co_await qCoro(this, &AuthController::renewalFinished);
        co_return lastRenewal_;
    }
    renewing_ = true;
    // Stays NotSent only when refresh throws an Exception, that is, when the request cannot be
    // sent.
    Renewal outcome = Renewal::NotSent;
    try {
        const bool ok = co_await refresh();
        outcome = ok ? Renewal::Succeeded : Renewal::Refused;
    } catch (const Exception& e) {
        qCDebug(lcSession) << "renewal not sent:" << e.what();
        detach(logOut(), "logout");
    }
    // renewing_ and lastRenewal_ are set before the signal, so waiters resuming on it read this
    // outcome.
    renewing_ = false;
    lastRenewal_ = outcome;
    emit renewalFinished();
    co_return outcome;
}

QCoro::Task<bool> AuthController::refresh() {
    // A time-out becomes a 400 reply carrying the given text, so it counts as Refused rather than
    // NotSent.
    HttpReply reply = co_await sendSession("POST", QStringLiteral("/auth/refresh"), bearerHeaders(),
                                           std::nullopt, settings_.sessionTimeout,
                                           QStringLiteral("Servidor não encontrado"));
    co_return co_await parseResponse(std::move(reply));
}

// --- login, reply, profile -------------------------------------------------------

QCoro::Task<void> AuthController::logIn(QString matr, QString senha, QString empresa) {
    // Set before the request, so obterAcesso uses it, and it stays set even if sign-in fails.
    matr_ = matr;
    PreferenceUtils::setString(QStringLiteral("empresa"), empresa);
    QByteArray body = QByteArray::fromStdString(
        Json{{"matr", matr.toStdString()}, {"senha", senha.toStdString()}}.dump());
    // The password text is overwritten with zeros and emptied once it is in the body.
    senha.fill(QChar(0));
    senha.clear();
    co_await auth(std::move(body));
}

QCoro::Task<void> AuthController::auth(QByteArray body) {
    // The company header reads the preference logIn has just written.
    HeaderList headers{{QStringLiteral("Content-Type"), QStringLiteral("application/json")},
                       {QStringLiteral("Kivra-BD"), PreferenceUtils::getString(QStringLiteral("empresa"))}};
    auto sending = sendSession("POST", QStringLiteral("/auth"), std::move(headers), std::move(body),
                               settings_.sessionTimeout, QStringLiteral("Servidor não encontrado"));
    HttpReply reply = co_await std::move(sending);
    // parseResponse reports through the stream; its boolean is not used here.
    co_await parseResponse(std::move(reply));
}

QCoro::Task<bool> AuthController::parseResponse(HttpReply reply) {
    try {
        // On a time-out substitute the message is that substitute text.
        if (reply.statusCode != 200) throw Exception(reply.body.toStdString());
        const QByteArray utf8 = reply.body.toUtf8();
        // The last argument turns off parser exceptions, so a bad body yields a discarded value,
        // checked next.
        const Json j = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
        // The parser's message would quote the body, token included.
        if (j.is_discarded()) throw FormatException("the reply is not JSON");
        if (!j.is_object()) throw TypeError("the reply is not a JSON object");
        const auto t = j.find("token");
        if (t != j.end() && !t->is_null() && !t->is_string())
            throw TypeError("the reply's token is not a text");
        // A missing or null token is accepted and stored as absent, while expire is required.
        token_ = (t == j.end() || t->is_null()) ? std::nullopt
                                                 : std::optional(QString::fromStdString(t->get<std::string>()));
        const auto e = j.find("expire");
        if (e == j.end() || !e->is_string()) throw TypeError("the reply's expire is missing or not a text");
        const std::string expireText = e->get<std::string>();
        const auto parsed = DateTime::tryParse(expireText);
        if (!parsed) throw FormatException("the reply's expire is not a date-time");
        expire_ = toLocal(*parsed);
        if (!expire_) throw FormatException("the reply's expire is out of range");
        // The store keeps the server's own expiry text, not the local time derived from it.
        co_await setToken(token_, QString::fromStdString(expireText));
        // A failure from here on leaves token_ and expire_ as set above while the stream gets
        // false.
        co_await obterAcesso();
    } catch (const Exception& e) {
        qCDebug(lcSession) << "session reply failed:" << e.what();
        emitState(false);
        co_return false;
    } catch (const TypeError& e) {
        qCDebug(lcSession) << "session reply of the wrong form:" << e.what();
        emitState(false);
        co_return false;
    }
    emitState(true);
    co_return true;
}

QCoro::Task<void> AuthController::obterAcesso() {
    // A run that has not signed in falls back to the stored number.
    std::optional<QString> matr = matr_;
    if (!matr) {
        // A session restored at start-up: the operator's number from the
        // last sign-in, if one was stored.
        if (const auto stored = PreferenceUtils::getIntOrNull(QStringLiteral("matr")))
            matr = QString::number(*stored);
    }
    // With no number there is no profile fetch, and that is not an error.
    if (!matr) co_return;
    try {
        const QString path = QStringLiteral("/senhas/") + WebService::pathPart(*matr);
        HttpReply reply = co_await sendSession("GET", path, bearerHeaders(), std::nullopt,
                                               settings_.sessionTimeout, std::nullopt);
        if (reply.statusCode != 200) {
            const QString url = WebService::serviceUrl(QStringLiteral("/api/v2"), path).toString();
            // The message carries the URL and reason phrase, not the body.
            throw Exception(("GET " + url + " " + QString::fromLatin1(reply.reasonPhrase) + " ").toStdString());
        }
        const QByteArray utf8 = reply.body.toUtf8();
        const Json j = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
        if (j.is_discarded()) throw FormatException("the profile is not JSON");
        // The profile is the first element of a JSON array and must be an object.
        if (!j.is_array() || j.empty() || !j[0].is_object()) throw TypeError("no profile in the reply");
        const Json& p = j[0];
        // Both helpers throw a TypeError naming the key that is missing or of the wrong type.
        auto text = [&](const char* key) {
            const auto it = p.find(key);
            if (it == p.end() || !it->is_string()) throw TypeError(std::string("profile ") + key + " is not a text");
            return QString::fromStdString(it->get<std::string>());
        };
        auto integer = [&](const char* key) {
            const auto it = p.find(key);
            if (it == p.end() || !it->is_number_integer())
                throw TypeError(std::string("profile ") + key + " is not an integer");
            return it->get<int64_t>();
        };
        // Keys are written one by one: if "menus" is missing, "acesso" is already stored when the
        // throw comes.
        co_await PreferenceUtils::setString(QStringLiteral("acesso"), text("acesso"));
        co_await PreferenceUtils::setString(QStringLiteral("menus"), text("menus"));
        co_await PreferenceUtils::setInt(QStringLiteral("nivel"), integer("nivel"));
        bool ok = false;
        // The number must be a decimal integer, and it is checked only after the first three
        // writes.
        const qlonglong number = matr->toLongLong(&ok, 10);
        if (!ok) throw FormatException("the registration number is not an integer");
        co_await PreferenceUtils::setInt(QStringLiteral("matr"), number);
        co_await PreferenceUtils::setInt(QStringLiteral("lojafunc"), integer("loja"));
        co_await PreferenceUtils::setInt(QStringLiteral("diasconsulta"), integer("diasconsulta"));
    } catch (const std::exception& e) {
        // Any std::exception is rewrapped as Exception, which parseResponse catches.
        throw Exception(std::string("access profile: ") + e.what());
    }
}

// --- logout, revoke, status --------------------------------------------------------

void AuthController::revoke() {
    if (!token_) return;  // nothing to revoke
    // The headers are built now, before logOut resets token_, and the request is not awaited.
    detach(
        [](AuthController* self, HeaderList headers) -> QCoro::Task<void> {
            co_await self->sendSession("POST", QStringLiteral("/auth/revoke"), std::move(headers),
                                       std::nullopt, self->settings_.sessionTimeout, std::nullopt);
        }(this, bearerHeaders()),
        "revoke");
}

QCoro::Task<void> AuthController::logOut() {
    // Must come before token_.reset: revoke reads the token for its header and returns early
    // without one.
    revoke();
    token_.reset();
    expire_.reset();
    co_await clearStore();
    // Emitted even when clearing the store failed, since clearStore only logs.
    emitState(false);
}

QCoro::Task<QString> AuthController::status() {
    try {
        const HttpReply reply = co_await sendSession("POST", QStringLiteral("/status"), {}, std::nullopt,
                                                     settings_.statusTimeout,
                                                     QStringLiteral("Falha de conexão 3"));
        if (reply.statusCode == 200) {
            const QByteArray utf8 = reply.body.toUtf8();
            const Json j = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
            if (!j.is_discarded() && j.is_object()) {
                const auto w = j.find("webservice");
                if (w != j.end() && w->is_string()) co_return QString::fromStdString(w->get<std::string>());
            }
            // A 200 without a "webservice" text counts as a failure.
            co_return QStringLiteral("Falha de conexão 4");
        }
        if (!reply.body.isEmpty()) co_return reply.body;
        co_return QStringLiteral("Falha de conexão 2");
    } catch (...) {
        co_return QStringLiteral("Falha de conexão 4");
    }
}

}  // namespace morvane
