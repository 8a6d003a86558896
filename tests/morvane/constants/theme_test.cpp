/*
 * Checks the light and dark Temas themes: colour roles derived from one seed colour, fixed
 * settings for inputs, scrims and search bars, and the floating action button colour. It then
 * flips the system theme setting through the test helper and checks that a shown Login screen
 * follows. The field border, the logo tint, the application palette and the rendered logo pixels
 * must all match each theme in turn. A last test checks that PlatformAppearance reports a light
 * preference on builds other than Windows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "morvane/constants/appearance.h"
#include "morvane/constants/theme_constants.h"
#include "morvane/data_form/base/base_text_field.h"
#include "morvane/layout/login.h"
#include "morvane/layout/logo.h"
#include "tests/morvane/layout/screen_fixture.h"

using morvane::Temas;

namespace {

TEST(Temas, SchemesComeFromTheSeedColour) {
    const auto& light = Temas::lightTheme();
    const auto& dark = Temas::darkTheme();
    // Both themes share the same seed; they differ only in the roles derived from it.
    EXPECT_EQ(light.seed.rgba(), 0xFF016EAFu);
    EXPECT_EQ(dark.seed.rgba(), 0xFF016EAFu);
    struct Case {
        const char* role;
        QColor got;
        QRgb expected;
    } cases[] = {
        {"light primary", light.colors.primary, 0xFF00629D},
        {"light onSecondary", light.colors.onSecondary, 0xFFFFFFFF},
        {"light onSurface", light.colors.onSurface, 0xFF1A1C1E},
        {"dark primary", dark.colors.primary, 0xFF99CBFF},
        {"dark onSecondary", dark.colors.onSecondary, 0xFF243240},
        {"dark onSurface", dark.colors.onSurface, 0xFFE2E2E5},
        {"dark surface", dark.colors.surface, 0xFF1A1C1E},
    };
    // The role name labels a failing case, since the colours alone would not say which one
    // differs.
    for (const auto& c : cases) EXPECT_EQ(c.got.rgba(), c.expected) << c.role;
}

TEST(Temas, ExplicitSettings) {
    // Each setting is checked on both themes, so neither theme can drift from the other.
    for (const auto* t : {&Temas::lightTheme(), &Temas::darkTheme()}) {
        EXPECT_TRUE(t->useMaterial3);
        EXPECT_EQ(t->inputBorder.side.rgba(), 0xFF000000u);
        EXPECT_EQ(t->inputBorder.width, 1);
        EXPECT_EQ(t->inputBorder.radius, 4);
        EXPECT_EQ(t->inputBorder.labelGap, 4);
        EXPECT_FALSE(t->inputDense);
        EXPECT_FALSE(t->inputFilled);
        EXPECT_EQ(t->drawerScrim, QColor(0, 0, 0, 31));
        EXPECT_EQ(t->bottomSheetBarrier, QColor(0, 0, 0, 31));
        EXPECT_EQ(t->searchViewElevation, 4);
        EXPECT_EQ(t->searchBarElevation, 4);
        EXPECT_EQ(t->searchBarShadow.alpha(), 0);
        EXPECT_EQ(t->searchBarPadding, QMargins(16, 0, 16, 0));
    }
    EXPECT_EQ(Temas::lightTheme().brightness, morvane::Brightness::Light);
    EXPECT_EQ(Temas::darkTheme().brightness, morvane::Brightness::Dark);
    // The floating action button: the seed itself in dark, the default in light.
    EXPECT_EQ(Temas::darkTheme().fabBackground().rgba(), 0xFF016EAFu);
    // In light, the button falls back to the scheme's primaryContainer rather than the seed.
    EXPECT_EQ(Temas::lightTheme().fabBackground(), Temas::lightTheme().colors.primaryContainer);
}

class ThemeSwitchTest : public lumivo::testing::ScreenTest {};

TEST_F(ThemeSwitchTest, ASwitchOfTheSystemSettingReThemesTheLoginScreen) {
    auto* login = showInWindow(new morvane::Login);
    // Moving focus off the text fields means borderColor is read in the idle state, which is the
    // state compared against onSurface.
    login->configButton()->setFocus();  // every field idle
    auto check = [&](const morvane::Theme& t) {
        EXPECT_EQ(login->matrField()->borderColor(), t.colors.onSurface);
        EXPECT_EQ(login->logo()->tint(), t.colors.primary);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), t.colors.surface);
        // The logo is drawn in the primary colour, whatever the picture's own.
        const QImage img = login->logo()->render();
        // Samples every third pixel in each direction and stops at the first fully opaque one.
        bool found = false;
        for (int y = 0; y < img.height() && !found; y += 3)
            for (int x = 0; x < img.width() && !found; x += 3) {
                const QColor px = img.pixelColor(x, y);
                // Only fully opaque pixels are compared, so partly transparent edge pixels, which
                // blend with the background, cannot fail the check.
                if (px.alpha() == 255) {
                    EXPECT_EQ(px.rgb(), t.colors.primary.rgb());
                    found = true;
                }
            }
        // Ensures the loop found an opaque pixel at all, so the colour check cannot pass by seeing
        // nothing.
        EXPECT_TRUE(found);
    };
    check(Temas::lightTheme());
    // Switches to dark, then back to light, so the re-theming is checked in both directions.
    lumivo::testing::useTheme(true);
    EXPECT_TRUE(morvane::ThemeController::instance().isDark());
    check(Temas::darkTheme());
    lumivo::testing::useTheme(false);
    check(Temas::lightTheme());
}

TEST(PlatformAppearance, IsLightOffWindows) {
#ifndef Q_OS_WIN
    // The expectation is compiled only off Windows; on Windows the test body is empty.
    EXPECT_FALSE(morvane::PlatformAppearance().prefersDark());
#endif
}

}  // namespace
