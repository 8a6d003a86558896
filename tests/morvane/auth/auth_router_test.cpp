/*
 * Tests that AuthRouter shows a progress view until the first sign-in event and then moves between
 * the login screen, a page from its builder, and a logout button, driven by signed-in values on
 * AuthController's shared stream. The fixture shows each router in a window, counts how often the
 * builder runs, and pushes events. Events arrive on a later pass of the event loop, so each check
 * waits for the view it expects. The tests also check that each sign-in rebuilds the page, that a
 * repeated event keeps the widgets as they are, that the loading overlay stays on top, and that
 * authRouter wraps the router in an OverlayHost.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "morvane/auth/auth_router.h"
#include "morvane/layout/login.h"
#include "morvane/layout/modal_layer.h"
#include "morvane/layout/progress_indicator.h"
#include "tests/morvane/layout/screen_fixture.h"
#include "tests/support/fake_backoffice.h"

using lumivo::testing::waitUntil;
using morvane::AuthController;
using morvane::AuthRouter;
using morvane::LoadingOverlay;
using View = morvane::AuthRouter::View;

namespace {

class AuthRouterTest : public lumivo::testing::ScreenTest {
protected:
    // A router whose signed-in page counts its builds.
    AuthRouter* open(bool withChild = true) {
        // A default builder is empty; a router given one shows View::Logout after sign-in instead
        // of a page, as the logout test relies on.
        morvane::PageBuilder builder;
        if (withChild)
            builder = [this] {
                ++builds_;
                return new QLabel(QStringLiteral("pagina"));
            };
        // The builder is copied into the router, so the lambda's capture of this keeps builds_
        // counting for the whole test.
        auto* router = new AuthRouter(builder);
        showInWindow(router);
        return router;
    }
    // The controller is a singleton, so every router built in the test sees this value.
    void send(bool signedIn) { AuthController::instance().stream().add(signedIn); }
    // Events reach the router on a later pass of the event loop.
    bool waitFor(AuthRouter* r, View v) { return waitUntil([&] { return r->view() == v; }); }

    // Compared against the number of sign-ins to prove when the page is built and when it is
    // reused.
    int builds_ = 0;
};

TEST_F(AuthRouterTest, ProgressUntilTheFirstEventThenTheLoginScreen) {
    // Built directly rather than through open(), so the view can be checked before the router is
    // ever shown.
    auto* router = new AuthRouter([this] {
        ++builds_;
        return new QLabel;
    });
    EXPECT_EQ(router->view(), View::Progress);
    EXPECT_NE(router->currentWidget()->findChild<morvane::CircularProgressIndicator*>(), nullptr);
    showInWindow(router);
    // Nothing stored: the restore reports false.
    ASSERT_TRUE(waitFor(router, View::Login));
    ASSERT_NE(router->loginScreen(), nullptr);
    // No sign-in happened, so the builder must not have run.
    EXPECT_EQ(builds_, 0);
}

TEST_F(AuthRouterTest, EverySignInBuildsThePageAnew) {
    auto* router = open();
    ASSERT_TRUE(waitFor(router, View::Login));
    send(true);
    ASSERT_TRUE(waitFor(router, View::Child));
    EXPECT_EQ(builds_, 1);
    QPointer<QWidget> first = router->currentWidget();
    send(false);
    ASSERT_TRUE(waitFor(router, View::Login));
    // One more event pass lets the old page, if its removal is deferred, be gone before the
    // QPointer is checked.
    QApplication::processEvents();
    EXPECT_TRUE(first.isNull());
    send(true);
    ASSERT_TRUE(waitFor(router, View::Child));
    EXPECT_EQ(builds_, 2);
}

TEST_F(AuthRouterTest, ARepeatedEventChangesNothingShown) {
    auto* router = open();
    ASSERT_TRUE(waitFor(router, View::Login));
    auto* login = router->loginScreen();
    // Typed text and an open dialog are markers: if a repeated false event rebuilt the login
    // screen, both would be lost.
    login->matrController()->setText(QStringLiteral("42"));
    QPointer<morvane::ModalLayer> dialog = login->configClick();
    send(false);
    // Nothing should change, so there is no view to wait for; a fixed delay gives the event time
    // to arrive.
    QTest::qWait(50);
    EXPECT_EQ(router->loginScreen(), login);
    EXPECT_FALSE(dialog.isNull());
    EXPECT_EQ(login->matrField()->text(), QStringLiteral("42"));

    send(true);
    ASSERT_TRUE(waitFor(router, View::Child));
    QApplication::processEvents();
    // The sign-in took the login navigator away, dialog included.
    EXPECT_TRUE(dialog.isNull());
    QWidget* page = router->currentWidget();
    // A second true event must keep the same page, so builds_ stays at 1.
    send(true);
    QTest::qWait(50);
    EXPECT_EQ(router->currentWidget(), page);
    EXPECT_EQ(builds_, 1);
}

TEST_F(AuthRouterTest, WithoutAPageALogoutButtonSignsOut) {
    auto* router = open(false);
    ASSERT_TRUE(waitFor(router, View::Login));
    send(true);
    ASSERT_TRUE(waitFor(router, View::Logout));
    auto* logout = router->currentWidget()->findChild<QPushButton*>();
    ASSERT_NE(logout, nullptr);
    EXPECT_EQ(logout->text(), QStringLiteral("Logout"));
    // The click itself signs out, and the router goes back to Login with no event sent from the
    // test.
    QTest::mouseClick(logout, Qt::LeftButton);
    ASSERT_TRUE(waitFor(router, View::Login));
}

TEST_F(AuthRouterTest, TheOverlayStaysUpWhileTheRouterSwitches) {
    auto* router = open();
    ASSERT_TRUE(waitFor(router, View::Login));
    // The overlay goes up before the sign-in, so the check is that the view switch does not hide
    // or reset it.
    LoadingOverlay::show(QStringLiteral("Logando"));
    send(true);
    ASSERT_TRUE(waitFor(router, View::Child));
    EXPECT_EQ(overlay()->text(), QStringLiteral("Logando"));
    // Still above the new page.
    const QPoint centre = router->mapTo(window_.get(), router->rect().center());
    EXPECT_EQ(window_->childAt(centre), overlay());
    send(false);
    ASSERT_TRUE(waitFor(router, View::Login));
    EXPECT_TRUE(LoadingOverlay::isShowing());
}

TEST_F(AuthRouterTest, TheRouterBuilderPutsTheOverlayHostOutermost) {
    // An empty builder is enough here, because only the widget nesting is checked; the unique_ptr
    // deletes the whole tree at the end.
    std::unique_ptr<QWidget> root(morvane::authRouter({}));
    auto* host = qobject_cast<morvane::OverlayHost*>(root.get());
    ASSERT_NE(host, nullptr);
    EXPECT_NE(qobject_cast<AuthRouter*>(host->child()), nullptr);
}

}  // namespace
