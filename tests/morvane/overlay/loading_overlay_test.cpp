/*
 * Drives LoadingOverlay over a shown window with a button beneath it. It checks that a status
 * stays until dismissed and that messages close after the shared display time. Taps must neither
 * reach the button nor close a message unless the call asked for it, and keys must still reach the
 * focused widget. A new show replaces the previous one. OverlayHost::current follows the newest
 * live host, and with no host the calls do nothing.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "morvane/overlay/loading_overlay.h"
#include "tests/morvane/layout/screen_fixture.h"

using morvane::LoadingOverlay;
using Kind = morvane::LoadingOverlay::Kind;
using lumivo::testing::waitUntil;

namespace {

class LoadingOverlayTest : public lumivo::testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The button fills a 600 by 400 window, and clicks_ counts only the clicks that get
        // through to it.
        button_ = showInWindow(new QPushButton(QStringLiteral("behind")), {600, 400});
        QObject::connect(button_, &QPushButton::clicked, [this] { ++clicks_; });
    }
    QPushButton* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(LoadingOverlayTest, FollowsTheSettingsThatConfigLoadingWrites) {
    // The values themselves are checked with configLoading.
    EXPECT_EQ(&LoadingOverlay::settings(), &morvane::loadingSettings());
    EXPECT_EQ(LoadingOverlay::settings().displayDuration, std::chrono::milliseconds(2000));
}

TEST_F(LoadingOverlayTest, StatusStaysUntilDismissedAndBlocksTapsBehind) {
    LoadingOverlay::show(QStringLiteral("Carregando..."));
    EXPECT_TRUE(LoadingOverlay::isShowing());
    EXPECT_EQ(overlay()->kind(), Kind::Status);
    EXPECT_EQ(overlay()->text(), QStringLiteral("Carregando..."));
    EXPECT_FALSE(overlay()->autoCloseActive());
    // Three dots side by side, 45 px high, in the box.
    EXPECT_GE(overlay()->boxRect().width(), 90);
    EXPECT_GE(overlay()->boxRect().height(), 45);

    // Clicks on the button's spot and on the box are both taken by the overlay, and a status does
    // not close on a tap.
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, button_->geometry().center());
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, overlay()->boxRect().center());
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(LoadingOverlay::isShowing());
    // What is under the pointer is the overlay, not the button.
    EXPECT_EQ(window_->childAt(button_->geometry().center()), overlay());

    LoadingOverlay::dismiss();
    EXPECT_FALSE(LoadingOverlay::isShowing());
    QTest::mouseClick(button_, Qt::LeftButton);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(LoadingOverlayTest, MessagesCloseByThemselvesAfterTheDisplayTime) {
    LoadingOverlay::settings().displayDuration = std::chrono::milliseconds(150);
    // Each message kind, shown with tap-to-close off, swallows a click and closes itself no sooner
    // than the 150 ms display time, less 10 ms of slack.
    for (auto show : {&LoadingOverlay::showError, &LoadingOverlay::showInfo,
                      &LoadingOverlay::showSuccess}) {
        QElapsedTimer clock;
        clock.start();
        show(QStringLiteral("Produto não encontrado"), false);
        EXPECT_TRUE(LoadingOverlay::isShowing());
        QTest::mouseClick(overlay(), Qt::LeftButton, {}, button_->geometry().center());
        EXPECT_EQ(clicks_, 0);
        ASSERT_TRUE(waitUntil([] { return !LoadingOverlay::isShowing(); }, 2000));
        EXPECT_GE(clock.elapsed(), 140);
    }
}

TEST_F(LoadingOverlayTest, DefaultDisplayTimeIsTwoSeconds) {
    LoadingOverlay::showError(QStringLiteral("x"));
    // At 1800 ms the message is still up, and it must close within the next second, which matches
    // the 2000 ms default.
    QTest::qWait(1800);
    EXPECT_TRUE(LoadingOverlay::isShowing());
    EXPECT_TRUE(waitUntil([] { return !LoadingOverlay::isShowing(); }, 1000));
}

TEST_F(LoadingOverlayTest, ATapClosesAMessageOnlyWhenTheCallAskedForIt) {
    // Without the second argument a tap does not close a message. With true, a tap anywhere, even
    // at 5,5 outside the box, closes it, and the tap still does not reach the button.
    LoadingOverlay::showError(QStringLiteral("sem tap"));
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, overlay()->boxRect().center());
    EXPECT_TRUE(LoadingOverlay::isShowing());

    LoadingOverlay::showError(QStringLiteral("com tap"), true);
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(LoadingOverlay::isShowing());
    EXPECT_EQ(clicks_, 0);
}

TEST_F(LoadingOverlayTest, ANewShowReplacesThePreviousAndCancelsItsAutoClose) {
    LoadingOverlay::settings().displayDuration = std::chrono::milliseconds(100);
    LoadingOverlay::showInfo(QStringLiteral("primeira"));
    // A status shown over a message cancels the message's timer, so it is still up after 250 ms
    // against a 100 ms display time.
    LoadingOverlay::show(QStringLiteral("Logando"));
    EXPECT_FALSE(overlay()->autoCloseActive());
    QTest::qWait(250);
    EXPECT_EQ(overlay()->kind(), Kind::Status);
    EXPECT_EQ(overlay()->text(), QStringLiteral("Logando"));

    // A message after a message starts its own full display time.
    LoadingOverlay::settings().displayDuration = std::chrono::milliseconds(300);
    LoadingOverlay::showInfo(QStringLiteral("a"));
    QTest::qWait(200);
    // b appears 200 ms into a's 300 ms and is still up 200 ms later, because its own timer started
    // when it was shown.
    LoadingOverlay::showError(QStringLiteral("b"));
    QTest::qWait(200);
    EXPECT_EQ(overlay()->text(), QStringLiteral("b"));
    EXPECT_TRUE(waitUntil([] { return !LoadingOverlay::isShowing(); }, 1000));
}

TEST_F(LoadingOverlayTest, KeyboardInputStillReachesTheFocusedWidget) {
    int presses = 0;
    button_->setFocus();
    QObject::connect(button_, &QPushButton::pressed, [&] { ++presses; });
    LoadingOverlay::show(QStringLiteral("Carregando..."));
    // A null widget sends the key to the focused widget, so Space presses the button once even
    // with the overlay up.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);
    EXPECT_EQ(presses, 1);
}

// Hosts act as a stack by lifetime. Destroying the newer host makes the older one current again,
// and destroying the last leaves null.
TEST(OverlayHost, TheNewestLiveHostIsTheCurrentOne) {
    auto first = std::make_unique<morvane::OverlayHost>(nullptr);
    {
        morvane::OverlayHost second(nullptr);
        EXPECT_EQ(morvane::OverlayHost::current(), &second);
    }
    EXPECT_EQ(morvane::OverlayHost::current(), first.get());
    first.reset();
    EXPECT_EQ(morvane::OverlayHost::current(), nullptr);
    // Without a host the calls do nothing.
    LoadingOverlay::show(QStringLiteral("x"));
    EXPECT_FALSE(LoadingOverlay::isShowing());
}

}  // namespace
