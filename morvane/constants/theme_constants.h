#pragma once
// The two visual themes of the system, both derived from one seed colour.

#include <QColor>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <optional>

namespace morvane {

enum class Brightness { Light, Dark };

// Material 3 colour roles.
struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor background, onBackground;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, inverseOnSurface, inversePrimary;
};

struct InputBorderStyle {
    QColor side{0xFF, 0xFF, 0xFF, 0};
    double width = 1;
    double radius = 4;
    double labelGap = 4;
};

struct Theme {
    Brightness brightness = Brightness::Light;
    bool useMaterial3 = true;
    QColor seed;
    ColorScheme colors;

    // Every state of a text input that does not set its own border.
    InputBorderStyle inputBorder;
    bool inputDense = false;
    bool inputFilled = false;

    QColor drawerScrim;
    QColor bottomSheetBarrier;
    double searchViewElevation = 4;
    double searchBarElevation = 4;
    QColor searchBarShadow;
    QMargins searchBarPadding;
    // Absent: the toolkit's default (primary container).
    std::optional<QColor> floatingActionButtonBackground;

    // Text sizes of the type scale the screens use.
    double titleLargeSize = 22;
    double titleMediumSize = 16;
    double bodySize = 14;

    QColor fabBackground() const {
        return floatingActionButtonBackground.value_or(colors.primaryContainer);
    }
    QPalette palette() const;
    QString styleSheet() const;
};

class Temas {
public:
    Temas() = delete;

    static const Theme& lightTheme();
    static const Theme& darkTheme();
    static constexpr QRgb seedColor = 0xFF016EAF;
};

}  // namespace morvane
