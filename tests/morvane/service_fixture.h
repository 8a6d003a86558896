#pragma once
// A fresh preferences file, an in-memory secure store, a fake back-office the
// preferences point at, and no session controller yet.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "morvane/auth/auth_controller.h"
#include "morvane/secure_store.h"
#include "morvane/sharedpreferences_utils.h"
#include "morvane/webservice.h"
#include "tests/support/fake_backoffice.h"
#include "tests/support/service_test_support.h"

namespace lumivo::testing {

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        morvane::PreferenceUtils::init(dir.filePath(QStringLiteral("prefs.json")));
        store = std::make_shared<morvane::MemorySecureStore>();
        settings.storage = store;
        settings.sessionTimeout = std::chrono::milliseconds(1500);
        settings.statusTimeout = std::chrono::milliseconds(300);
        morvane::AuthController::setSettings(settings);
        morvane::WebService::setRequestTimeout(std::chrono::milliseconds(1500));
        server = std::make_unique<FakeBackoffice>();
        server->usePreferences();
    }

    void TearDown() override {
        // Requests left running (a revoke nobody awaits, a logo) end against
        // the server while it is still there.
        EXPECT_TRUE(waitUntil([] { return morvane::HttpClient::requestsInFlight() == 0; }))
            << morvane::HttpClient::requestsInFlight() << " request(s) still running";
        morvane::AuthController::resetForTesting();
        morvane::AuthController::setSettings({});
        morvane::WebService::customHeaders.clear();
        morvane::WebService::setRequestTimeout(std::chrono::milliseconds(15000));
    }

public:
    // Applies changed settings to the controller created next.
    void applySettings() { morvane::AuthController::setSettings(settings); }

    QTemporaryDir dir;
    std::shared_ptr<morvane::MemorySecureStore> store;
    morvane::AuthController::Settings settings;
    std::unique_ptr<FakeBackoffice> server;
};

}  // namespace lumivo::testing
