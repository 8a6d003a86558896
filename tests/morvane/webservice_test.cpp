/*
 * Exercises the service layer's HTTP path against a fake back office that records each request it
 * receives. URLs are assembled from the stored ip, port and usessl preferences, and path parts
 * taken from input are percent-encoded into one segment. Headers, body encoding, reply charset and
 * JSON parsing are then checked on what actually reaches the server. Invalid addresses, header
 * values and dot segments must fail with typed exceptions before anything is sent, while refused
 * connections, timeouts, cross-origin redirects and TLS errors reach the caller as transport
 * failures. The HTTPS tests build throw-away certificates with the openssl tool and skip when it
 * is absent.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSet>
#include <QSslKey>

#include "morvane/http_client.h"
#include "morvane/models/lojas.h"
#include "morvane/models/prod.h"
#include "registry/record_registry.h"
#include "tests/morvane/service_fixture.h"

using namespace lumivo::testing;
using morvane::AuthController;
using morvane::HttpClient;
using morvane::PreferenceUtils;
using morvane::WebService;

namespace {

// Adds nothing to ServiceFixture; it gives these tests the fixture's server member and setup under
// their own suite name.
class WebServiceTest : public ServiceFixture {};

// Writes the three preferences the URL builder and the transport read. An empty port string is
// stored as is, and the first URL case shows it yields no port in the URL.
void setServer(const QString& ip, const QString& port, bool ssl) {
    PreferenceUtils::setString("ip", ip);
    PreferenceUtils::setString("port", port);
    PreferenceUtils::setBool("usessl", ssl);
}


TEST_F(WebServiceTest, DataUrlsAreBuiltFromTheStoredSettings) {
    struct Case {
        QString ip, port;
        bool ssl;
        QString path, url;
    };
    // An empty port leaves the authority without a colon, usessl only switches the scheme, a
    // bracketed IPv6 host keeps its brackets, and 65535 is accepted as a port. Each row must match
    // both the string builder and the fully encoded QUrl, so the two cannot drift apart.
    const Case cases[] = {
        {"192.168.0.10", "", false, "lojas/1", "http://192.168.0.10/api/v1/lojas/1"},
        {"192.168.0.10", "8443", true, "lojas/1", "https://192.168.0.10:8443/api/v1/lojas/1"},
        {"servidor.local", "80", false, "produtos/7891000100103/1/lumivos",
         "http://servidor.local:80/api/v1/produtos/7891000100103/1/lumivos"},
        {"[::1]", "9000", false, "empresa/logo", "http://[::1]:9000/api/v1/empresa/logo"},
        {"kivra-db", "65535", false, "x", "http://kivra-db:65535/api/v1/x"},
        // A path stays a path: no query or fragment can be slipped in.
        {"10.0.0.1", "", false, "produtos/1?loja=2#x", "http://10.0.0.1/api/v1/produtos/1%3Floja=2%23x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        setServer(c.ip, c.port, c.ssl);
        EXPECT_EQ(WebService::getUrl(c.path), c.url);
        EXPECT_EQ(WebService::getUri(c.path).toString(QUrl::FullyEncoded), c.url);
    }
}

TEST_F(WebServiceTest, AnAddressThatIsNotAHostOrPortFailsBeforeAnythingIsSent) {
    struct Case {
        QString ip, port;
    };
    // Each row breaks one rule: an empty host; a host carrying path, query, userinfo or port
    // syntax; a space; a dotted quad out of range or too short; an IPv6 literal without brackets
    // or bracketed non-IPv6 text; a label starting with '-'; and ports of 0, above 65535, with
    // letters, signed, space-led or followed by a path.
    const Case cases[] = {
        {"", ""},
        {"", "8080"},
        {"evil.example/steal?", ""},
        {"10.0.0.1@evil.example", ""},
        {"10.0.0.1:99", ""},
        {"host name", ""},
        {"300.1.1.1", ""},
        {"1.2.3", ""},
        {"::1", ""},
        {"[not-v6]", ""},
        {"-lead.example", ""},
        {"10.0.0.1", "0"},
        {"10.0.0.1", "65536"},
        {"10.0.0.1", "80a"},
        {"10.0.0.1", "-1"},
        {"10.0.0.1", " 80"},
        {"10.0.0.1", "80/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.ip + " | " + c.port).toStdString());
        setServer(c.ip, c.port, false);
        // getUrl reports the bad setting as InvalidAddressException, while consultar surfaces the
        // same problem as a TransportException.
        EXPECT_THROW(WebService::getUrl("lojas/1"), morvane::InvalidAddressException);
        EXPECT_THROW(await(WebService::consultar<morvane::Lojas>("lojas/1")), morvane::TransportException);
        // The stored settings stay as typed.
        EXPECT_EQ(PreferenceUtils::getString("ip"), c.ip);
    }
    // Checked once after every case has run: none of them may have produced a request at the fake
    // server.
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(WebServiceTest, PathPartsFromInputCannotChangeTheRequest) {
    // Digits pass unchanged, while '.', '/', '?', '#', '=', ' ' and '%' are escaped. Escaping the
    // dots as well means '../auth' carries no dot segment once encoded.
    EXPECT_EQ(WebService::pathPart("7891000100103"), "7891000100103");
    EXPECT_EQ(WebService::pathPart("../auth"), "%2E%2E%2Fauth");
    EXPECT_EQ(WebService::pathPart("1?x=1#f"), "1%3Fx%3D1%23f");
    EXPECT_EQ(WebService::pathPart("a b%"), "a%20b%25");

    // The encoded slash and question mark must survive QUrl and the transport. The server sees the
    // single segment '12%2Ffoto%3Fa' and an empty query, not a deeper path.
    await(WebService::get(WebService::getUri("produtos/" + WebService::pathPart("12/foto?a"))));
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(server->requests()[0].rawPath, "/api/v1/produtos/12%2Ffoto%3Fa");
    EXPECT_TRUE(server->requests()[0].query.isEmpty());
}

TEST_F(WebServiceTest, APathPartFromInputStaysOneSegmentOnTheWire) {
    struct Case {
        QString code;
        bool refused;  // nothing may be sent
    };
    // Only a segment that is exactly '.' or '..' is refused. Longer or mixed dot strings,
    // already-encoded text, embedded slashes and non-ASCII text all go out as one segment.
    const Case cases[] = {
        {"7891000100103", false},
        // Qt removes a dot segment, encoded or not: "produtos/.." went out as
        // GET /api/v1.
        {".", true},
        {"..", true},
        {"...", false},
        {".a", false},
        {"a.", false},
        {" ..", false},
        {"%2E%2E", false},
        {"..%2F", false},
        {"../auth", false},
        {"a/../b", false},
        {"./", false},
        {"café", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // Cleared on each iteration so that the count and path checked below belong to this case
        // alone.
        server->clearRequests();
        bool refused = false;
        try {
            await(WebService::consultar<morvane::Prod>("produtos/" + WebService::pathPart(c.code)));
        } catch (const morvane::TransportException&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
        if (refused) {
            EXPECT_TRUE(server->requests().isEmpty());
            continue;
        }
        ASSERT_EQ(server->requests().size(), 1);
        // '/api/v1/produtos/<code>' splits on '/' into five parts, the first of them empty. Five
        // parts means the encoded code added exactly one segment, and decoding part four must give
        // back the input, e.g. '%2E%2E%2Fauth' back to '../auth'.
        const QList<QByteArray> segments = server->requests()[0].rawPath.split('/');
        ASSERT_EQ(segments.size(), 5) << server->requests()[0].rawPath.toStdString();
        EXPECT_EQ(segments[3], "produtos");
        EXPECT_EQ(QUrl::fromPercentEncoding(segments[4]), c.code);
    }
}

TEST_F(WebServiceTest, OneManagerServesEveryRequestEachOnANewConnection) {
    QNetworkAccessManager* manager = HttpClient::networkManager();
    ASSERT_NE(manager, nullptr);
    // The shared manager must belong to the application's main thread.
    EXPECT_EQ(manager->thread(), QCoreApplication::instance()->thread());
    int finished = 0;
    QObject context;
    // The context object ties the connection to this test's scope, so the lambda holding a
    // reference to the local counter is disconnected when the test returns.
    QObject::connect(manager, &QNetworkAccessManager::finished, &context, [&] { ++finished; });
    // Registers store 1 on the fake server so that the lojas/1 requests have data to return.
    server->setLoja(1, {{"loja", 1}});

    // One after another, of every kind the kiosk sends...
    await(WebService::get(WebService::getUri("lojas/1")));
    await(WebService::post(WebService::getUri("pedidos"), "{}"));
    await(WebService::consultar<morvane::Lojas>("lojas/1"));
    await(AuthController::instance().status());
    // Four sequential requests, including the auth status call that goes through the same manager,
    // give four accepted connections: nothing is kept alive between them.
    EXPECT_EQ(server->acceptedConnections(), 4);
    // ...and side by side. Qt may open a spare connection for the second
    // request and drop it unused when the first connection takes it.
    auto first = WebService::get(WebService::getUri("lojas/1"));
    auto second = WebService::get(WebService::getUri("lojas/1"));
    await(std::move(first));
    await(std::move(second));

    // Six requests in all, four sequential plus the concurrent pair. The one manager's finished
    // signal must fire for each of them.
    const int sent = 6;
    EXPECT_EQ(finished, sent);
    EXPECT_EQ(HttpClient::networkManager(), manager);
    const auto reqs = server->requests();
    ASSERT_EQ(reqs.size(), sent);
    QSet<int> connections;
    for (const auto& r : reqs) {
        // Every request asks the server to close the connection, which is why each one shows a
        // distinct connection id.
        EXPECT_EQ(r.header("Connection"), QByteArray("close"));
        connections.insert(r.connection);
    }
    EXPECT_EQ(connections.size(), sent);
    // The check is at least, not equal, because a spare connection Qt opens for the concurrent
    // pair is accepted but carries no request.
    EXPECT_GE(server->acceptedConnections(), sent);
}

TEST_F(WebServiceTest, HeadersCarryTenantTokenAndCustomEntries) {
    PreferenceUtils::setString("empresa", "loja_demo");
    // No session: no Authorization header at all.
    auto headers = WebService::getHeaders();
    // With only the database name set, the list has exactly two entries in fixed order: the JSON
    // content type first, then the database header. There is no Authorization entry.
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0], (std::pair<QString, QString>("Content-Type", "application/json")));
    EXPECT_EQ(headers[1], (std::pair<QString, QString>("Kivra-BD", "loja_demo")));

    // A custom entry whose name matches a standard one regardless of case replaces that value in
    // place rather than being appended. So 'content-type' overrides entry 0, and the list grows to
    // three, not four.
    WebService::customHeaders = {{"content-type", "text/plain"}, {"X-Terminal", "kiosk-2"}};
    headers = WebService::getHeaders();
    ASSERT_EQ(headers.size(), 3);
    EXPECT_EQ(headers[0].second, "text/plain");
    EXPECT_EQ(headers[2], (std::pair<QString, QString>("X-Terminal", "kiosk-2")));

    // A CR/LF inside a value would start another header line, so getHeaders throws instead of
    // returning it.
    WebService::customHeaders = {{"X-Injected", "a\r\nAuthorization: Bearer x"}};
    EXPECT_THROW(WebService::getHeaders(), morvane::InvalidHeaderException);
    // The same check covers the stored database name, and it runs before sending, as the empty
    // request log shows.
    PreferenceUtils::setString("empresa", "db\nX: y");
    WebService::customHeaders.clear();
    EXPECT_THROW(await(WebService::get(WebService::getUri("lojas/1"))), morvane::InvalidHeaderException);
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(WebServiceTest, GetAndPostSendTheStandardHeadersAndAUtf8Body) {
    PreferenceUtils::setString("empresa", "loja_demo");
    auto reply = await(WebService::get(WebService::getUri("lojas/1")));
    EXPECT_EQ(reply.statusCode, 200);
    // The fake server has no handler for pedidos, and post returns the 404 reply instead of
    // throwing. The accented text in the body is what tests the encoding.
    reply = await(WebService::post(WebService::getUri("pedidos"), R"({"obs":"pão"})"));
    EXPECT_EQ(reply.statusCode, 404);

    const auto reqs = server->requests();
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(reqs[0].header("Kivra-BD"), QByteArray("loja_demo"));
    EXPECT_EQ(reqs[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(reqs[1].method, "POST");
    // POST adds an explicit charset to the content type, unlike GET, and the body bytes must equal
    // the UTF-8 encoding of the text.
    EXPECT_EQ(reqs[1].header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(reqs[1].body, QString(R"({"obs":"pão"})").toUtf8());
}

TEST_F(WebServiceTest, AnEmptyOrUnsetDatabaseNameGoesOutAsAnEmptyHeader) {
    struct Case {
        const char* name;
        std::optional<QString> empresa;
    };
    // Both an absent preference and an empty string must send the header with an empty value, on
    // GET and POST alike. The unset case writes nothing, so it relies on no database name being
    // stored yet.
    const Case cases[] = {{"unset", std::nullopt}, {"empty", QString("")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.empresa) PreferenceUtils::setString("empresa", *c.empresa);
        server->clearRequests();
        await(WebService::get(WebService::getUri("lojas/1")));
        await(WebService::post(WebService::getUri("pedidos"), "{}"));
        const auto reqs = server->requests();
        ASSERT_EQ(reqs.size(), 2);
        for (const auto& r : reqs)
            EXPECT_EQ(r.header("Kivra-BD"), QByteArray("")) << r.method.toStdString();
    }
}

TEST_F(WebServiceTest, RepliesAreDecodedByTheirCharsetAndLatin1WithoutOne) {
    struct Case {
        const char* name;
        QByteArray contentType, body;
        QString text;
    };
    const QString cafe = QStringLiteral("Café");
    // The charset parameter is matched regardless of case and may be quoted. With no charset, or
    // an unknown name, the bytes are read as Latin-1. The last row shows the cost: the two UTF-8
    // bytes of 'é' become two Latin-1 characters.
    const Case cases[] = {
        {"no charset", "application/json", cafe.toLatin1(), cafe},
        {"no content type", "", cafe.toLatin1(), cafe},
        {"utf-8", "application/json; charset=utf-8", cafe.toUtf8(), cafe},
        {"quoted, upper case", "application/json; Charset=\"UTF-8\"", cafe.toUtf8(), cafe},
        {"latin-1 named", "text/plain; charset=iso-8859-1", cafe.toLatin1(), cafe},
        {"unknown charset", "text/plain; charset=klingon", cafe.toLatin1(), cafe},
        {"utf-8 read without charset", "text/plain", cafe.toUtf8(), QString::fromLatin1(cafe.toUtf8())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeResponse r;
        r.body = c.body;
        r.contentType = c.contentType;
        // Each iteration replaces the same route, so only the current case's reply is served.
        server->override("GET", "/api/v1/texto", r);
        EXPECT_EQ(await(WebService::get(WebService::getUri("texto"))).body, c.text);
    }
}

TEST_F(WebServiceTest, TransportFailuresReachTheCaller) {
    // Refused: a port where nothing listens.
    const quint16 closed = server->port();
    server.reset();
    setServer("127.0.0.1", QString::number(closed), false);
    EXPECT_THROW(await(WebService::get(WebService::getUri("lojas/1"))), morvane::TransportException);
}

TEST_F(WebServiceTest, ADataRequestThatHangsFailsAfterItsTotalTimeout) {
    // The short deadline makes the hanging route fail quickly. The 3000 ms bound checks that it is
    // a deadline on the whole request.
    WebService::setRequestTimeout(std::chrono::milliseconds(300));
    FakeResponse hang;
    hang.hang = true;
    server->override("GET", "/api/v1/lojas/1", hang);
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(await(WebService::get(WebService::getUri("lojas/1"))), morvane::TimeoutException);
    EXPECT_LT(t.elapsed(), 3000);
}

TEST_F(WebServiceTest, RedirectsAreFollowedOnlyWithinTheSameOrigin) {
    FakeBackoffice other;
    // One redirect is relative, so it stays on the same origin and is followed. The other names a
    // second fake server by absolute URL and must be refused without that server seeing any
    // request.
    FakeResponse local;
    local.status = 302;
    local.headers = {{"Location", "/api/v1/lojas/1"}};
    server->override("GET", "/api/v1/antigo", local);
    FakeResponse away = local;
    away.headers = {{"Location", (other.origin() + "/api/v1/lojas/1").toUtf8()}};
    server->override("GET", "/api/v1/fora", away);
    server->setLoja(1, {{"loja", 1}});

    EXPECT_EQ(await(WebService::get(WebService::getUri("antigo"))).statusCode, 200);
    // Exactly one request to lojas/1 shows that the 302 was followed once.
    EXPECT_EQ(server->requestsTo("/api/v1/lojas/1").size(), 1);
    EXPECT_THROW(await(WebService::get(WebService::getUri("fora"))), morvane::TransportException);
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(WebServiceTest, FailureTextsThatCanReachTheScreenArePortuguese) {
    PortugueseQt portuguese;
    // Qt's own error strings are Portuguese only when its translations load, so the test skips
    // rather than fails without them.
    if (!portuguese.loaded) GTEST_SKIP() << "Qt's pt_BR translations are not installed";
    struct Case {
        const char* name;
        std::function<void(WebServiceTest&)> arrange;
        QString path;
        std::string text;
    };
    // Each case's arrange step receives the fixture, so it can reconfigure the server or the
    // timeout just before its own request.
    auto hang = [](WebServiceTest& t) {
        WebService::setRequestTimeout(std::chrono::milliseconds(200));
        t.server->override("GET", "/api/v1/lento", FakeResponse::hanging());
    };
    FakeBackoffice other;
    FakeResponse away;
    away.status = 302;
    away.headers = {{"Location", (other.origin() + "/api/v1/lojas/1").toUtf8()}};
    // A port kept for the refused-connection case, separate from the fixture server's port.
    const lumivo::testing::ClosedPort closed;
    const Case cases[] = {
        {"address not a host", [](WebServiceTest&) { setServer("servidor da loja", "", false); }, "lojas/1",
         "Endereço do servidor inválido"},
        {"port not valid", [](WebServiceTest& t) { setServer(t.server->host(), "80a", false); }, "lojas/1",
         "Porta do servidor inválida"},
        {"control character in a header",
         [](WebServiceTest&) { PreferenceUtils::setString("empresa", "db\n"); }, "lojas/1",
         "O cabeçalho Kivra-BD contém um caractere de controle"},
        {"redirect to another server",
         [&](WebServiceTest& t) { t.server->override("GET", "/api/v1/fora", away); }, "fora",
         "Redirecionamento para outro servidor recusado"},
        {"no reply in time", hang, "lento", "O servidor não respondeu a tempo"},
        // Qt's own text, translated.
        {"connection refused",
         [&](WebServiceTest& t) {
             // Destroying the fixture server is why this case comes last in the array: every
             // iteration starts by calling server->usePreferences().
             t.server.reset();
             setServer("127.0.0.1", QString::number(closed.port()), false);
         },
         "lojas/1", "Conexão recusada"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the fixture server's address and a valid database name, so only
        // its own arrange step brings in the failure.
        server->usePreferences();
        PreferenceUtils::setString("empresa", "db");
        c.arrange(*this);
        try {
            await(WebService::consultar<morvane::Lojas>(c.path));
            ADD_FAILURE() << "no failure";
        } catch (const morvane::TransportException& e) {
            // The whole text is compared, since it is what can reach the screen.
            EXPECT_EQ(e.what(), c.text);
        }
    }
    // pathPart itself rejects '..' with its own exception type, and the message quotes the value.
    try {
        WebService::pathPart("..");
        ADD_FAILURE() << "a dot segment was taken";
    } catch (const morvane::InvalidPathException& e) {
        EXPECT_EQ(e.what(), std::string("Valor inválido no caminho: \"..\""));
    }
}

class ParseJsonTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The record registry is initialised after the base setup, before any parseJson call in
        // the test uses it.
        morvane::initRecordRegistry();
    }
};

TEST_F(ParseJsonTest, ListsOrTheTextUnchanged) {
    struct Case {
        const char* name;
        QString text;
        int records;  // -1: the text comes back
    };
    // Only a JSON array in which every element is an object readable as the record type gives a
    // list. A lone object, a non-object element, null, non-JSON text, empty text, or a member of
    // the wrong JSON kind all return the original text unchanged.
    const Case cases[] = {
        {"empty array", "[]", 0},
        {"two objects", R"([{"cod": 1, "produto": "Café"}, {"cod": 2}])", 2},
        {"one object, not an array", R"({"cod": 1})", -1},
        {"second element a number", R"([{"cod": 1}, 5])", -1},
        {"element null", R"([null])", -1},
        {"not JSON", "Servidor indisponível", -1},
        {"empty text", "", -1},
        {"a member of the wrong kind", R"([{"cod": "um"}])", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = WebService::parseJson<morvane::Prod>(c.text);
        if (c.records < 0) {
            ASSERT_TRUE(std::holds_alternative<QString>(r));
            EXPECT_EQ(std::get<QString>(r), c.text);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::vector<std::shared_ptr<morvane::Prod>>>(r));
            EXPECT_EQ(std::get<0>(r).size(), static_cast<size_t>(c.records));
        }
    }
    auto r = WebService::parseJson<morvane::Prod>(R"([{"cod": 7, "produto": "Café"}])");
    ASSERT_EQ(std::get<0>(r).size(), 1u);
    // Checks the field mapping: cod becomes the integer 7, and produto an optional string holding
    // the accented text.
    EXPECT_EQ(std::get<0>(r)[0]->cod, 7);
    EXPECT_EQ(std::get<0>(r)[0]->produto, std::optional<std::string>("Café"));
}

TEST_F(ParseJsonTest, ConsultarIgnoresTheStatusAndPostsANonEmptyBody) {
    FakeResponse notFound;
    notFound.status = 404;
    notFound.body = R"([{"loja": 3, "lojad": "Centro"}])";
    // A 404 whose body is a parseable array still yields records, because consultar goes by the
    // body, not by the status.
    server->override("GET", "/api/v1/lojas/3", notFound);
    auto lojas = await(WebService::consultar<morvane::Lojas>("lojas/3"));
    ASSERT_EQ(std::get<0>(lojas).size(), 1u);
    EXPECT_EQ(std::get<0>(lojas)[0]->loja, 3);

    FakeResponse bad;
    bad.status = 500;
    bad.body = "Erro interno";
    bad.contentType = "text/plain";
    server->override("GET", "/api/v1/lojas/4", bad);
    // A 500 with plain text comes back as that text in the string alternative.
    EXPECT_EQ(std::get<QString>(await(WebService::consultar<morvane::Lojas>("lojas/4"))), "Erro interno");

    server->override("POST", "/api/v1/busca", FakeResponse::with(200, "[]"));
    // Passing a body map switches consultar to POST, and the map is sent as compact UTF-8 JSON.
    auto found = await(WebService::consultar<morvane::Prod>("busca", {{"texto", "café"}}));
    EXPECT_TRUE(std::get<0>(found).empty());
    const auto posted = server->requestsTo("/api/v1/busca");
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].method, "POST");
    EXPECT_EQ(posted[0].body, QString(R"({"texto":"café"})").toUtf8());
}

}  // namespace

namespace {

// A throw-away CA and a server certificate for 127.0.0.1 made with the
// openssl tool; empty when it is not installed.
struct TestPki {
    // Holds the generated files and is removed together with the object, so the key material lasts
    // only as long as the local that owns it.
    QTemporaryDir dir;
    QList<QSslCertificate> ca;
    QSslCertificate cert;
    QSslKey key;

    bool make() {
        auto run = [&](const QString& script) {
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.start("sh", {"-c", script});
            // Success requires a normal exit with code 0 within 30 s; a crash or a timeout counts
            // as failure.
            return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        if (!run("command -v openssl >/dev/null")) return false;
        if (!run("openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 1 "
                 "-subj /CN=LumivoTestCA -addext basicConstraints=critical,CA:TRUE 2>/dev/null && "
                 "openssl req -newkey rsa:2048 -nodes -keyout srv.key -out srv.csr -subj /CN=127.0.0.1 "
                 "2>/dev/null && printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext && "
                 "openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out srv.pem "
                 "-days 1 -extfile ext 2>/dev/null"))
            return false;
        auto read = [&](const char* name) {
            QFile f(dir.filePath(name));
            // An unreadable file becomes empty bytes, and the null checks at the end turn that
            // into false.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The CA is kept as a list, the form in which it is handed to
        // setExtraCaCertificatesForTesting.
        ca = QSslCertificate::fromData(read("ca.pem"));
        cert = QSslCertificate(read("srv.pem"));
        key = QSslKey(read("srv.key"), QSsl::Rsa);
        return !ca.isEmpty() && !cert.isNull() && !key.isNull();
    }
};

class HttpsTest : public ServiceFixture {
protected:
    void TearDown() override {
        // The extra CA set belongs to HttpClient as a whole, so it is emptied on teardown;
        // otherwise a later test would still trust the test CA.
        HttpClient::setExtraCaCertificatesForTesting({});
        ServiceFixture::TearDown();
    }
};

TEST_F(HttpsTest, ATlsFailureDoesNotSpoilTheNextRequest) {
    TestPki trusted, unknown;
    // Two independent PKIs: only the first one's CA is trusted, so the second one's certificate
    // stands for an unknown authority.
    if (!trusted.make() || !unknown.make()) GTEST_SKIP() << "openssl is not available";
    HttpClient::setExtraCaCertificatesForTesting(trusted.ca);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<FakeBackoffice>()> failing;
    };
    const Case cases[] = {
        {"a certificate of an unknown authority",
         [&] { return std::make_unique<FakeBackoffice>(unknown.cert, unknown.key); }},
        {"a server without TLS", [] { return std::make_unique<FakeBackoffice>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto failing = c.failing();
        // The port is kept so that the fixed server can take the same address after the failing
        // one is gone.
        const quint16 port = failing->port();
        failing->usePreferences(true);
        EXPECT_THROW(await(WebService::get(WebService::getUri("lojas/1"))), morvane::TransportException);
        // The status call must fail with the same connection-failure text, so the failure also
        // shows on the auth path.
        EXPECT_EQ(await(AuthController::instance().status()), "Falha de conexão 4");
        // Freed before the fixed server binds the port it held.
        failing.reset();

        // The server is put right on the same address.
        FakeBackoffice fixed(trusted.cert, trusted.key, port);
        fixed.setLoja(1, {{"loja", 1}});
        EXPECT_EQ(await(WebService::get(WebService::getUri("lojas/1"))).statusCode, 200);
        EXPECT_EQ(await(AuthController::instance().status()), "2.5.0");
        // Over TLS as well, each request on a connection of its own.
        EXPECT_EQ(fixed.acceptedConnections(), 2);
    }
}

TEST_F(HttpsTest, CertificatesAreCheckedAndATestCaIsTrustedOnlyWhenSet) {
    TestPki pki;
    if (!pki.make()) GTEST_SKIP() << "openssl is not available";
    FakeBackoffice secure(pki.cert, pki.key);
    secure.usePreferences(true);
    secure.setLoja(1, {{"loja", 1}});

    // Before the test CA is registered, the freshly made chain is unknown to the client, so
    // certificate verification fails.
    EXPECT_THROW(await(WebService::get(WebService::getUri("lojas/1"))), morvane::TransportException);
    EXPECT_EQ(await(AuthController::instance().status()), "Falha de conexão 4");

    // The request succeeds once the test CA is registered, so trust comes from that set and not
    // from a disabled check.
    HttpClient::setExtraCaCertificatesForTesting(pki.ca);
    EXPECT_EQ(await(WebService::get(WebService::getUri("lojas/1"))).statusCode, 200);
    EXPECT_EQ(await(AuthController::instance().status()), "2.5.0");
}

}  // namespace
