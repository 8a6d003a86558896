/*
 * Tests the auth controller singleton against a fake backoffice server, a fake session store and
 * real preferences, all set up by ServiceFixture. Each test reaches the controller through
 * start(), which registers the one allowed listener on its stream and records every signed-in flag
 * in events, in arrival order. Requests are async: await and waitUntil run the event loop until a
 * task ends or a condition holds, and settle gives late events time to show. Tests that need a
 * fresh controller call resetForTesting before instance(). Tests that change settings, such as a
 * short session timeout or a fixed clock, call applySettings before the controller starts.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>

#include "morvane/core/errors.h"
#include "tests/morvane/service_fixture.h"

using namespace lumivo::testing;
using morvane::AuthController;
using morvane::Json;
using morvane::PreferenceUtils;
using morvane::WebService;

namespace {

// Gives a local ISO time offset from now. A negative offset, such as -60, gives a stored expiry
// that has already passed.
QString isoIn(int seconds) { return QDateTime::currentDateTime().addSecs(seconds).toString(Qt::ISODate); }

// Writes the result of validateToken into answer. Two such tasks can therefore be started before
// either is awaited, so their checks overlap.
QCoro::Task<void> checkInto(AuthController& c, bool& answer) { answer = co_await c.validateToken(); }

class AuthTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // Every test can log in as 123 with this password; the later preference checks assume the
        // fake server's profile for this user.
        server->addUser("123", "s3nh@-secreta");
    }

    // Creates the controller and records its events.
    AuthController& start() {
        // instance always returns the same controller. Creating it starts the restore of a stored
        // session, whose outcome is the first event.
        auto& c = AuthController::instance();
        // The listener lives as long as context. A stream takes one listener, and a second listen
        // throws.
        c.stream().listen(&context, [this](bool e) { events.push_back(e); });
        return c;
    }
    // Returns false on timeout, so ASSERT_TRUE fails the test instead of hanging it.
    bool waitEvents(size_t n) { return waitUntil([&] { return events.size() >= n; }); }
    // Lets late events (there should be none) arrive.
    void settle() { QTest::qWait(100); }

    // Writes straight into the fake store, as a session saved by an earlier run would be.
    void storeSession(const QString& token, const QString& expire) {
        store->values["token"] = token;
        store->values["expire"] = expire;
    }

    QObject context;
    std::vector<bool> events;
};

// With nothing stored, start writes salvarsessao as true and emits a single false without
// contacting the server.
TEST_F(AuthTest, FirstStartWithNothingStoredSignsOutWithoutAskingTheServer) {
    EXPECT_EQ(PreferenceUtils::getBoolOrNull("salvarsessao"), std::nullopt);
    auto& c = start();
    EXPECT_EQ(PreferenceUtils::getBoolOrNull("salvarsessao"), std::optional(true));
    ASSERT_TRUE(waitEvents(1));
    settle();
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_TRUE(server->requests().isEmpty());
    // A second call is the same controller and starts no second restore.
    const int reads = store->reads;
    EXPECT_EQ(&AuthController::instance(), &c);
    settle();
    EXPECT_EQ(store->reads, reads);
    // A second listener on the same stream throws StateError. This is why tests that need a new
    // listener reset the controller first.
    EXPECT_THROW(c.stream().listen(nullptr, [](bool) {}), morvane::StateError);
}

// A login is two requests: a POST to auth with the credentials, then a GET of the profile with the
// new token. The profile fields end up in preferences.
TEST_F(AuthTest, LoginSendsTheSessionProtocolAndStoresTheProfile) {
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    await(c.logIn("123", "s3nh@-secreta", "loja_demo"));
    ASSERT_TRUE(waitEvents(2));
    EXPECT_EQ(events, (std::vector<bool>{false, true}));

    const auto reqs = server->requests();
    // Exactly two requests, in this order. The first start with nothing stored sent none.
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].path, "/api/v2/auth");
    EXPECT_EQ(reqs[0].body, R"({"matr":"123","senha":"s3nh@-secreta"})");
    EXPECT_EQ(reqs[0].header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(reqs[0].header("Kivra-BD"), QByteArray("loja_demo"));
    // Only the auth POST carries Kivra-BD, and it carries no Authorization header; the profile GET
    // is the reverse.
    EXPECT_EQ(reqs[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(reqs[1].method, "GET");
    EXPECT_EQ(reqs[1].path, "/api/v2/senhas/123");
    EXPECT_EQ(reqs[1].header("Authorization"), ("Bearer " + server->lastToken()).toUtf8());
    EXPECT_EQ(reqs[1].header("Kivra-BD"), std::nullopt);

    EXPECT_EQ(c.token(), server->lastToken());
    EXPECT_EQ(store->values["token"], server->lastToken());
    EXPECT_FALSE(store->values["expire"].isEmpty());
    // These values come from the fake server's profile for user 123.
    EXPECT_EQ(PreferenceUtils::getString("empresa"), "loja_demo");
    EXPECT_EQ(PreferenceUtils::getString("acesso"), "S");
    EXPECT_EQ(PreferenceUtils::getString("menus"), "lumivo");
    EXPECT_EQ(PreferenceUtils::getIntOrNull("nivel"), 1);
    EXPECT_EQ(PreferenceUtils::getIntOrNull("matr"), 123);
    EXPECT_EQ(PreferenceUtils::getIntOrNull("lojafunc"), 1);
    EXPECT_EQ(PreferenceUtils::getIntOrNull("diasconsulta"), 30);

    // Data requests now carry the token.
    auto r = await(WebService::get(WebService::getUri("lojas/1")));
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(server->requests().last().header("Authorization"), ("Bearer " + server->lastToken()).toUtf8());
}

TEST_F(AuthTest, AnEmptyPasswordAndANumericMatrGoOutAsTexts) {
    server->addUser("7", "");
    auto& c = start();
    await(c.logIn("7", "", "db"));
    // Both fields are sent as JSON strings, even when matr looks numeric or the password is empty.
    EXPECT_EQ(server->requestsTo("/api/v2/auth")[0].body, R"({"matr":"7","senha":""})");
}

// Every reply the server can give that does not complete the login must end in exactly one false
// event. logIn must not throw for any of them.
TEST_F(AuthTest, FailedLoginRepliesEndSignedOutAndNeverEscape) {
    struct Case {
        const char* name;
        std::function<void(FakeBackoffice&)> arrange;
    };
    auto authReply = [](int status, QByteArray body) {
        return [=](FakeBackoffice& s) {
            s.override("POST", "/api/v2/auth", FakeResponse::with(status, body));
        };
    };
    auto profileReply = [](int status, QByteArray body) {
        return [=](FakeBackoffice& s) {
            s.override("GET", "/api/v2/senhas/123", FakeResponse::with(status, body));
        };
    };
    // A valid auth reply that expires in an hour. It lets the profile cases get past the first
    // step and fail at the second.
    const QByteArray good = QByteArray(R"({"token":"t1","expire":")") + isoIn(3600).toUtf8() + "\"}";
    const Case cases[] = {
        {"refused credentials", authReply(401, "Usuário ou senha inválidos")},
        {"time-out", [](FakeBackoffice& s) { s.override("POST", "/api/v2/auth", FakeResponse::hanging()); }},
        {"not JSON", authReply(200, "<html>")},
        {"an array", authReply(200, "[]")},
        {"token a number", authReply(200, R"({"token":5,"expire":"2030-01-01T00:00:00"})")},
        {"expire missing", authReply(200, R"({"token":"t1"})")},
        {"expire null", authReply(200, R"({"token":"t1","expire":null})")},
        {"expire not a date", authReply(200, R"({"token":"t1","expire":"amanhã"})")},
        {"profile 404", [=](FakeBackoffice& s) { authReply(200, good)(s); profileReply(404, "")(s); }},
        {"profile empty", [=](FakeBackoffice& s) { authReply(200, good)(s); profileReply(200, "[]")(s); }},
        {"profile member missing",
         [=](FakeBackoffice& s) {
             authReply(200, good)(s);
             profileReply(200, R"([{"acesso":"S","menus":"m","loja":1,"diasconsulta":1}])")(s);
         }},
        {"profile nivel a text",
         [=](FakeBackoffice& s) {
             authReply(200, good)(s);
             profileReply(200, R"([{"acesso":"S","menus":"m","nivel":"1","loja":1,"diasconsulta":1}])")(s);
         }},
        {"profile hangs",
         [=](FakeBackoffice& s) {
             authReply(200, good)(s);
             s.override("GET", "/api/v2/senhas/123", FakeResponse::hanging());
         }},
    };
    // A 300 ms session timeout makes the hanging cases end quickly; a time-out counts as a failed
    // login.
    settings.sessionTimeout = std::chrono::milliseconds(300);
    applySettings();
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Overrides and events are cleared per case, so one case's arrangement or events cannot
        // leak into the next.
        server->clearOverrides();
        k.arrange(*server);
        events.clear();
        EXPECT_NO_THROW(await(c.logIn("123", "s3nh@-secreta", "db")));
        ASSERT_TRUE(waitEvents(1));
        settle();
        // A single false shows that no true was emitted, even when the auth step succeeded and
        // only the profile step failed.
        EXPECT_EQ(events, std::vector<bool>{false});
    }
}

// When the request cannot be sent at all, logIn throws TransportException and emits nothing. Only
// the false from start remains.
TEST_F(AuthTest, ALoginThatCannotBeSentFailsLogInAndEmitsNothing) {
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    PreferenceUtils::setString("ip", "not a host");
    EXPECT_THROW(await(c.logIn("123", "x", "db")), morvane::TransportException);
    // The port is read before the server is destroyed, so the second login meets a refused
    // connection on it.
    const quint16 closed = server->port();
    server.reset();
    PreferenceUtils::setString("ip", "127.0.0.1");
    PreferenceUtils::setString("port", QString::number(closed));
    EXPECT_THROW(await(c.logIn("123", "x", "db")), morvane::TransportException);
    settle();
    EXPECT_EQ(events, std::vector<bool>{false});
}

// Each case is a request that cannot be sent. The TransportException text must be the exact
// translated message.
TEST_F(AuthTest, ALoginThatCannotGoOutFailsWithAPortugueseText) {
    // The login screen shows this text.
    PortugueseQt portuguese;
    // The expected texts come from Qt's pt_BR translations, so the test is skipped without them.
    if (!portuguese.loaded) GTEST_SKIP() << "Qt's pt_BR translations are not installed";
    struct Case {
        const char* name;
        std::function<void(AuthTest&)> arrange;
        QString empresa;
        std::string text;
    };
    const lumivo::testing::ClosedPort closed;
    const Case cases[] = {
        {"address not a host", [](AuthTest&) { PreferenceUtils::setString("ip", "servidor da loja"); }, "db",
         "Endereço do servidor inválido"},
        {"port not valid", [](AuthTest&) { PreferenceUtils::setString("port", "0"); }, "db",
         "Porta do servidor inválida"},
        {"control character in the database name", [](AuthTest&) {}, "db\r\nX-Outro: 1",
         "O cabeçalho Kivra-BD contém um caractere de controle"},
        {"connection refused",
         [&](AuthTest& t) {
             t.server.reset();
             PreferenceUtils::setString("port", QString::number(closed.port()));
         },
         "db", "Conexão recusada"},
    };
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The guard is needed because the connection-refused case destroys the server.
        if (server) server->usePreferences();
        k.arrange(*this);
        try {
            await(c.logIn("123", "x", k.empresa));
            // Reached only if logIn did not throw.
            ADD_FAILURE() << "the login went out";
        } catch (const morvane::TransportException& e) {
            EXPECT_EQ(e.what(), k.text);
        }
    }
    settle();
    // None of these attempts may emit an event.
    EXPECT_EQ(events, std::vector<bool>{false});
}

TEST_F(AuthTest, AnEmptyDatabaseNameGoesOutAsAnEmptyHeader) {
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    // An empty field may give a null text.
    for (const QString& empresa : {QString(""), QString()}) {
        SCOPED_TRACE(empresa.isNull() ? "null" : "empty");
        server->clearRequests();
        await(c.logIn("123", "s3nh@-secreta", empresa));
        const auto sent = server->requestsTo("/api/v2/auth");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].header("Kivra-BD"), QByteArray(""));
    }
}

// Sends one request to each POST endpoint plus the profile GET. Content-Length must match the body
// size for the login and be 0 for bodiless POSTs.
TEST_F(AuthTest, PostsWithoutABodySayContentLengthZero) {
    auto& c = start();
    await(c.logIn("123", "s3nh@-secreta", "db"));
    ASSERT_TRUE(waitEvents(2));
    // An expiry one second in the past makes validateToken renew instead of answering from memory.
    store->values["expire"] = isoIn(-1);
    EXPECT_TRUE(await(c.validateToken()));  // renewal
    await(c.status());
    await(c.logOut());  // revocation
    // Revocation finishes after logOut returns, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return !server->requestsTo("/api/v2/auth/revoke").isEmpty(); }));

    struct Case {
        QString path;
        std::optional<QByteArray> length;
    };
    // The login's expected length is taken from the body actually recorded for it.
    const Case cases[] = {
        {"/api/v2/auth", QByteArray::number(server->requestsTo("/api/v2/auth").value(0).body.size())},
        {"/api/v2/auth/refresh", QByteArray("0")},
        {"/api/v2/auth/revoke", QByteArray("0")},
        {"/api/v2/status", QByteArray("0")},
        {"/api/v2/senhas/123", std::nullopt},  // a GET has no body to measure
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path.toStdString());
        const auto sent = server->requestsTo(k.path);
        ASSERT_FALSE(sent.isEmpty());
        for (const auto& r : sent) EXPECT_EQ(r.header("Content-Length"), k.length);
    }
}

// A matr of "." or ".." would make the profile path a dot segment, which URL normalisation can
// collapse to another path. Only the auth request may go out.
TEST_F(AuthTest, ARegistrationNumberThatIsADotSegmentAsksForNoOtherPath) {
    for (const QString matr : {".", ".."}) {
        SCOPED_TRACE(matr.toStdString());
        server->addUser(matr, "x");
        server->clearRequests();
        events.clear();
        // Each pass needs a fresh controller, because the stream accepts only one listener.
        AuthController::resetForTesting();
        auto& c = start();
        await(c.logIn(matr, "x", "db"));
        // Two events: the false from start, then the result of the failed login.
        ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; }));
        settle();
        // The profile step cannot be sent, so the login fails.
        EXPECT_EQ(events.back(), false);
        const auto reqs = server->requests();
        ASSERT_EQ(reqs.size(), 1);
        EXPECT_EQ(reqs[0].path, "/api/v2/auth");
    }
}

// A login reply without a token still counts as success. No token is kept, the stale stored token
// is removed, and the profile GET goes without Authorization.
TEST_F(AuthTest, ALoginReplyWithoutATokenLeavesNoToken) {
    store->values["token"] = "stale";
    server->override("POST", "/api/v2/auth",
                     FakeResponse::with(200, QByteArray(R"({"expire":")") + isoIn(600).toUtf8() + "\"}"));
    server->override("GET", "/api/v2/senhas/123",
                     FakeResponse::with(200, R"([{"acesso":"S","menus":"m","nivel":1,"loja":2,"diasconsulta":5}])"));
    auto& c = start();
    await(c.logIn("123", "x", "db"));
    ASSERT_TRUE(waitEvents(2));
    EXPECT_EQ(events.back(), true);
    EXPECT_EQ(c.token(), std::nullopt);
    EXPECT_EQ(store->values.count("token"), 0u);
    EXPECT_EQ(server->requestsTo("/api/v2/senhas/123")[0].header("Authorization"), std::nullopt);
}

// A stored session that has not expired gives a single true with no request to the server.
TEST_F(AuthTest, AStoredSessionThatHasNotExpiredIsRestoredSilently) {
    storeSession("old-token", isoIn(600));
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    settle();
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(c.token(), "old-token");
    EXPECT_TRUE(server->requests().isEmpty());
}

// An expired stored session is refreshed with the old bearer token and an empty body; the profile
// is then read with the stored matr. Both the controller and the store end with the new token.
TEST_F(AuthTest, AnExpiredStoredSessionIsRenewedWithTheStoredMatr) {
    storeSession("old-token", isoIn(-60));
    server->addValidToken("old-token");
    PreferenceUtils::setInt("matr", 123);
    auto& c = start();
    ASSERT_TRUE(waitEvents(2));
    settle();
    EXPECT_EQ(events, (std::vector<bool>{true, true}));
    const auto refresh = server->requestsTo("/api/v2/auth/refresh");
    ASSERT_EQ(refresh.size(), 1);
    EXPECT_EQ(refresh[0].header("Authorization"), QByteArray("Bearer old-token"));
    // This Content-Type has no charset, unlike the one on the login POST.
    EXPECT_EQ(refresh[0].header("Content-Type"), QByteArray("application/json"));
    EXPECT_TRUE(refresh[0].body.isEmpty());
    EXPECT_EQ(server->requestsTo("/api/v2/senhas/123").size(), 1);
    EXPECT_EQ(c.token(), server->lastToken());
    EXPECT_EQ(store->values["token"], server->lastToken());
}

// Without a stored matr, the refresh succeeds but no profile request is sent.
TEST_F(AuthTest, WithoutAStoredMatrARenewalSkipsTheProfile) {
    storeSession("old-token", isoIn(-60));
    server->addValidToken("old-token");
    start();
    ASSERT_TRUE(waitEvents(2));
    EXPECT_EQ(events, (std::vector<bool>{true, true}));
    for (const auto& r : server->requests()) EXPECT_FALSE(r.path.startsWith("/api/v2/senhas")) << r.path.toStdString();
}

// A refused, timed-out or malformed refresh at start must end in a single false, with no true
// before it.
TEST_F(AuthTest, AFailedRenewalAtStartUpEndsSignedOut) {
    struct Case {
        const char* name;
        std::function<void(FakeBackoffice&)> arrange;
    };
    const Case cases[] = {
        {"refused", [](FakeBackoffice&) {}},  // the old token is unknown to the server
        {"time-out",
         [](FakeBackoffice& s) { s.override("POST", "/api/v2/auth/refresh", FakeResponse::hanging()); }},
        {"wrong form",
         [](FakeBackoffice& s) { s.override("POST", "/api/v2/auth/refresh", FakeResponse::with(200, "[1]")); }},
    };
    settings.sessionTimeout = std::chrono::milliseconds(300);
    applySettings();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        server->clearOverrides();
        k.arrange(*server);
        storeSession("old-token", isoIn(-60));
        events.clear();
        // A fresh controller per case repeats the startup restore. The listener is local because
        // events belongs to start's listener, which is reset with the controller.
        AuthController::resetForTesting();
        QObject ctx;
        std::vector<bool> seen;
        AuthController::instance().stream().listen(&ctx, [&](bool e) { seen.push_back(e); });
        ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
        // 500 ms outlasts the 300 ms session timeout, so a late event from the hanging case would
        // be seen.
        QTest::qWait(500);
        EXPECT_EQ(seen, std::vector<bool>{false});
    }
}

// A refresh that cannot be sent signs out: all events are false, the token is dropped and the
// store is emptied.
TEST_F(AuthTest, ARenewalThatCannotBeSentLogsOut) {
    storeSession("old-token", isoIn(-60));
    server->addValidToken("old-token");
    PreferenceUtils::setString("ip", "bad host");
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    settle();
    for (bool e : events) EXPECT_FALSE(e);
    EXPECT_EQ(c.token(), std::nullopt);
    EXPECT_TRUE(store->values.empty());
}

// Two checks and a data request that all find the token expired must trigger one refresh. The data
// request must go out with the new token.
TEST_F(AuthTest, ChecksThatFindTheTokenExpiredShareOneRenewal) {
    storeSession("old-token", isoIn(600));
    server->addValidToken("old-token");
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    // The token expires while the kiosk runs.
    store->values["expire"] = isoIn(-1);
    // The refresh makes new-token valid and answers after 100 ms. The other checks therefore start
    // while the refresh is still in flight.
    server->override("POST", "/api/v2/auth/refresh", [&](const RecordedRequest&) {
        server->addValidToken("new-token");
        FakeResponse r;
        r.body = QByteArray(R"({"token":"new-token","expire":")") + isoIn(600).toUtf8() + "\"}";
        r.delay = std::chrono::milliseconds(100);
        return r;
    });
    bool a = false, b = false;
    auto t1 = checkInto(c, a);
    auto t2 = checkInto(c, b);
    auto data = WebService::get(WebService::getUri("lojas/1"));
    const auto reply = await(std::move(data));
    ASSERT_TRUE(waitUntil([&] { return a && b; }));
    EXPECT_EQ(server->requestsTo("/api/v2/auth/refresh").size(), 1);
    EXPECT_EQ(reply.statusCode, 200);
    // The data request waited for the renewal and carries the new token.
    EXPECT_EQ(server->requestsTo("/api/v1/lojas/1")[0].header("Authorization"), QByteArray("Bearer new-token"));
}

// A refused renewal has signed the session out: the data request that
// started the check is not sent with the token the server just refused.
TEST_F(AuthTest, ADataRequestWhoseRenewalIsRefusedIsNotSent) {
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    const std::pair<const char*, std::function<QCoro::Task<morvane::HttpReply>()>> requests[] = {
        {"GET", [] { return WebService::get(WebService::getUri("lojas/1")); }},
        {"POST", [] { return WebService::post(WebService::getUri("lojas/1"), "{}"); }},
    };
    for (const auto& [method, send] : requests) {
        SCOPED_TRACE(method);
        server->clearOverrides();
        await(c.logIn("123", "s3nh@-secreta", "db"));
        // Waits until the login's true event has arrived before forcing the expiry.
        ASSERT_TRUE(waitUntil([&] { return events.back(); }));
        store->values["expire"] = isoIn(-1);
        server->override("POST", "/api/v2/auth/refresh", FakeResponse::with(401, "expirado"));
        server->clearRequests();
        // The call throws, exactly one refresh was attempted, and the data path was never hit.
        EXPECT_THROW(await(send()), morvane::TransportException);
        EXPECT_EQ(server->requestsTo("/api/v2/auth/refresh").size(), 1);
        EXPECT_TRUE(server->requestsTo("/api/v1/lojas/1").isEmpty());
        ASSERT_TRUE(waitUntil([&] { return !events.back(); }));
    }
}

// Renewal uses a strict comparison against the injected clock. With the clock equal to the expiry
// there is no refresh; one millisecond later there is exactly one.
TEST_F(AuthTest, AnExpiryEqualToNowIsNotRenewed) {
    const QDateTime expiry = QDateTime::currentDateTime().addSecs(30);
    QDateTime clock = expiry;
    settings.now = [&] { return clock; };
    applySettings();
    // Stored with milliseconds, so the parsed expiry equals the clock exactly.
    storeSession("old-token", expiry.toString(Qt::ISODateWithMs));
    server->addValidToken("old-token");
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    EXPECT_TRUE(await(c.validateToken()));
    EXPECT_TRUE(server->requestsTo("/api/v2/auth/refresh").isEmpty());
    clock = expiry.addMSecs(1);
    EXPECT_TRUE(await(c.validateToken()));
    EXPECT_EQ(server->requestsTo("/api/v2/auth/refresh").size(), 1);
}

// With salvarsessao false, the store is emptied at start and never written. The token lives only
// in the controller, so a new instance signs out.
TEST_F(AuthTest, WithSalvarsessaoOffTheSessionLivesInMemoryOnly) {
    PreferenceUtils::setBool("salvarsessao", false);
    storeSession("left-over", isoIn(600));
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    // The left-over stored session is ignored even though it has not expired.
    EXPECT_EQ(events, std::vector<bool>{false});  // a stored session is not used
    EXPECT_TRUE(store->values.empty());

    await(c.logIn("123", "s3nh@-secreta", "db"));
    ASSERT_TRUE(waitEvents(2));
    EXPECT_EQ(events.back(), true);
    EXPECT_TRUE(store->values.empty());
    EXPECT_EQ(c.token(), server->lastToken());
    EXPECT_TRUE(await(c.validateToken()));  // from memory

    // The next start asks for a login again.
    AuthController::resetForTesting();
    std::vector<bool> next;
    QObject ctx;
    AuthController::instance().stream().listen(&ctx, [&](bool e) { next.push_back(e); });
    ASSERT_TRUE(waitUntil([&] { return !next.empty(); }));
    EXPECT_EQ(next, std::vector<bool>{false});
}

// Logout emits false, clears the token and expiry and empties the store. It keeps the profile
// preferences, and revokes the old token on the server without being awaited.
TEST_F(AuthTest, LogOutRevokesAndForgetsTheTokenButKeepsPreferences) {
    auto& c = start();
    await(c.logIn("123", "s3nh@-secreta", "db"));
    ASSERT_TRUE(waitEvents(2));
    const QString token = server->lastToken();
    await(c.logOut());
    ASSERT_TRUE(waitEvents(3));
    EXPECT_EQ(events.back(), false);
    EXPECT_EQ(c.token(), std::nullopt);
    EXPECT_EQ(c.expire(), std::nullopt);
    EXPECT_TRUE(store->values.empty());
    EXPECT_EQ(PreferenceUtils::getIntOrNull("matr"), 123);
    EXPECT_EQ(PreferenceUtils::getString("acesso"), "S");
    ASSERT_TRUE(waitUntil([&] { return !server->requestsTo("/api/v2/auth/revoke").isEmpty(); }));
    EXPECT_EQ(server->requestsTo("/api/v2/auth/revoke")[0].header("Authorization"), ("Bearer " + token).toUtf8());
    EXPECT_FALSE(server->isTokenValid(token));
    // Later data requests carry no Authorization header.
    await(WebService::get(WebService::getUri("lojas/1")));
    EXPECT_EQ(server->requestsTo("/api/v1/lojas/1")[0].header("Authorization"), std::nullopt);
}

// If the session cannot be written, the login ends with false even though the server accepted it.
TEST_F(AuthTest, AStoreThatCannotBeWrittenFailsTheLogin) {
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    store->failWrites = true;
    await(c.logIn("123", "s3nh@-secreta", "db"));
    ASSERT_TRUE(waitEvents(2));
    EXPECT_EQ(events.back(), false);
}

// status returns a text in every case: the server's version, or a fixed message for each kind of
// failure. A 500 with a body returns that body instead.
TEST_F(AuthTest, TheStatusProbeAlwaysAnswersAText) {
    struct Case {
        const char* name;
        std::function<void(ServiceFixture&)> arrange;
        QString answer;
    };
    auto reply = [](int status, QByteArray body) {
        return [=](ServiceFixture& f) {
            f.server->override("POST", "/api/v2/status", FakeResponse::with(status, body));
        };
    };
    const Case cases[] = {
        {"version", [](ServiceFixture&) {}, "2.5.0"},
        {"500, empty body", reply(500, ""), "Falha de conexão 2"},
        {"500 with body", reply(500, "Banco indisponível"), "Banco indisponível"},
        {"webservice a number", reply(200, R"({"webservice":2})"), "Falha de conexão 4"},
        {"200 not JSON", reply(200, "ok"), "Falha de conexão 4"},
        {"no reply in time",
         [](ServiceFixture& f) { f.server->override("POST", "/api/v2/status", FakeResponse::hanging()); },
         "Falha de conexão 3"},
        {"bad address", [](ServiceFixture&) { PreferenceUtils::setString("ip", "a b"); }, "Falha de conexão 4"},
        {"refused",
         [](ServiceFixture& f) {
             const quint16 p = f.server->port();
             f.server.reset();
             PreferenceUtils::setString("port", QString::number(p));
         },
         "Falha de conexão 4"},
    };
    auto& c = start();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Arrangements persist across cases, so the bad address set here stays for the refused
        // case.
        k.arrange(*this);
        EXPECT_EQ(await(c.status()), k.answer);
        // Skipped once the refused case has destroyed the server. Status requests carry neither
        // Authorization nor Kivra-BD.
        if (server) {
            server->clearOverrides();
            if (!server->requests().isEmpty()) {
                const auto r = server->requests().last();
                EXPECT_EQ(r.header("Authorization"), std::nullopt);
                EXPECT_EQ(r.header("Kivra-BD"), std::nullopt);
            }
        }
    }
}

// Events added before listen are buffered and delivered in order through the event loop, never
// inside listen itself.
TEST_F(AuthTest, EventsAddedBeforeTheListenerArriveInOrder) {
    morvane::SessionStream stream;
    stream.add(false);
    stream.add(true);
    stream.add(false);
    std::vector<bool> seen;
    stream.listen(&context, [&](bool e) { seen.push_back(e); });
    EXPECT_TRUE(seen.empty());  // delivered later, never inside listen
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

// Captures every log line of the process while it lives.
class LogCapture {
public:
    // Turns on debug output for all categories and sends every message here. The handler is a
    // plain function, so it reaches the capture through the static instance; the destructor
    // restores the previous handler and clears the rules.
    LogCapture() {
        instance = this;
        QLoggingCategory::setFilterRules("*.debug=true");
        previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
        instance = nullptr;
    }
    QStringList lines;

private:
    static void handler(QtMsgType, const QMessageLogContext& ctx, const QString& msg) {
        // The category prefix lets the check skip lines from the fake server.
        if (instance) instance->lines.append(QString::fromLatin1(ctx.category ? ctx.category : "") + ": " + msg);
    }
    static inline LogCapture* instance = nullptr;
    QtMessageHandler previous = nullptr;
};

// Runs a login, a renewal, a truncated reply, a time-out, a wrong password and a logout. Then no
// captured line may contain the password, either token, or "Bearer".
TEST_F(AuthTest, NoPasswordOrTokenEverReachesTheLog) {
    LogCapture log;
    const QString password = "s3nh@-secreta";
    settings.sessionTimeout = std::chrono::milliseconds(300);
    applySettings();
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    await(c.logIn("123", password, "db"));          // success
    const QString first = server->lastToken();
    store->values["expire"] = isoIn(-1);
    await(WebService::get(WebService::getUri("lojas/1")));  // renewal, then data
    const QString second = server->lastToken();
    // A reply that is cut short, so the JSON reader fails on the token.
    server->override("POST", "/api/v2/auth", FakeResponse::with(200, QByteArray(R"({"token":"tok-cut-)") + first.toUtf8()));
    await(c.logIn("123", password, "db"));
    server->override("POST", "/api/v2/auth", FakeResponse::hanging());
    await(c.logIn("123", password, "db"));
    server->clearOverrides();
    await(c.logIn("123", "wrong-" + password, "db"));
    await(c.logOut());
    QTest::qWait(200);
    // The two tokens must differ for both checks to add anything.
    ASSERT_NE(first, second);
    ASSERT_FALSE(log.lines.isEmpty());  // the failures above were logged
    for (const QString& line : log.lines) {
        // The fake server runs in this process and traces what it receives.
        if (line.startsWith("qt.httpserver")) continue;
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
        EXPECT_FALSE(line.contains(first)) << line.toStdString();
        EXPECT_FALSE(line.contains(second)) << line.toStdString();
        EXPECT_FALSE(line.contains("Bearer")) << line.toStdString();
    }
}

// A stored expiry is read back as milliseconds rounded down, even at the ends of the date range.
// The third case is half a millisecond before the epoch and must read as -1, not 0.
TEST_F(AuthTest, AStoredExpiryAtEitherEndOfTheDateRangeReadsAsThatInstant) {
    auto& c = start();
    ASSERT_TRUE(waitEvents(1));
    const struct {
        const char* text;
        qint64 msecs;  // rounded down
    } cases[] = {
        {"-290308-12-21T19:59:05.224192Z", -9223372036854776LL},
        {"+294247-01-10T04:00:54.775807Z", 9223372036854775LL},
        {"1969-12-31T23:59:59.9995Z", -1},
    };
    for (const auto& k : cases) {
        store->values["expire"] = k.text;
        const auto expire = await(c.getExpire());
        ASSERT_TRUE(expire) << k.text;
        EXPECT_EQ(expire->toMSecsSinceEpoch(), k.msecs) << k.text;
    }
}

}  // namespace
