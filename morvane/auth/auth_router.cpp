/*
 * Shows one screen at a time inside the router and replaces it whenever the session's signed-in
 * state changes. The constructor shows a progress indicator and registers as the session stream's
 * only listener. onEvent ignores repeated states and builds a login navigator for false, the
 * builder's page for true, or a bare logout button when no builder was given. show retires the old
 * screen and emits viewChanged.
 */
#include "morvane/auth/auth_router.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include "morvane/auth/auth_controller.h"
#include "morvane/layout/login.h"
#include "morvane/layout/progress_indicator.h"
#include "morvane/overlay/loading_overlay.h"

// Info lines are off unless logging rules enable this category.
Q_LOGGING_CATEGORY(lcRouter, "morvane.router", QtWarningMsg)

namespace morvane {

namespace {

QWidget* centred(QWidget* inner) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(inner, 0, Qt::AlignCenter);
    return box;
}

QCoro::Task<void> logOutDetached() {
    try {
        co_await AuthController::instance().logOut();
    } catch (const std::exception& e) {
        qWarning() << "logout:" << e.what();
    }
}

}  // namespace

AuthRouter::AuthRouter(PageBuilder child, QWidget* parent) : QWidget(parent), child_(std::move(child)) {
    setObjectName(QStringLiteral("authRouter"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    show(View::Progress, centred(new CircularProgressIndicator));
    // This router is the listener's context, so events stop once it is destroyed; building a
    // second router throws StateError.
    AuthController::instance().stream().listen(this, [this](bool signedIn) { onEvent(signedIn); });
}

Login* AuthRouter::loginScreen() const {
    return view_ == View::Login && current_ ? current_->findChild<Login*>() : nullptr;
}

void AuthRouter::onEvent(bool signedIn) {
    // The first event always passes, since last_ starts empty.
    if (last_ == signedIn) return;
    last_ = signedIn;
    if (!signedIn) {
        // The signed-out navigator: its only page is a fresh login screen.
        auto* navigator = new QWidget;
        navigator->setObjectName(QStringLiteral("loginNavigator"));
        auto* layout = new QVBoxLayout(navigator);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new Login);
        show(View::Login, navigator);
    } else if (child_) {
        show(View::Child, child_());
    } else {
        auto* logout = new QPushButton(QStringLiteral("Logout"));
        logout->setProperty("variant", "filled");
        // Sign-out runs detached, and its failures are only logged.
        connect(logout, &QPushButton::clicked, this, [] { logOutDetached(); });
        show(View::Logout, centred(logout));
    }
}

void AuthRouter::show(View view, QWidget* widget) {
    if (current_) {
        // Later: the old screen may be the sender of what led here.
        current_->hide();
        current_->deleteLater();
    }
    view_ = view;
    current_ = widget;
    layout()->addWidget(widget);
    widget->show();
    qCInfo(lcRouter) << "view" << static_cast<int>(view);
    emit viewChanged(view);
}

QWidget* authRouter(PageBuilder child) { return new OverlayHost(new AuthRouter(std::move(child))); }

}  // namespace morvane
