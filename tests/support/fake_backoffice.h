#pragma once
// A fake back-office server for tests and the demo: /api/v2 (auth,
// auth/refresh, auth/revoke, senhas/<matr>, status) and /api/v1 (lojas,
// tabeladeprecos, produtos, lumivos, photos, logos) from fixtures, on
// 127.0.0.1 and a random port. Every request is recorded; any route can be
// told to answer something else, late, never, or with a bad body.
//
//   FakeBackoffice server;            // listens at once; server.port()
//   server.usePreferences();          // "ip"/"port"/"usessl" point at it
//   server.addUser("123", "secret");  // login accepts this pair
//   server.setProduct("789...", {{"cod", 1}, {"produto", "Café"}});
//   server.override("POST", "/api/v2/auth", FakeResponse::with(500, "x"));
//   server.requests();                // what the client sent, in order
//   server.acceptedConnections();     // TCP connections it accepted

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "morvane/core/json.h"

namespace lumivo::testing {

class FakeServerImpl;

struct RecordedRequest {
    QByteArray method;
    QString path;      // decoded path, without the query
    QByteArray rawPath; // as sent, percent-encoding kept
    QString query;
    QList<std::pair<QByteArray, QByteArray>> headers;  // as sent
    QByteArray body;
    // The TCP connection it came on: 1 for the first one accepted, and so on.
    int connection = 0;

    // The first header with this name (any letter case), absent if none.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

struct FakeResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    QList<std::pair<QByteArray, QByteArray>> headers;  // extra headers
    std::chrono::milliseconds delay{0};                // answer late
    bool hang = false;                                 // never answer

    static FakeResponse with(int status, QByteArray body,
                             QByteArray contentType = "application/json; charset=utf-8") {
        FakeResponse r;
        r.status = status;
        r.body = std::move(body);
        r.contentType = std::move(contentType);
        return r;
    }
    static FakeResponse hanging() {
        FakeResponse r;
        r.hang = true;
        return r;
    }
};

class FakeBackoffice : public QObject {
    Q_OBJECT
public:
    // Binds 127.0.0.1 on a random port (or `port`); throws on failure.
    // With a certificate and key it speaks HTTPS only.
    explicit FakeBackoffice(quint16 port = 0, QObject* parent = nullptr);
    FakeBackoffice(const QSslCertificate& cert, const QSslKey& key, quint16 port = 0,
                   QObject* parent = nullptr);
    ~FakeBackoffice() override;

    quint16 port() const;
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // "http://127.0.0.1:<port>"
    QString origin() const;
    // Points the open preferences ("ip", "port", "usessl") at this server.
    void usePreferences(bool ssl = false) const;

    // --- session fixtures -------------------------------------------------
    // A login of matr/senha (with any "Kivra-BD") gets a new token.
    void addUser(const QString& matr, const QString& senha, morvane::Json profile = nullptr);
    // The expiry given with new tokens (default: one hour from now, as
    // local time without a zone).
    void setTokenLifetime(std::chrono::seconds lifetime);
    // The last token issued, and every token that is still valid.
    QString lastToken() const;
    bool isTokenValid(const QString& token) const;
    // Makes a token known as valid (as if issued before a restart).
    void addValidToken(const QString& token);
    void setServiceVersion(const QString& version);
    // Data routes (/api/v1) answer 401 without a valid bearer token.
    void setRequireToken(bool require);

    // --- catalogue fixtures (/api/v1) ---------------------------------------
    // "produtos/<code>" answers a one-element array with the product; an
    // unknown code answers [] with status 200.
    void setProduct(const QString& code, morvane::Json product);
    // "produtos/<code>/<loja>/lumivos": an array, [] when unset.
    void setLumivos(const QString& code, int loja, morvane::Json rows);
    void setLoja(int loja, morvane::Json record);
    void setTabela(int codigo, morvane::Json record);
    void setPhoto(const QString& code, QByteArray png, QByteArray contentType = "image/png");
    void setLogo(QByteArray png);         // empresa/logo
    void setLogoCentral(QByteArray png);  // empresa/logocentral

    // --- scenarios ----------------------------------------------------------
    // Answers `method path` (exact decoded path) with `response` from now on.
    void override(const QByteArray& method, const QString& path, FakeResponse response);
    // Full control over one route.
    void override(const QByteArray& method, const QString& path,
                  std::function<FakeResponse(const RecordedRequest&)> handler);
    void clearOverrides();

    // --- what was received ----------------------------------------------------
    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearRequests();
    // TCP connections accepted so far (TLS handshakes that failed included).
    int acceptedConnections() const { return accepted_; }

Q_SIGNALS:
    void requestReceived(const lumivo::testing::RecordedRequest& request);

private:
    friend class FakeServerImpl;
    void listen(quint16 port);
    FakeResponse answer(const RecordedRequest& request);
    std::unique_ptr<FakeServerImpl> impl_;

    struct User {
        QString senha;
        morvane::Json profile;
    };
    std::map<QString, User> users_;
    std::map<QString, QDateTime> tokens_;
    QString lastToken_;
    int tokenSerial_ = 0;
    std::chrono::seconds lifetime_{3600};
    QString version_ = QStringLiteral("2.5.0");
    bool requireToken_ = false;
    std::map<QString, morvane::Json> products_;
    std::map<QString, morvane::Json> lumivos_;
    std::map<int, morvane::Json> lojas_;
    std::map<int, morvane::Json> tabelas_;
    std::map<QString, std::pair<QByteArray, QByteArray>> photos_;
    QByteArray logo_, logoCentral_;
    std::map<QString, std::function<FakeResponse(const RecordedRequest&)>> overrides_;
    QList<RecordedRequest> requests_;
    int accepted_ = 0;
    int connectionSerial_ = 0;
};

// A port on 127.0.0.1 where nothing listens, held for as long as this lives,
// so a fake back-office in another test cannot take it and accept what was
// meant to be refused.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

}  // namespace lumivo::testing
