#pragma once
// The root view: the one window, its theme and locale, and every page under
// the loading overlay and the session router.

#include <QWidget>

#include "morvane/auth/auth_router.h"

namespace lumivo {

class Lumivo : public QWidget {
    Q_OBJECT
public:
    // `home`: the page shown while signed in, built anew after each sign-in.
    explicit Lumivo(morvane::PageBuilder home, QWidget* parent = nullptr);

    morvane::AuthRouter* router() const { return router_; }

    // Brazilian Portuguese, with Qt's own translations of its stock texts.
    // Safe to call more than once.
    static void installLocale();

private:
    morvane::AuthRouter* router_;
};

}  // namespace lumivo
