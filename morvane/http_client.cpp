#include "morvane/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

#include <qcoro/qcoronetworkreply.h>

namespace morvane {

namespace {

QList<QSslCertificate>& extraCas() {
    static QList<QSslCertificate> cas;
    return cas;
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

void HttpClient::setExtraCaCertificatesForTesting(const QList<QSslCertificate>& certificates) {
    extraCas() = certificates;
}

QCoro::Task<HttpReply> HttpClient::send(HttpRequest request) {
    if (!request.url.isValid() || request.url.host().isEmpty())
        throw InvalidAddressException("invalid URL");

    QNetworkRequest req(request.url);
    for (const auto& [name, value] : request.headers) {
        if (hasControlCharacter(name) || hasControlCharacter(value))
            throw InvalidHeaderException("header " + name.toStdString() +
                                         " holds a control character");
        QByteArray v = value.toUtf8();
        if (request.body && name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0 &&
            charsetOf(v).isEmpty())
            v += "; charset=utf-8";
        req.setRawHeader(name.toUtf8(), v);
    }
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::UserVerifiedRedirectPolicy);
    // A new connection per request, closed once the reply is read.
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setRawHeader("Connection", "close");
    if (!extraCas().isEmpty() && request.url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        auto cas = ssl.caCertificates();
        cas.append(extraCas());
        ssl.setCaCertificates(cas);
        req.setSslConfiguration(ssl);
    }

    // One manager per request: no connection (nor a failed TLS session) is
    // shared between requests.
    // Deleted later: the coroutine may resume inside the reply's own
    // finished signal.
    auto later = [](QObject* o) { o->deleteLater(); };
    std::unique_ptr<QNetworkAccessManager, decltype(later)> manager(new QNetworkAccessManager, later);
    QNetworkReply* raw = nullptr;
    if (request.body)
        raw = manager->sendCustomRequest(req, request.method, *request.body);
    else
        raw = manager->sendCustomRequest(req, request.method);
    std::unique_ptr<QNetworkReply, decltype(later)> reply(raw, later);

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

    if (!raw->isFinished()) co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
    timer.stop();

    if (timedOut) throw TimeoutException("no reply in time");
    if (redirectRefused) throw TransportException("redirect to another origin refused");
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw TransportException(raw->errorString().toStdString());

    HttpReply out;
    out.statusCode = status.toInt();
    out.reasonPhrase = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& pair : raw->rawHeaderPairs()) out.headers.append({pair.first, pair.second});
    out.rawBody = raw->readAll();
    out.body = decodeBody(out.rawBody, raw->rawHeader("Content-Type"));
    co_return out;
}

}  // namespace morvane
