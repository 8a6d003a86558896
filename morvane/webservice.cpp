/*
 * Builds data-service URLs and request headers from stored preferences and sends GET and POST
 * requests through HttpClient. serviceUrl reloads ConnectionData from the preferences on every
 * call, validates host and port, then sets scheme, host, port and path; getUrl and getUri add the
 * /api/v1/ root. get and post first run the session's token check, then build the headers and send
 * with the shared time-out kept in a function-local static.
 */
#include "morvane/webservice.h"

#include <QHostAddress>
#include <QRegularExpression>

#include "morvane/auth/auth_controller.h"
#include "morvane/sharedpreferences_utils.h"

namespace morvane {

std::map<QString, QString> ConnectionData::data{{QStringLiteral("ip"), QString()},
                                                {QStringLiteral("port"), QString()}};
std::map<QString, QString> WebService::customHeaders;

namespace {

// Shared by every request: 15 s until setRequestTimeout changes it.
std::chrono::milliseconds& timeoutSetting() {
    static std::chrono::milliseconds t{15000};
    return t;
}

bool isIpv4(const QString& s) {
    QHostAddress a;
    return s.count(QLatin1Char('.')) == 3 && a.setAddress(s) &&
           a.protocol() == QAbstractSocket::IPv4Protocol;
}

// A host name, an IPv4 address or a bracketed IPv6 address; gives the host
// as QUrl wants it (no brackets), or absent.
std::optional<QString> checkedHost(const QString& ip) {
    // Bracketed form: "[::1]" gives "::1", and an IPv4 address inside brackets is refused. "[]" is
    // too short for this branch and fails the label pattern below.
    if (ip.size() > 2 && ip.startsWith(QLatin1Char('[')) && ip.endsWith(QLatin1Char(']'))) {
        const QString inner = ip.mid(1, ip.size() - 2);
        QHostAddress a;
        if (a.setAddress(inner) && a.protocol() == QAbstractSocket::IPv6Protocol) return inner;
        return std::nullopt;
    }
    // Each dot-separated label must be 1 to 63 letters, digits or hyphens, neither starting nor
    // ending with a hyphen, so an empty label from "a..b" or a trailing dot fails.
    if (ip.isEmpty() || ip.size() > 253) return std::nullopt;
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    if (numeric.match(ip).hasMatch()) return isIpv4(ip) ? std::optional(ip) : std::nullopt;
    for (const QString& part : ip.split(QLatin1Char('.')))
        if (!label.match(part).hasMatch()) return std::nullopt;
    return ip;
}

std::optional<int> checkedPort(const QString& port) {
    // -1 means no port: serviceUrl then leaves the port unset and the scheme's default applies.
    if (port.isEmpty()) return -1;
    if (port.size() > 5) return std::nullopt;
    for (QChar c : port)
        if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
    // At most five ASCII digits, so toInt cannot overflow; "00080" gives 80, while "0" and "70000"
    // fail the range.
    const int n = port.toInt();
    if (n < 1 || n > 65535) return std::nullopt;
    return n;
}

}  // namespace

void ConnectionData::load() {
    for (auto& [key, value] : data) value = PreferenceUtils::getString(key);
}

QUrl WebService::serviceUrl(const QString& apiRoot, const QString& path) {
    ConnectionData::load();
    const QString ip = ConnectionData::data[QStringLiteral("ip")];
    const QString portText = ConnectionData::data[QStringLiteral("port")];
    const auto host = checkedHost(ip);
    // These texts reach the login screen.
    if (!host) throw InvalidAddressException("Endereço do servidor inválido");
    const auto port = checkedPort(portText);
    if (!port) throw InvalidAddressException("Porta do servidor inválida");
    QUrl url;
    // http when the "usessl" preference is absent or not a boolean.
    url.setScheme(PreferenceUtils::getBool(QStringLiteral("usessl")) ? QStringLiteral("https")
                                                                      : QStringLiteral("http"));
    url.setHost(*host);
    if (*port > 0) url.setPort(*port);
    // "?" and "#" in the path stay in the path; %XX from pathPart stays as is.
    QString p = apiRoot + path;
    // "a?b" goes out as /api/v1/a%3Fb instead of starting a query.
    p.replace(QLatin1Char('?'), QLatin1String("%3F")).replace(QLatin1Char('#'), QLatin1String("%23"));
    url.setPath(p, QUrl::TolerantMode);
    if (!url.isValid()) throw InvalidAddressException("URL inválida");
    return url;
}

QString WebService::getUrl(const QString& path) {
    return serviceUrl(QStringLiteral("/api/v1/"), path).toString(QUrl::FullyEncoded);
}

QUrl WebService::getUri(const QString& path) {
    QUrl url(getUrl(path), QUrl::StrictMode);
    if (!url.isValid()) throw InvalidAddressException("URL inválida");
    return url;
}

QString WebService::pathPart(const QString& segment) {
    // Encoded or not, Qt sends a dot segment as what it means ("produtos/.."
    // went out as /api/v1) and so would many servers read it.
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        throw InvalidPathException("Valor inválido no caminho: \"" + segment.toStdString() + "\"");
    // Encodes everything but letters, digits and "-_~", "." included: "a/b" becomes "a%2Fb" and
    // "a.b" becomes "a%2Eb".
    return QString::fromLatin1(QUrl::toPercentEncoding(segment, "-_~", "."));
}

HeaderList WebService::getHeaders() {
    HeaderList headers{{QStringLiteral("Content-Type"), QStringLiteral("application/json")},
                       {QStringLiteral("Kivra-BD"), PreferenceUtils::getString(QStringLiteral("empresa"))}};
    if (AuthController::hasInstance()) {
        if (const auto& token = AuthController::instance().token())
            headers.append({QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token});
    }
    for (const auto& [name, value] : customHeaders) {
        // Matched without regard to letter case, so "content-type" replaces the value while the
        // standard spelling of the name is kept.
        auto it = std::find_if(headers.begin(), headers.end(), [&](const auto& h) {
            return h.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != headers.end())
            it->second = value;
        else
            headers.append({name, value});
    }
    // Checked after merging, so custom headers and the session token are refused alike when they
    // hold a control character.
    for (const auto& [name, value] : headers)
        if (HttpClient::hasControlCharacter(name) || HttpClient::hasControlCharacter(value))
            throw InvalidHeaderException("O cabeçalho " + name.toStdString() +
                                         " contém um caractere de controle");
    return headers;
}

QCoro::Task<bool> WebService::validateToken() {
    if (!AuthController::hasInstance()) co_return false;
    co_return co_await AuthController::instance().validateToken();
}

namespace {

// The token check before a data request. A check whose renewal the server
// refused has signed the session out: the old token would only be refused
// again, so the request is not sent.
QCoro::Task<void> checkTokenBeforeRequest() {
    // Signed in only when a controller exists and its stream's latest value is true.
    const auto signedIn = [] {
        return AuthController::hasInstance() && AuthController::instance().stream().last() == true;
    };
    const bool before = signedIn();
    co_await WebService::validateToken();
    // Only a change from signed in to signed out stops the request; a request started while
    // already signed out is still sent.
    if (before && !signedIn())
        throw TransportException("sessão encerrada: a renovação do token foi recusada");
}

}  // namespace

QCoro::Task<HttpReply> WebService::get(QUrl uri) {
    co_await checkTokenBeforeRequest();
    // Built apart: g++ 12 destroys a braced temporary argument twice inside
    // co_await.
    HttpRequest request{"GET", uri, getHeaders(), std::nullopt, requestTimeout()};
    co_return co_await HttpClient::send(std::move(request));
}

QCoro::Task<HttpReply> WebService::post(QUrl uri, QString body) {
    co_await checkTokenBeforeRequest();
    HttpRequest request{"POST", uri, getHeaders(), body.toUtf8(), requestTimeout()};
    co_return co_await HttpClient::send(std::move(request));
}

// Read when each request is built, so it changes only requests made after the call.
void WebService::setRequestTimeout(std::chrono::milliseconds timeout) { timeoutSetting() = timeout; }
std::chrono::milliseconds WebService::requestTimeout() { return timeoutSetting(); }

}  // namespace morvane
