/*
 * Checks that initKivra, given a preferences file path, opens the shared preferences on that file,
 * clears isPOS, and fills the loading overlay settings, appVersion and appTitle. It must do all
 * this without sending a message on the Pelkora channel and without any request to a server that
 * the stored settings point at.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "morvane/initializers.h"
#include "morvane/sharedpreferences_utils.h"
#include "pelkora/pelkora.h"
#include "tests/support/fake_backoffice.h"
#include "tests/support/service_test_support.h"

using lumivo::testing::await;
using morvane::PreferenceUtils;

namespace {

TEST(InitKivra, OpensPreferencesConfiguresTheOverlayAndContactsNobody) {
    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.json");
    // A server the stored settings point at, to see that nothing reaches it.
    lumivo::testing::FakeBackoffice server;
    // Preferences are opened before the fake server stores its address, so the later ip check
    // passes only if initKivra loads the file that already exists rather than starting an empty
    // one.
    PreferenceUtils::init(file);
    server.usePreferences();
    int bridgeCalls = 0;
    // Counts every message on the Pelkora method channel. The handler answers with an encoded
    // success, so a caller would not wait forever, and the test expects the count to stay at zero.
    pelkora::MethodChannel::setMessageHandler("Pelkora", [&](QByteArray) -> QCoro::Task<QByteArray> {
        ++bridgeCalls;
        co_return pelkora::MethodCodec::encodeSuccess(nullptr);
    });

    // Set to true beforehand, so reading false afterwards proves that initKivra writes the flag.
    morvane::isPOS = true;
    await(morvane::initKivra(file));
    // Gives queued work 50 ms to run, so a request or channel call started after initKivra returns
    // would still be counted.
    QTest::qWait(50);

    EXPECT_EQ(PreferenceUtils::prefs()->filePath(), file);
    EXPECT_EQ(PreferenceUtils::getString("ip"), "127.0.0.1");  // loaded from the file
    EXPECT_FALSE(morvane::isPOS);
    EXPECT_EQ(bridgeCalls, 0);
    EXPECT_TRUE(server.requests().isEmpty());

    const auto& s = morvane::loadingSettings();
    EXPECT_EQ(s.displayDuration, std::chrono::milliseconds(2000));
    EXPECT_EQ(s.indicator, morvane::LoadingSettings::Indicator::ThreeBounce);
    EXPECT_EQ(s.style, morvane::LoadingSettings::Style::Dark);
    EXPECT_EQ(s.indicatorSize, 45);
    EXPECT_EQ(s.radius, 10);
    EXPECT_TRUE(s.blockInput);
    EXPECT_FALSE(s.dimBackground);
    EXPECT_FALSE(s.dismissOnTap);
    EXPECT_EQ(morvane::appVersion, "250526A");
    EXPECT_EQ(morvane::appTitle, "Kivra Lumivo");
    // Removes the handler so that no later test reaches a lambda capturing this test's local
    // counter.
    pelkora::MethodChannel::setMessageHandler("Pelkora", {});
}

}  // namespace
