#include "morvane/http_client.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <coroutine>
#include <utility>


namespace morvane {

namespace {

QList<QSslCertificate>& extraCas() {
    static QList<QSslCertificate> cas;
    return cas;
}

// Not a QObject itself: nothing of the manager outlives the application.
QPointer<QNetworkAccessManager>& sharedManager() {
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// Ends the manager at the start of the application object's destruction,
// while the application still exists.
void endSharedManager() { delete sharedManager().data(); }

int& inFlight() {
    static int n = 0;
    return n;
}

// Resumes once the reply has finished, or has been destroyed because its
// manager ended with the application; QCoro's wait only sees the first, and
// a request cut off that way would never end.
class ReplyEnd {
public:
    explicit ReplyEnd(QNetworkReply* reply) : reply_(reply) {}
    bool await_ready() const { return reply_->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        auto once = std::make_shared<std::coroutine_handle<>>(waiting);
        auto resume = [once] {
            if (auto h = std::exchange(*once, {})) h.resume();
        };
        QObject::connect(reply_, &QNetworkReply::finished, reply_, resume);
        QObject::connect(reply_, &QObject::destroyed, resume);
    }
    void await_resume() const {}

private:
    QNetworkReply* reply_;
};

bool declaresBody(const QByteArray& method) {
    return method == "POST" || method == "PUT" || method == "PATCH";
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const int defA = a.scheme() == QLatin1String("https") ? 443 : 80;
    const int defB = b.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defA) == b.port(defB);
}

QByteArray charsetOf(const QByteArray& contentType) {
    const auto params = contentType.split(';');
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray p = params[i].trimmed();
        const auto eq = p.indexOf('=');
        if (eq < 0) continue;
        if (p.left(eq).trimmed().toLower() != "charset") continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

}  // namespace

bool HttpClient::hasControlCharacter(const QString& value) {
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

QString HttpClient::decodeBody(const QByteArray& body, const QByteArray& contentType) {
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

QNetworkAccessManager* HttpClient::networkManager() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) throw StateError("HTTP requests need an application object");
    if (QThread::currentThread() != app->thread())
        throw StateError("HTTP requests are made on the application's thread only");
    auto& manager = sharedManager();
    if (!manager) {
        // One for the whole run: a manager per request (each with a network
        // thread of its own) grew the heap over months of scans.
        manager = new QNetworkAccessManager(app);
        qAddPostRoutine(endSharedManager);
    }
    return manager;
}

int HttpClient::requestsInFlight() { return inFlight(); }

void HttpClient::setExtraCaCertificatesForTesting(const QList<QSslCertificate>& certificates) {
    extraCas() = certificates;
    if (auto* manager = sharedManager().data()) manager->clearConnectionCache();
}

QCoro::Task<HttpReply> HttpClient::send(HttpRequest request) {
    if (!request.url.isValid() || request.url.host().isEmpty())
        throw InvalidAddressException("URL inválida");

    QNetworkRequest req(request.url);
    for (const auto& [name, value] : request.headers) {
        if (hasControlCharacter(name) || hasControlCharacter(value))
            throw InvalidHeaderException("O cabeçalho " + name.toStdString() +
                                         " contém um caractere de controle");
        QByteArray v = value.toUtf8();
        // Qt drops a header whose value is null; an empty one still goes out.
        if (v.isNull()) v = QByteArray("");
        if (request.body && name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0 &&
            charsetOf(v).isEmpty())
            v += "; charset=utf-8";
        req.setRawHeader(name.toUtf8(), v);
    }
    // Some servers answer 411 to a POST without a length.
    if (!request.body && declaresBody(request.method)) req.setRawHeader("Content-Length", "0");
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::UserVerifiedRedirectPolicy);
    // A new connection per request, closed once the reply is read: the
    // server closes it on "Connection: close"; one that a server leaves open
    // is dropped as soon as it is idle rather than kept for the next request.
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setRawHeader("Connection", "close");
    req.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
    // The shared manager must not carry state from one request to the next.
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!extraCas().isEmpty() && request.url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        auto cas = ssl.caCertificates();
        cas.append(extraCas());
        ssl.setCaCertificates(cas);
        req.setSslConfiguration(ssl);
    }

    QNetworkAccessManager* manager = networkManager();
    QNetworkReply* raw = nullptr;
    if (request.body)
        raw = manager->sendCustomRequest(req, request.method, *request.body);
    else
        raw = manager->sendCustomRequest(req, request.method);
    // Deleted later, not at once: the coroutine may resume inside the reply's
    // own finished signal. The manager takes its replies with it when the
    // application ends, so the reply is held weakly.
    struct DeleteLater {
        QPointer<QNetworkReply> reply;
        ~DeleteLater() {
            if (reply) reply->deleteLater();
        }
    } const held{raw};
    struct Counted {
        Counted() { ++inFlight(); }
        ~Counted() { --inFlight(); }
    } const counted;

    bool redirectRefused = false;
    const QUrl origin = request.url;
    QObject::connect(raw, &QNetworkReply::redirected, raw, [&redirectRefused, origin, raw](const QUrl& to) {
        if (sameOrigin(origin, origin.resolved(to))) {
            emit raw->redirectAllowed();
        } else {
            redirectRefused = true;
            raw->abort();
        }
    });

    bool timedOut = false;
    QTimer timer;
    if (request.timeout.count() > 0) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, raw, [&timedOut, raw] {
            timedOut = true;
            raw->abort();
        });
        timer.start(request.timeout);
    }

    co_await ReplyEnd(raw);
    timer.stop();
    if (!held.reply) throw TransportException("Requisição interrompida");

    if (timedOut) throw TimeoutException("O servidor não respondeu a tempo");
    if (redirectRefused) throw TransportException("Redirecionamento para outro servidor recusado");
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt's text, in the language of the translator the application installed.
    if (!status.isValid()) throw TransportException(raw->errorString().toStdString());

    HttpReply out;
    out.statusCode = status.toInt();
    out.reasonPhrase = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& pair : raw->rawHeaderPairs()) out.headers.append({pair.first, pair.second});
    out.rawBody = raw->readAll();
    out.body = decodeBody(out.rawBody, raw->rawHeader("Content-Type"));
    co_return out;
}

}  // namespace morvane
