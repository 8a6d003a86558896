#pragma once
// What the kiosk shows under the loading overlay, following the session's
// signed-in events: a progress indicator until the first one, the pages while
// signed in, the login screen while signed out.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace morvane {

class Login;

// Builds the page shown while signed in; called anew after every sign-in.
using PageBuilder = std::function<QWidget*()>;

class AuthRouter : public QWidget {
    Q_OBJECT
public:
    enum class View { Progress, Child, Logout, Login };

    // Listens to AuthController's stream from here on (its one listener).
    explicit AuthRouter(PageBuilder child = {}, QWidget* parent = nullptr);

    View view() const { return view_; }
    // The widget shown now: the indicator, the page, the logout button or
    // the login navigator.
    QWidget* currentWidget() const { return current_; }
    // The login screen while signed out, else null.
    Login* loginScreen() const;

signals:
    void viewChanged(morvane::AuthRouter::View view);

private:
    void onEvent(bool signedIn);
    void show(View view, QWidget* widget);

    PageBuilder child_;
    View view_ = View::Progress;
    std::optional<bool> last_;
    QPointer<QWidget> current_;
};

// The root view's page builder: the loading-overlay host around a new
// session router, so an overlay stays up while the router switches screens.
QWidget* authRouter(PageBuilder child);

}  // namespace morvane
