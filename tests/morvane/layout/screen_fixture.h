#pragma once
// A clean start for screen tests: an empty preferences file, a fresh session
// controller on an in-memory secure store, the light theme, the kiosk's
// overlay settings, and one window holding the screen under an overlay host.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "morvane/auth/auth_controller.h"
#include "morvane/constants/appearance.h"
#include "morvane/initializers.h"
#include "morvane/overlay/loading_overlay.h"
#include "morvane/secure_store.h"
#include "morvane/sharedpreferences_utils.h"
#include "tests/support/service_test_support.h"

namespace lumivo::testing {

class SwitchableAppearance : public morvane::SystemAppearance {
public:
    explicit SwitchableAppearance(bool dark) : dark_(dark) {}
    bool prefersDark() const override { return dark_; }

private:
    bool dark_;
};

inline void useTheme(bool dark) {
    morvane::ThemeController::instance().setAppearance(std::make_unique<SwitchableAppearance>(dark));
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        morvane::PreferenceUtils::init(dir_.filePath(QStringLiteral("preferences.json")));
        secure_ = std::make_shared<morvane::MemorySecureStore>();
        morvane::AuthController::resetForTesting();
        morvane::AuthController::setSettings({.storage = secure_,
                                              .sessionTimeout = std::chrono::milliseconds(15000),
                                              .statusTimeout = std::chrono::milliseconds(3000),
                                              .now = {}});
        useTheme(false);
        morvane::configLoading();
    }

    void TearDown() override {
        window_.reset();
        QApplication::processEvents();
        morvane::AuthController::resetForTesting();
        morvane::loadingSettings() = morvane::LoadingSettings{};
    }

    // Shows `screen` in a window of the given size under an overlay host.
    template <class W>
    W* showInWindow(W* screen, QSize size = {1280, 800}) {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        host_ = new morvane::OverlayHost(screen);
        layout->addWidget(host_);
        window_->resize(size);
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return screen;
    }

    morvane::LoadingOverlay* overlay() const { return host_->overlay(); }

    QTemporaryDir dir_;
    std::shared_ptr<morvane::MemorySecureStore> secure_;
    std::unique_ptr<QWidget> window_;
    morvane::OverlayHost* host_ = nullptr;
};

}  // namespace lumivo::testing
