/*
 * Builds the light and dark themes from fixed Material colour schemes and turns a theme into a
 * QPalette and a Qt style sheet. makeTheme fills a Theme with the scheme for its brightness plus
 * fixed component values. lightTheme and darkTheme cache that result in function statics, so each
 * is built on first use and afterwards returned by reference. palette() maps colour roles to
 * palette roles, and styleSheet() fills a template with rgba() strings for the button and
 * check-box rules.
 */
#include "morvane/constants/theme_constants.h"

namespace morvane {

namespace {

// QRgb carries alpha in its top byte, and fromRgba keeps it rather than forcing the colour opaque.
QColor argb(QRgb v) { return QColor::fromRgba(v); }

// Generated from the seed 0xFF016EAF with the Material colour utilities'
// Scheme.light / Scheme.dark (CorePalette tonal palettes: primary at the
// seed's hue with chroma max(48, seed chroma), secondary chroma 16, tertiary
// hue + 60 chroma 24, neutral chroma 4, neutral variant chroma 8).
ColorScheme lightScheme() {
    // The values are positional in ColorScheme's declaration order, primary first, so reordering
    // the struct's members would silently swap roles.
    return ColorScheme{
        argb(0xFF00629D), argb(0xFFFFFFFF), argb(0xFFCFE5FF), argb(0xFF001D34),
        argb(0xFF526070), argb(0xFFFFFFFF), argb(0xFFD5E4F7), argb(0xFF0E1D2A),
        argb(0xFF695779), argb(0xFFFFFFFF), argb(0xFFF0DBFF), argb(0xFF231532),
        argb(0xFFBA1A1A), argb(0xFFFFFFFF), argb(0xFFFFDAD6), argb(0xFF410002),
        argb(0xFFFCFCFF), argb(0xFF1A1C1E),
        argb(0xFFFCFCFF), argb(0xFF1A1C1E), argb(0xFFDEE3EB), argb(0xFF42474E),
        argb(0xFF72777F), argb(0xFFC2C7CF), argb(0xFF000000), argb(0xFF000000),
        argb(0xFF2F3033), argb(0xFFF1F0F4), argb(0xFF99CBFF),
    };
}

ColorScheme darkScheme() {
    return ColorScheme{
        argb(0xFF99CBFF), argb(0xFF003355), argb(0xFF004A78), argb(0xFFCFE5FF),
        argb(0xFFB9C8DA), argb(0xFF243240), argb(0xFF3A4857), argb(0xFFD5E4F7),
        argb(0xFFD4BEE6), argb(0xFF392A49), argb(0xFF504060), argb(0xFFF0DBFF),
        argb(0xFFFFB4AB), argb(0xFF690005), argb(0xFF93000A), argb(0xFFFFB4AB),
        argb(0xFF1A1C1E), argb(0xFFE2E2E5),
        argb(0xFF1A1C1E), argb(0xFFE2E2E5), argb(0xFF42474E), argb(0xFFC2C7CF),
        argb(0xFF8C9199), argb(0xFF42474E), argb(0xFF000000), argb(0xFF000000),
        argb(0xFFE2E2E5), argb(0xFF2F3033), argb(0xFF00629D),
    };
}

Theme makeTheme(Brightness brightness) {
    Theme t;
    t.brightness = brightness;
    t.seed = argb(Temas::seedColor);
    t.colors = brightness == Brightness::Light ? lightScheme() : darkScheme();
    t.inputBorder.side = argb(0xFF000000);
    t.drawerScrim = QColor(0, 0, 0, 31);
    t.bottomSheetBarrier = QColor(0, 0, 0, 31);
    t.searchBarShadow = QColor(0, 0, 0, 0);
    t.searchBarPadding = QMargins(16, 0, 16, 0);
    // Only the dark theme fixes this background to the seed. The light one leaves it empty, so
    // fabBackground() falls back to primaryContainer.
    if (brightness == Brightness::Dark) t.floatingActionButtonBackground = t.seed;
    return t;
}

// Qt style sheets take the rgba alpha as 0 to 255, which QColor::alpha() gives; a colour with
// alpha 0.08 writes 20 in that place.
QString css(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

}  // namespace

const Theme& Temas::lightTheme() {
    // The theme is built on the first call and kept for the run, so the returned reference stays
    // valid.
    static const Theme theme = makeTheme(Brightness::Light);
    return theme;
}

const Theme& Temas::darkTheme() {
    static const Theme theme = makeTheme(Brightness::Dark);
    return theme;
}

// The two-argument setColor calls fill every colour group, so the disabled overrides below must
// come after them or they would be overwritten.
QPalette Theme::palette() const {
    const ColorScheme& c = colors;
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.surfaceVariant);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    p.setColor(QPalette::Button, c.surface);
    p.setColor(QPalette::ButtonText, c.primary);
    p.setColor(QPalette::BrightText, c.onPrimary);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::ToolTipBase, c.inverseSurface);
    p.setColor(QPalette::ToolTipText, c.inverseOnSurface);
    p.setColor(QPalette::Light, c.surfaceVariant);
    p.setColor(QPalette::Midlight, c.surfaceVariant);
    p.setColor(QPalette::Mid, c.outlineVariant);
    p.setColor(QPalette::Dark, c.outline);
    p.setColor(QPalette::Shadow, c.shadow);
    QColor disabled = c.onSurface;
    disabled.setAlphaF(0.38f);
    // Disabled labels and text use onSurface at 38 percent opacity.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// Buttons carry a "variant" property ("filled" or "text"); both are stadium
// shaped, 40 high, as Material 3 draws them.
QString Theme::styleSheet() const {
    // The hover and pressed overlays are primary at 8 and 12 percent opacity, and the filled
    // button's pressed fill is primary.darker(115), which divides its value by 1.15.
    const ColorScheme& c = colors;
    QColor hover = c.primary;
    hover.setAlphaF(0.08f);
    QColor pressed = c.primary;
    pressed.setAlphaF(0.12f);
    QColor disabledText = c.onSurface;
    disabledText.setAlphaF(0.38f);
    QColor disabledFill = c.onSurface;
    disabledFill.setAlphaF(0.12f);
    // The first arg() call fills %1 to %9 in one pass and leaves %10, which the second call fills
    // with "light" or "dark". That picks the check-mark picture, such as check_dark.svg, from the
    // resources that ensureAssets registers. Any added marker must keep this numbering order.
    return QStringLiteral(
               "QWidget { color: %1; }\n"
               // The focus ring (ButtonFocus) stands in for the style's dotted rectangle.
               "QPushButton { outline: none; }\n"
               "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }\n"
               "QPushButton[variant=\"filled\"] { background: %2; color: %3; border: none;"
               " border-radius: 20px; min-height: 40px; padding: 0 24px; font-weight: 500; }\n"
               "QPushButton[variant=\"filled\"]:pressed { background: %4; }\n"
               "QPushButton[variant=\"filled\"]:disabled { background: %9; color: %8; }\n"
               "QPushButton[variant=\"text\"] { background: transparent; color: %2; border: none;"
               " border-radius: 20px; min-height: 40px; padding: 0 12px; font-weight: 500; }\n"
               "QPushButton[variant=\"text\"]:hover { background: %5; }\n"
               "QPushButton[variant=\"text\"]:pressed { background: %6; }\n"
               "QPushButton[variant=\"text\"]:disabled { color: %8; }\n"
               "QCheckBox { background: transparent; }\n"
               "QCheckBox::indicator { width: 18px; height: 18px; border-radius: 2px;"
               " border: 2px solid %7; background: transparent; }\n"
               "QCheckBox::indicator:checked { border: 2px solid %2; background: %2;"
               " image: url(:/morvane/assets/check_%10.svg); }\n")
        .arg(css(c.onSurface), css(c.primary), css(c.onPrimary), css(c.primary.darker(115)),
             css(hover), css(pressed), css(c.onSurfaceVariant), css(disabledText),
             css(disabledFill))
        .arg(brightness == Brightness::Light ? QStringLiteral("light") : QStringLiteral("dark"));
}

}  // namespace morvane
