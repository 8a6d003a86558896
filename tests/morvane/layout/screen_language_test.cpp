// Every text the login screen and the connection dialog show is Brazilian
// Portuguese.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "morvane/layout/login.h"
#include "morvane/layout/modal_layer.h"
#include "morvane/layout/pre_config.h"
#include "tests/morvane/layout/screen_fixture.h"
#include "tests/support/fake_backoffice.h"
#include "tests/support/screen_texts.h"

using lumivo::testing::englishIn;
using lumivo::testing::FakeBackoffice;
using lumivo::testing::FakeResponse;
using lumivo::testing::shownTexts;
using lumivo::testing::waitUntil;

namespace {

// Checks the detector first. It returns the English words in order, leaves out the single letter
// "a", and finds nothing in Portuguese text or in the "Versão WEB Service" failure text.
TEST(ScreenTexts, EnglishWordsAreFound) {
    EXPECT_EQ(englishIn(QStringLiteral("the server address is not a valid host")),
              (QStringList{"the", "server", "address", "is", "not", "valid", "host"}));
    EXPECT_TRUE(englishIn(QStringLiteral("Endereço do servidor inválido")).isEmpty());
    EXPECT_TRUE(englishIn(QStringLiteral("Versão WEB Service: Falha de conexão 3")).isEmpty());
}

class ScreenLanguageTest : public lumivo::testing::ScreenTest {};

TEST_F(ScreenLanguageTest, LoginScreenAndConnectionDialogSpeakPortuguese) {
    FakeBackoffice server;
    server.usePreferences();
    // Every auth request is refused after 300 ms, so the "login under way" step sees the overlay
    // before the answer arrives.
    server.override("POST", QStringLiteral("/api/v2/auth"), [](const auto&) {
        auto r = FakeResponse::with(401, "no");
        r.delay = std::chrono::milliseconds(300);
        return r;
    });
    auto* login = showInWindow(new morvane::Login);
    // Each step builds on the state the previous one left, so the order of the array matters.
    struct Screen {
        const char* what;
        std::function<void()> arrange;
    } screens[] = {
        {"login screen", [] {}},
        {"login under way",
         [&] {
             QTest::mouseClick(login->loginButton(), Qt::LeftButton);
             // An ASSERT inside a lambda returns only from that lambda, so a failure here is
             // reported and the loop still collects texts.
             ASSERT_TRUE(morvane::LoadingOverlay::isShowing());
         }},
        {"connection dialog",
         [&] {
             // The refusal must finish before the dialog opens over the screen.
             ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }));
             login->configClick();
         }},
        {"connection tested",
         [&] {
             auto* dialog = login->findChild<morvane::PreConfig*>();
             ASSERT_NE(dialog, nullptr);
             QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
             ASSERT_TRUE(waitUntil([] { return morvane::LoadingOverlay::isShowing(); }));
         }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.what);
        s.arrange();
        // Collects every text shown anywhere in the window, including the overlay and dialog.
        const QStringList texts = shownTexts(window_.get());
        EXPECT_FALSE(texts.isEmpty());
        for (const QString& t : texts) EXPECT_EQ(englishIn(t), QStringList()) << t.toStdString();
    }
}

// What the login shows when its request cannot go out is the failure's own
// text: those texts must be Portuguese too.
TEST_F(ScreenLanguageTest, FailedLoginMessagesSpeakPortuguese) {
    struct Address {
        const char* ip;
        const char* port;
    } addresses[] = {{"not a host", "8080"}, {"127.0.0.1", "99999"}, {"", ""}};
    auto* login = showInWindow(new morvane::Login);
    for (const Address& a : addresses) {
        SCOPED_TRACE(std::string(a.ip) + ":" + a.port);
        morvane::PreferenceUtils::setString(QStringLiteral("ip"), QString::fromUtf8(a.ip));
        morvane::PreferenceUtils::setString(QStringLiteral("port"), QString::fromUtf8(a.port));
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }));
        // A failed connection leaves an overlay showing its failure text.
        ASSERT_TRUE(morvane::LoadingOverlay::isShowing());
        const QString message = overlay()->text();
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(englishIn(message), QStringList()) << message.toStdString();
        // Dismissed so that the next address starts with no overlay.
        morvane::LoadingOverlay::dismiss();
    }
}

}  // namespace
