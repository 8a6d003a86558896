// The HTTP client across application objects made and ended one after
// another, without a QApplication: its network manager belongs to the
// application of the moment and ends with it, even with a request in flight.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <memory>
#include <string>

#include "morvane/http_client.h"
#include "tests/support/fake_backoffice.h"
#include "tests/support/service_test_support.h"

using lumivo::testing::await;
using lumivo::testing::FakeBackoffice;
using lumivo::testing::FakeResponse;
using morvane::HttpClient;
using morvane::HttpRequest;

namespace {

QCoro::Task<void> sendNotingFailure(HttpRequest request, std::string* failure) {
    try {
        co_await HttpClient::send(std::move(request));
    } catch (const std::exception& e) {
        *failure = e.what();
    }
}

TEST(HttpClientPhases, EachApplicationHasItsOwnManagerThatEndsWithIt) {
    int argc = 1;
    char name[] = "http_client_phases";
    char* argv[] = {name, nullptr};
    struct Phase {
        const char* name;
        bool leaveARequestInFlight;
    };
    const Phase phases[] = {
        {"first", false}, {"a request in flight at the end", true}, {"after it", false}};
    std::vector<QCoro::Task<void>> inFlight;
    std::string failure;
    for (const auto& p : phases) {
        SCOPED_TRACE(p.name);
        // Without an application nothing is sent.
        EXPECT_THROW(HttpClient::networkManager(), morvane::StateError);
        auto app = std::make_unique<QCoreApplication>(argc, argv);
        QPointer<QNetworkAccessManager> manager;
        {
            FakeBackoffice server;
            server.override("GET", "/parado", FakeResponse::hanging());
            HttpRequest request;
            request.method = "POST";
            request.url = QUrl(server.origin() + "/api/v2/status");
            EXPECT_EQ(await(HttpClient::send(request)).statusCode, 200);
            manager = HttpClient::networkManager();
            ASSERT_FALSE(manager.isNull());
            EXPECT_EQ(manager->parent(), app.get());
            EXPECT_EQ(manager->thread(), app->thread());
            if (p.leaveARequestInFlight) {
                HttpRequest hung;
                hung.url = QUrl(server.origin() + "/parado");
                inFlight.push_back(sendNotingFailure(hung, &failure));
                ASSERT_TRUE(lumivo::testing::waitUntil(
                    [&] { return !server.requestsTo("/parado").isEmpty(); }));
            }
        }
        // No event is handled after the server has gone: a request left is
        // still waiting for its reply.
        app.reset();
        EXPECT_TRUE(manager.isNull());
        // The request cut off with its manager ends as a failure of its own.
        EXPECT_EQ(HttpClient::requestsInFlight(), 0);
        if (p.leaveARequestInFlight) {
            EXPECT_EQ(failure, "Requisição interrompida");
        }
    }
}

}  // namespace
