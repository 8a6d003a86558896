#pragma once
// The session: sign-in, the bearer token and its renewal, the access
// profile, sign-out, and the stream of signed-in states that the session
// router follows. One instance per process.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "morvane/http_client.h"

namespace morvane {

class SecureStore;

// A stream of booleans with one listener for the whole run. Events added
// before the listener comes wait for it; every event is delivered on a later
// pass of the event loop, in the order added.
class SessionStream : public QObject {
    Q_OBJECT
public:
    // Starts delivering to `onEvent` while `context` lives. A second listener
    // is a programming error (StateError).
    void listen(QObject* context, std::function<void(bool)> onEvent);
    bool hasListener() const { return listening_; }
    // The last event added, absent before the first.
    std::optional<bool> last() const { return last_; }

    void add(bool signedIn);

private:
    void scheduleDrain();
    void drain();
    std::deque<bool> pending_;
    std::optional<bool> last_;
    bool listening_ = false;
    bool hasContext_ = false;
    bool drainScheduled_ = false;
    QPointer<QObject> context_;
    std::function<void(bool)> onEvent_;
};

class AuthController : public QObject {
    Q_OBJECT
public:
    // What a test may replace; instance() uses the settings in force when it
    // creates the controller.
    struct Settings {
        std::shared_ptr<SecureStore> storage;                // null: the keyring
        std::chrono::milliseconds sessionTimeout{15000};     // login, renewal, profile, revoke
        std::chrono::milliseconds statusTimeout{3000};       // status probe
        std::function<QDateTime()> now;                      // null: the local clock
    };
    static void setSettings(Settings settings);

    // The one instance. The first call creates it: writes "salvarsessao" =
    // true when unset and starts restoreSession without waiting.
    static AuthController& instance();
    static bool hasInstance();
    // Tests only: ends the instance so the next instance() starts afresh.
    static void resetForTesting();

    SessionStream& stream() { return *stream_; }

    // Loads the stored session and emits the first event: the check's answer,
    // or nothing more after a renewal that failed (which emitted false).
    // With "salvarsessao" false any stored session is discarded.
    QCoro::Task<void> restoreSession();

    // Renews an expired token (one renewal for all checks that find it
    // expired at once) and answers whether an expiry is known. Never fails:
    // a renewal that cannot be sent starts logOut and answers false.
    QCoro::Task<bool> validateToken();

    // Signs in. A reply that fails (status, time-out, wrong form, profile)
    // emits false and a debug-log line; success stores the token and emits
    // true. Throws TransportException when the request cannot be sent (no
    // connection, a bad server address); nothing is emitted then.
    QCoro::Task<void> logIn(QString matr, QString senha, QString empresa);

    // Revokes the token (not awaited), removes "token" and "expire" from the
    // secure store and from memory, and emits false.
    QCoro::Task<void> logOut();

    // The server's status probe: the service version, or the reply body,
    // "Falha de conexão 2" (empty body), "Falha de conexão 3" (no reply in
    // 3 s) or "Falha de conexão 4" (any other failure). Never fails.
    QCoro::Task<QString> status();

    // Stores "token" then "expire" (an absent value removes its key). With
    // "salvarsessao" false both keys are removed instead. Throws
    // SecureStoreException.
    QCoro::Task<void> setToken(std::optional<QString> token, std::optional<QString> expire);
    QCoro::Task<std::optional<QString>> getToken();
    // The stored expiry as local time; absent when missing or not a date.
    QCoro::Task<std::optional<QDateTime>> getExpire();

    // What the session holds in memory now.
    const std::optional<QString>& token() const { return token_; }
    const std::optional<QDateTime>& expire() const { return expire_; }
    // The registration number given to logIn in this run.
    const std::optional<QString>& matr() const { return matr_; }

    // Base URL of the session requests: "http[s]://<ip>[:<port>]/api/v2".
    // Throws InvalidAddressException like WebService::getUrl.
    static QString url();
    static QString protocol();

    ~AuthController() override;

private:
    explicit AuthController(Settings settings);
    struct Check {
        bool known = false;          // an expiry was known
        bool renewalFailed = false;  // a renewal ran and did not succeed
    };
    enum class Renewal { Succeeded, Refused, NotSent };

    QCoro::Task<HttpReply> sendSession(QByteArray method, QString path, HeaderList headers,
                                       std::optional<QByteArray> body,
                                       std::chrono::milliseconds timeout,
                                       std::optional<QString> substituteOnTimeout);
    HeaderList bearerHeaders() const;
    QCoro::Task<Check> check();
    QCoro::Task<void> auth(QByteArray body);
    QCoro::Task<bool> refresh();
    QCoro::Task<Renewal> renewOnce();
    QCoro::Task<bool> parseResponse(HttpReply reply);
    QCoro::Task<void> obterAcesso();
    void revoke();
    QCoro::Task<void> clearStore();
    QDateTime now() const;
    void emitState(bool signedIn);

    Settings settings_;
    std::unique_ptr<SessionStream> stream_;
    std::shared_ptr<SecureStore> storage_;
    std::optional<QString> matr_;
    std::optional<QString> token_;
    std::optional<QDateTime> expire_;
    bool renewing_ = false;
    Renewal lastRenewal_ = Renewal::Succeeded;

Q_SIGNALS:
    void renewalFinished();
};

}  // namespace morvane
