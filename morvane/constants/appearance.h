#pragma once
// Which of the two themes is in force: the operating system's light or dark
// setting, re-read whenever the platform reports a change.

#include <QObject>
#include <memory>

#include "morvane/constants/theme_constants.h"

namespace morvane {

class SystemAppearance {
public:
    virtual ~SystemAppearance() = default;
    virtual bool prefersDark() const = 0;
};

// Windows: the personalisation value "AppsUseLightTheme" (0 is dark).
// Elsewhere: always light.
class PlatformAppearance : public SystemAppearance {
public:
    bool prefersDark() const override;
};

// Holds the theme in force and pushes it into the application (palette and
// style sheet); custom-painted widgets listen to themeChanged.
class ThemeController : public QObject {
    Q_OBJECT
public:
    static ThemeController& instance();

    const Theme& current() const;
    bool isDark() const { return dark_; }

    // Replaces the source of the OS setting and re-applies at once.
    void setAppearance(std::unique_ptr<SystemAppearance> appearance);
    // Re-reads the OS setting; re-themes only on a change.
    void refresh();

signals:
    void themeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ThemeController();
    void apply();

    std::unique_ptr<SystemAppearance> appearance_;
    bool dark_ = false;
    bool applying_ = false;
};

// Registers the library's pictures (logo, check mark) with Qt's resources.
void ensureAssets();

// Shorthand for the theme in force.
inline const Theme& currentTheme() { return ThemeController::instance().current(); }

}  // namespace morvane
