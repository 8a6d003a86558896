/*
 * Keeps the running Qt application on the light or dark theme that matches the operating system. A
 * single ThemeController reads the preference through a replaceable SystemAppearance into dark_.
 * apply() then pushes the chosen Theme's palette and style sheet into the application and emits
 * themeChanged. An application-wide event filter turns ThemeChange events into refresh(), which
 * re-applies only when the preference has flipped.
 */
#include "morvane/constants/appearance.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>

#include "morvane/layout/focus_ring.h"

// The library is static: its pictures are linked in only when asked for.
static void initMorvaneAssets() { Q_INIT_RESOURCE(morvane_assets); }

namespace morvane {

void ensureAssets() {
    // The static's initialiser runs only on the first call, so resources are registered once
    // however often this is called.
    static const bool done = (initMorvaneAssets(), true);
    (void)done;
}

bool PlatformAppearance::prefersDark() const {
#ifdef Q_OS_WIN
    QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    // A missing value defaults to 1, which reads as light.
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
#else
    return false;
#endif
}

ThemeController& ThemeController::instance() {
    static ThemeController* controller = new ThemeController;  // lives for the run
    return *controller;
}

ThemeController::ThemeController() : appearance_(std::make_unique<PlatformAppearance>()) {
    ensureAssets();
    dark_ = appearance_->prefersDark();
    // If the controller is created before the QApplication exists, it installs no filter and
    // applies nothing.
    if (qApp) {
        qApp->installEventFilter(this);
        ButtonFocus::install();
        apply();
    }
}

const Theme& ThemeController::current() const {
    return dark_ ? Temas::darkTheme() : Temas::lightTheme();
}

void ThemeController::setAppearance(std::unique_ptr<SystemAppearance> appearance) {
    appearance_ = std::move(appearance);
    dark_ = appearance_->prefersDark();
    apply();
}

void ThemeController::refresh() {
    const bool dark = appearance_->prefersDark();
    if (dark == dark_) return;
    dark_ = dark;
    apply();
}

void ThemeController::apply() {
    // Setting the palette and style sheet can itself raise ThemeChange events, and the flag stops
    // eventFilter from re-reading the setting while they arrive.
    applying_ = true;
    const Theme& theme = current();
    QApplication::setPalette(theme.palette());
    if (auto* app = qobject_cast<QApplication*>(qApp)) app->setStyleSheet(theme.styleSheet());
    applying_ = false;
    emit themeChanged();
}

bool ThemeController::eventFilter(QObject* watched, QEvent* event) {
    // Windows reports a changed personalisation setting as a theme change,
    // delivered to every window.
    if (event->type() == QEvent::ThemeChange && !applying_) refresh();
    return QObject::eventFilter(watched, event);
}

}  // namespace morvane
