#include "tests/support/fake_backoffice.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <list>
#include <stdexcept>

#include "morvane/sharedpreferences_utils.h"

namespace lumivo::testing {

using morvane::Json;

// Takes every request through handleRequest rather than through routes, and keeps the responders
// of replies not yet written in held_ so their connections stay open.
class FakeServerImpl : public QAbstractHttpServer {
public:
    explicit FakeServerImpl(FakeBackoffice* owner) : owner_(owner) {}

    ~FakeServerImpl() override {
        // Close held connections before their responders go.
        for (auto& h : held_)
            if (h.socket) h.socket->abort();
        held_.clear();
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        RecordedRequest r;
        r.method = methodName(request.method());
        r.path = request.url().path();
        // rawPath keeps percent-escapes as sent, while path is decoded; overrides and routes match
        // on the decoded path.
        r.rawPath = request.url().path(QUrl::FullyEncoded).toUtf8();
        r.query = request.url().query();
        for (const auto& h : request.headers()) r.headers.append({h.first, h.second});
        r.body = request.body();
        // A socket object lives as long as its connection; a new one is a new
        // connection even where the allocator reuses the address.
        QVariant serial = socket->property("lumivoConnection");
        // The first request on a socket tags it with the next serial, so requests that record the
        // same connection number came over one connection.
        if (!serial.isValid()) {
            serial = ++owner_->connectionSerial_;
            socket->setProperty("lumivoConnection", serial);
        }
        r.connection = serial.toInt();
        // Recorded and signalled before the reply is built, so a listener sees the request even
        // when its reply hangs or is delayed.
        owner_->requests_.append(r);
        emit owner_->requestReceived(r);

        FakeResponse response = owner_->answer(r);
        // As an HTTP/1.1 server must: a request that asks for it gets its
        // connection closed after the reply.
        const bool close = r.header("Connection").value_or(QByteArray()).toLower().contains("close");
        // Shared so that held_ and a delayed reply's timer can both keep it alive.
        auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
        QPointer<QTcpSocket> guard(socket);
        // A hanging reply is never written; the connection stays open until the client drops it or
        // the server is destroyed.
        if (response.hang) {
            held_.push_back({socket, responder});
            return true;
        }
        if (response.delay.count() > 0) {
            held_.push_back({socket, responder});
            // The timer is tied to this server, so it does not fire once the server is gone; the
            // guard skips writing if the socket closed meanwhile, and the entry is removed either
            // way.
            QTimer::singleShot(response.delay, this, [this, guard, responder, response, close] {
                if (guard && guard->state() == QAbstractSocket::ConnectedState)
                    write(*responder, response, close ? guard.data() : nullptr);
                held_.remove_if([&](const Held& h) { return h.responder == responder; });
            });
            return true;
        }
        write(*responder, response, close ? socket : nullptr);
        return true;
    }

    // handleRequest claims every request, so nothing is left for this handler.
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    struct Held {
        QPointer<QTcpSocket> socket;
        std::shared_ptr<QHttpServerResponder> responder;
    };

    // Other methods are recorded as OTHER and get the 404 answer unless an override names OTHER.
    static QByteArray methodName(QHttpServerRequest::Method m) {
        switch (m) {
            case QHttpServerRequest::Method::Get: return "GET";
            case QHttpServerRequest::Method::Put: return "PUT";
            case QHttpServerRequest::Method::Delete: return "DELETE";
            case QHttpServerRequest::Method::Post: return "POST";
            case QHttpServerRequest::Method::Head: return "HEAD";
            case QHttpServerRequest::Method::Options: return "OPTIONS";
            case QHttpServerRequest::Method::Patch: return "PATCH";
            default: return "OTHER";
        }
    }

    // Closes `closing` once the reply has gone out (when it is given).
    static void write(QHttpServerResponder& responder, const FakeResponse& response,
                      QTcpSocket* closing) {
        responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
        if (!response.contentType.isEmpty()) responder.writeHeader("Content-Type", response.contentType);
        for (const auto& [name, value] : response.headers) responder.writeHeader(name, value);
        // Content-Length is always sent, 0 for an empty body, so the client can tell where the
        // reply ends on a kept-alive connection.
        responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
        if (closing) responder.writeHeader("Connection", "close");
        responder.writeBody(response.body);
        // disconnectFromHost lets the written reply go out before the connection closes.
        if (closing) closing->disconnectFromHost();
    }

    FakeBackoffice* owner_;
    std::list<Held> held_;
};

// Matches names case-insensitively and returns the first match, or nullopt when the header is
// absent.
std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

FakeBackoffice::FakeBackoffice(quint16 port, QObject* parent)
    : QObject(parent), impl_(std::make_unique<FakeServerImpl>(this)) {
    listen(port);
}

FakeBackoffice::FakeBackoffice(const QSslCertificate& cert, const QSslKey& key, quint16 port,
                               QObject* parent)
    : QObject(parent), impl_(std::make_unique<FakeServerImpl>(this)) {
    impl_->sslSetup(cert, key);
    listen(port);
}

void FakeBackoffice::listen(quint16 port) {
    // listen returns the bound port or 0 on failure; with port 0 the system picks a free port,
    // which port() then reports.
    if (impl_->listen(QHostAddress::LocalHost, port) == 0)
        throw std::runtime_error("fake back-office: cannot listen on 127.0.0.1");
    // accepted_ counts TCP connections, which can be fewer than the requests when a connection is
    // reused.
    for (QTcpServer* s : impl_->servers())
        connect(s, &QTcpServer::newConnection, this, [this] { ++accepted_; });
}

FakeBackoffice::~FakeBackoffice() = default;

quint16 FakeBackoffice::port() const {
    const auto ports = impl_->serverPorts();
    return ports.isEmpty() ? 0 : ports.first();
}

QString FakeBackoffice::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void FakeBackoffice::usePreferences(bool ssl) const {
    using morvane::PreferenceUtils;
    PreferenceUtils::setString(QStringLiteral("ip"), host());
    PreferenceUtils::setString(QStringLiteral("port"), QString::number(port()));
    PreferenceUtils::setBool(QStringLiteral("usessl"), ssl);
}

void FakeBackoffice::addUser(const QString& matr, const QString& senha, Json profile) {
    // A null profile becomes a default with access at nivel 1 in loja 1; adding an existing matr
    // replaces its password and profile.
    if (profile.is_null())
        profile = Json{{"acesso", "S"}, {"menus", "lumivo"}, {"nivel", 1}, {"loja", 1}, {"diasconsulta", 30}};
    users_[matr] = {senha, std::move(profile)};
}

void FakeBackoffice::setTokenLifetime(std::chrono::seconds lifetime) { lifetime_ = lifetime; }
QString FakeBackoffice::lastToken() const { return lastToken_; }
bool FakeBackoffice::isTokenValid(const QString& token) const {
    auto it = tokens_.find(token);
    // Expired tokens stay in the map, so one is invalid here yet still accepted by the refresh
    // route; a token is still valid at its exact expiry instant.
    return it != tokens_.end() && it->second >= QDateTime::currentDateTime();
}
// Plants a token that never went through login, valid for the current lifetime from now.
void FakeBackoffice::addValidToken(const QString& token) {
    tokens_[token] = QDateTime::currentDateTime().addSecs(lifetime_.count());
}
void FakeBackoffice::setServiceVersion(const QString& version) { version_ = version; }
void FakeBackoffice::setRequireToken(bool require) { requireToken_ = require; }

void FakeBackoffice::setProduct(const QString& code, Json product) { products_[code] = std::move(product); }
void FakeBackoffice::setLumivos(const QString& code, int loja, Json rows) {
    // Keyed "code/loja", the same key answer builds from a path such as
    // /api/v1/produtos/103/1/lumivos.
    lumivos_[code + QLatin1Char('/') + QString::number(loja)] = std::move(rows);
}
void FakeBackoffice::setLoja(int loja, Json record) { lojas_[loja] = std::move(record); }
void FakeBackoffice::setTabela(int codigo, Json record) { tabelas_[codigo] = std::move(record); }
void FakeBackoffice::setPhoto(const QString& code, QByteArray png, QByteArray contentType) {
    photos_[code] = {std::move(png), std::move(contentType)};
}
void FakeBackoffice::setLogo(QByteArray png) { logo_ = std::move(png); }
void FakeBackoffice::setLogoCentral(QByteArray png) { logoCentral_ = std::move(png); }

void FakeBackoffice::override(const QByteArray& method, const QString& path, FakeResponse response) {
    override(method, path, [response](const RecordedRequest&) { return response; });
}
void FakeBackoffice::override(const QByteArray& method, const QString& path,
                              std::function<FakeResponse(const RecordedRequest&)> handler) {
    // Keyed like answer's lookup, e.g. "GET /api/v1/lojas/1"; the query is not part of the key,
    // and a later override for the same route replaces the earlier one.
    overrides_[QString::fromLatin1(method) + QLatin1Char(' ') + path] = std::move(handler);
}
void FakeBackoffice::clearOverrides() { overrides_.clear(); }

QList<RecordedRequest> FakeBackoffice::requests() const { return requests_; }
QList<RecordedRequest> FakeBackoffice::requestsTo(const QString& path) const {
    QList<RecordedRequest> out;
    for (const auto& r : requests_)
        if (r.path == path) out.append(r);
    return out;
}
void FakeBackoffice::clearRequests() { requests_.clear(); }

namespace {
FakeResponse make(int status, QByteArray body, QByteArray contentType) {
    FakeResponse r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}
FakeResponse json(int status, const Json& j) {
    return make(status, QByteArray::fromStdString(j.dump()), "application/json; charset=utf-8");
}
FakeResponse text(int status, const QByteArray& body) {
    return make(status, body, "text/plain; charset=utf-8");
}
}  // namespace

FakeResponse FakeBackoffice::answer(const RecordedRequest& r) {
    // Overrides run before everything else, token checks included.
    if (auto it = overrides_.find(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path);
        it != overrides_.end())
        return it->second(r);

    // Empty when the Authorization header is absent or does not start with the case-sensitive
    // "Bearer " prefix.
    const QString bearer = [&] {
        const QByteArray v = r.header("Authorization").value_or(QByteArray());
        return v.startsWith("Bearer ") ? QString::fromUtf8(v.mid(7)) : QString();
    }();
    // Makes a token like tok-3-<hex>, stores it with its expiry, remembers it as lastToken_ and
    // returns token and ISO expiry as JSON.
    auto issue = [&] {
        lastToken_ = QStringLiteral("tok-%1-%2")
                         .arg(++tokenSerial_)
                         .arg(QRandomGenerator::global()->generate64(), 0, 16);
        const QDateTime expire = QDateTime::currentDateTime().addSecs(lifetime_.count());
        tokens_[lastToken_] = expire;
        return json(200, Json{{"token", lastToken_.toStdString()},
                              {"expire", expire.toString(Qt::ISODate).toStdString()}});
    };

    if (r.path == QLatin1String("/api/v2/auth") && r.method == "POST") {
        // Parsed without exceptions: malformed JSON yields a discarded value that fails is_object
        // and gets the 400.
        const Json body = Json::parse(r.body.begin(), r.body.end(), nullptr, false);
        if (!body.is_object() || !body.contains("matr") || !body["matr"].is_string() ||
            !body.contains("senha") || !body["senha"].is_string())
            return text(400, "Requisição inválida");
        auto u = users_.find(QString::fromStdString(body["matr"].get<std::string>()));
        if (u == users_.end() || u->second.senha.toStdString() != body["senha"].get<std::string>())
            return text(401, "Usuário ou senha inválidos");
        return issue();
    }
    if (r.path == QLatin1String("/api/v2/auth/refresh") && r.method == "POST") {
        // An expired token may be renewed; an unknown or revoked one not.
        if (!tokens_.count(bearer)) return text(401, "Token inválido");
        // The old token is dropped before the new one is issued, so refreshing twice with the same
        // token fails the second time.
        tokens_.erase(bearer);
        return issue();
    }
    if (r.path == QLatin1String("/api/v2/auth/revoke") && r.method == "POST") {
        // Revoking an unknown token still answers 200.
        tokens_.erase(bearer);
        return json(200, Json::object());
    }
    if (r.path == QLatin1String("/api/v2/status") && r.method == "POST")
        return json(200, Json{{"webservice", version_.toStdString()}});
    if (r.path.startsWith(QLatin1String("/api/v2/senhas/")) && r.method == "GET") {
        if (!isTokenValid(bearer)) return text(401, "Token inválido");
        // mid(15) strips "/api/v2/senhas/" and leaves the matr; the profile comes back as a
        // one-element array.
        auto u = users_.find(r.path.mid(15));
        if (u == users_.end()) return text(404, "Funcionário não encontrado");
        return json(200, Json::array({u->second.profile}));
    }

    if (!r.path.startsWith(QLatin1String("/api/v1/")) || r.method != "GET") return text(404, "Not found");
    // The token is checked before routing, so without a valid token even unknown v1 paths answer
    // 401.
    if (requireToken_ && !isTokenValid(bearer)) return text(401, "Token inválido");
    const QStringList parts = r.path.mid(8).split(QLatin1Char('/'));
    // Sends one record as a one-element array and a missing one as an empty array, both with
    // status 200.
    auto arrayOf = [](const std::optional<Json>& j) {
        return json(200, j ? (j->is_array() ? *j : Json::array({*j})) : Json::array());
    };
    if (parts.size() == 2 && parts[0] == QLatin1String("lojas")) {
        auto it = lojas_.find(parts[1].toInt());
        return arrayOf(it == lojas_.end() ? std::nullopt : std::optional(it->second));
    }
    if (parts.size() == 2 && parts[0] == QLatin1String("tabeladeprecos")) {
        auto it = tabelas_.find(parts[1].toInt());
        return arrayOf(it == tabelas_.end() ? std::nullopt : std::optional(it->second));
    }
    if (parts.size() == 2 && parts[0] == QLatin1String("empresa")) {
        // Any name but "logo" selects logoCentral_, but the next check turns names other than the
        // two, and an unset logo, into 404.
        const QByteArray& logo = parts[1] == QLatin1String("logo") ? logo_ : logoCentral_;
        if ((parts[1] != QLatin1String("logo") && parts[1] != QLatin1String("logocentral")) || logo.isEmpty())
            return text(404, "Not found");
        return make(200, logo, "image/png");
    }
    if (parts.size() >= 2 && parts[0] == QLatin1String("produtos")) {
        const QString& code = parts[1];
        if (parts.size() == 2) {
            auto it = products_.find(code);
            return arrayOf(it == products_.end() ? std::nullopt : std::optional(it->second));
        }
        if (parts.size() == 3 && parts[2] == QLatin1String("foto")) {
            auto it = photos_.find(code);
            if (it == photos_.end()) return text(404, "Not found");
            return make(200, it->second.first, it->second.second);
        }
        if (parts.size() == 4 && parts[3] == QLatin1String("lumivos")) {
            // parts[2] is the loja, so the key matches setLumivos; an unknown pair gives an empty
            // array rather than 404.
            auto it = lumivos_.find(code + QLatin1Char('/') + parts[2]);
            return json(200, it == lumivos_.end() ? Json::array() : it->second);
        }
    }
    return text(404, "Not found");
}

// Bound without listening: a connection to it is refused, and without
// SO_REUSEADDR no other socket can bind the port meanwhile.
ClosedPort::ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (fd_ < 0) throw std::runtime_error("no socket for a closed port");
    // The zeroed address asks for port 0, so bind picks a free loopback port and getsockname reads
    // back which one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot hold a closed port");
    }
    port_ = ntohs(addr.sin_port);
}

// Closing the socket frees the port again.
ClosedPort::~ClosedPort() { ::close(fd_); }

}  // namespace lumivo::testing
