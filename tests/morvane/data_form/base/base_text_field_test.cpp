/*
 * Tests a labelled text field widget in two ways: two pure helpers that pick the label size and
 * the idle border colour, and the live widget shown in a window through a screen fixture. The
 * fixture stacks fields in one window and gives focus to the first, so keys sent to no widget land
 * in whichever field holds focus. The tests move focus, filter input, show read-only values, bind
 * a controller, validate, and fit read-only text by shrinking and then eliding it. Each checks the
 * border colour and width, label state or shown text that results.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "morvane/constants/appearance.h"
#include "morvane/data_form/base/base_text_field.h"
#include "tests/morvane/layout/screen_fixture.h"

using morvane::BaseTextField;
using morvane::TextInputAction;

namespace {

// At 32 and below the label takes the font size itself; above 32 it takes half of it, so 33 gives
// 16.5 and 35 gives 17.5, and 0 stays 0.
TEST(BaseTextFieldLabel, SizeFollowsTheFontSizeUpTo32ThenHalvesIt) {
    struct Case {
        double fontSize, label;
    } cases[] = {{16, 16}, {25, 25}, {30, 30}, {32, 32}, {33, 16.5}, {35, 17.5}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BaseTextField::labelSizeFor(c.fontSize), c.label) << c.fontSize;
    // A NaN font size passes through as NaN and is not clamped to a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(BaseTextField::labelSizeFor(nan)));
}

// Only the exact rgba value 0x00000000 is replaced by the theme's onSurface colour, for either
// theme. Every other value comes back unchanged, even a fully transparent white or a
// half-transparent black.
TEST(BaseTextFieldBorder, OnlyFullyTransparentBlackStandsForTheThemeColour) {
    const auto& light = morvane::Temas::lightTheme();
    const auto& dark = morvane::Temas::darkTheme();
    struct Case {
        QColor given;
        const morvane::Theme& theme;
        QColor expected;
    } cases[] = {
        {QColor::fromRgba(0x00000000), light, light.colors.onSurface},
        {QColor::fromRgba(0x00000000), dark, dark.colors.onSurface},
        {QColor::fromRgba(0xFF4CAF50), light, QColor::fromRgba(0xFF4CAF50)},
        // Transparent, but not the default value: used as it is.
        {QColor::fromRgba(0x00FFFFFF), light, QColor::fromRgba(0x00FFFFFF)},
        {QColor::fromRgba(0x80000000), dark, QColor::fromRgba(0x80000000)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaseTextField::idleBorderColorFor(c.given, c.theme).rgba(), c.expected.rgba())
            << std::hex << c.given.rgba();
}

class BaseTextFieldTest : public lumivo::testing::ScreenTest {
protected:
    // Fields stacked in one window, the first focused.
    std::vector<BaseTextField*> show(std::vector<BaseTextField::Options> options) {
        // The fields share one page and one window, so focus can pass from one field to another.
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        std::vector<BaseTextField*> fields;
        // Each Options is moved into its field, so the vector passed in is left moved-from;
        // afterwards only the returned pointers are used.
        for (auto& o : options) fields.push_back(new BaseTextField(std::move(o)));
        for (auto* f : fields) layout->addWidget(f);
        showInWindow(page, {400, 400});
        // Focus is requested after the window is shown; the tests treat the first field as focused
        // from their first check.
        fields.front()->requestFocus();
        return fields;
    }
};

// The inner child is inset 4 pixels on every side. QRect::right() and bottom() are the last pixel
// inside, so the gap is width minus right minus 1: a field 100 wide whose child ends at x 95
// leaves 100 − 95 − 1 = 4.
TEST_F(BaseTextFieldTest, SitsInAFourPixelMargin) {
    auto fields = show({{.label = QStringLiteral("A")}});
    const QRect inner = fields[0]->child()->geometry();
    EXPECT_EQ(inner.topLeft(), QPoint(4, 4));
    EXPECT_EQ(fields[0]->width() - inner.right() - 1, 4);
    EXPECT_EQ(fields[0]->height() - inner.bottom() - 1, 4);
}

// The focused field draws the theme's primary colour at width 2 even though it was given green,
// and green shows only once it is idle. The unfocused field with no colour given draws onSurface
// at width 1.
TEST_F(BaseTextFieldTest, FocusedBorderComesFromTheThemeNotFromTheIdleColour) {
    auto fields = show({{.label = QStringLiteral("A"), .color = QColor(Qt::green)},
                        {.label = QStringLiteral("B")}});
    const auto& theme = morvane::currentTheme();
    EXPECT_EQ(fields[0]->borderColor(), theme.colors.primary);
    EXPECT_EQ(fields[0]->borderWidth(), 2.0);
    EXPECT_EQ(fields[1]->borderColor(), theme.colors.onSurface);
    EXPECT_EQ(fields[1]->borderWidth(), 1.0);
    fields[1]->requestFocus();
    EXPECT_EQ(fields[0]->borderColor(), QColor(Qt::green));
    // Both fields are empty, so the label floats only because of focus: it follows focus to the
    // second field and drops on the first.
    EXPECT_TRUE(fields[1]->labelFloating());
    EXPECT_FALSE(fields[0]->labelFloating());
}

// The digitsOnly formatter keeps only 0 to 9, so "7a8-9" followed by "0" yields "7890".
TEST_F(BaseTextFieldTest, DigitsOnlyFilterStripsEverythingButAsciiDigits) {
    QStringList changes;
    auto fields = show({{.label = QStringLiteral("Código de Barras"),
                         .inputFormatters = {morvane::digitsOnly()},
                         .onChanged = [&](const QString& t) { changes << t; }}});
    // Keys sent to no widget go to the focused widget, which here is the only field.
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("7a8-9"));
    // Non-ASCII digits are not digits here.
    for (QChar c : QString::fromUtf8("\u0661\uFF15")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("0"));
    EXPECT_EQ(fields[0]->text(), QStringLiteral("7890"));
    // A stripped keystroke is no change.
    EXPECT_EQ(changes, (QStringList{"7", "78", "789", "7890"}));
}

// Field A uses Next and field B uses Done. Return in A moves focus to B without submitting. Return
// in B submits B's own text "xy", and focus has already left B when onFieldSubmitted runs.
TEST_F(BaseTextFieldTest, NextMovesTheFocusAndDoneReleasesItBeforeSubmitting) {
    QStringList submitted;
    bool focusedAtSubmit = true;
    // The callback is built before the fields exist, so it reaches the second field through this
    // pointer, which is set once show returns.
    BaseTextField* second = nullptr;
    auto fields = show({{.label = QStringLiteral("A"), .textInputAction = TextInputAction::Next},
                        {.label = QStringLiteral("B"),
                         .textInputAction = TextInputAction::Done,
                         .onFieldSubmitted =
                             [&](const QString& t) {
                                 submitted << t;
                                 // Records focus at the moment of submission, which shows that
                                 // focus is released before the callback runs.
                                 focusedAtSubmit = second->lineEdit()->hasFocus();
                             }}});
    second = fields[1];
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("1"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    EXPECT_TRUE(fields[1]->lineEdit()->hasFocus());
    EXPECT_TRUE(submitted.isEmpty());
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("xy"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    EXPECT_EQ(submitted, QStringList{"xy"});
    EXPECT_FALSE(focusedAtSubmit);
    EXPECT_FALSE(fields[1]->lineEdit()->hasFocus());
}

// Typing "99" into a read-only field leaves the initial value in place and onChanged never fires,
// but selection still works. The font size of 25 is at most 32, so the label also takes 25.
TEST_F(BaseTextFieldTest, ReadOnlyShowsItsInitialValueAndNeverReportsAChange) {
    int changes = 0;
    auto fields = show({{.label = QStringLiteral("Total"),
                         .readOnly = true,
                         .onChanged = [&](const QString&) { ++changes; },
                         .initialValue = QStringLiteral("R$ 10,00"),
                         .fontSize = 25}});
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("99"));
    fields[0]->lineEdit()->selectAll();
    EXPECT_EQ(fields[0]->text(), QStringLiteral("R$ 10,00"));
    EXPECT_EQ(fields[0]->lineEdit()->selectedText(), QStringLiteral("R$ 10,00"));
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(fields[0]->labelSize(), 25);
}

// The controller and the field share one text in both directions: typing at the end of "abc" makes
// the controller read "abcd", and setting the controller to "z" replaces what the field shows.
TEST_F(BaseTextFieldTest, ControllerAndInputShowTheSameText) {
    morvane::TextEditingController controller(QStringLiteral("abc"));
    auto fields = show({{.label = QStringLiteral("A"), .controller = &controller}});
    EXPECT_EQ(fields[0]->text(), QStringLiteral("abc"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_End);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("d"));
    EXPECT_EQ(controller.text(), QStringLiteral("abcd"));
    controller.setText(QStringLiteral("z"));
    EXPECT_EQ(fields[0]->text(), QStringLiteral("z"));
}

// An obscured field echoes as a password. A disabled field disables its line edit and draws its
// border with alpha below 255.
TEST_F(BaseTextFieldTest, ObscuredAndDisabledInputs) {
    auto fields = show({{.label = QStringLiteral("Senha"), .obscureText = true},
                        {.label = QStringLiteral("B"), .enabled = false}});
    EXPECT_EQ(fields[0]->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(fields[1]->lineEdit()->isEnabled());
    EXPECT_LT(fields[1]->borderColor().alpha(), 255);
}

// validate runs the validator on the current text. Empty text returns false, stores the message as
// errorText and turns the border to the theme's error colour; after setText("x") it returns true.
TEST_F(BaseTextFieldTest, ValidatorErrorShowsInTheThemesErrorColour) {
    auto fields = show({{.label = QStringLiteral("A"),
                         .validator = [](const QString& t) -> std::optional<QString> {
                             if (t.isEmpty()) return QStringLiteral("obrigatório");
                             return std::nullopt;
                         }}});
    EXPECT_FALSE(fields[0]->validate());
    EXPECT_EQ(fields[0]->errorText(), QStringLiteral("obrigatório"));
    EXPECT_EQ(fields[0]->borderColor(), morvane::currentTheme().colors.error);
    fields[0]->setText(QStringLiteral("x"));
    EXPECT_TRUE(fields[0]->validate());
}

}  // namespace

// Read-only texts are shown whole: smaller when the field is narrow, back to
// their size when it widens, elided at the end only below a readable size.
// Editable texts keep their size and scroll as usual.
TEST_F(BaseTextFieldTest, ReadOnlyTextsShrinkToFitTheirFieldThenElide) {
    // Each case builds its own window at the given width around one field with the requested font
    // size. Comparing the line edit's pixel size with the requested size tells whether the text
    // shrank.
    const QString description =
        QStringLiteral("Conjunto de Panelas Antiaderentes Inox Premium 10 Peças Luxo");
    // The elided case depends on the length of this text, so the length is pinned at 60
    // characters.
    ASSERT_EQ(description.size(), 60);
    struct Case {
        const char* what;
        QString text;
        double fontSize;
        bool readOnly;
        int windowWidth;
        bool shrunk, elided;
    } cases[] = {
        {"short price, wide field", QStringLiteral("R$ 5,00"), 25, true, 400, false, false},
        {"long price, narrow field", QStringLiteral("R$ 1.234.567,89"), 25, true, 200, true, false},
        {"long description", description, 35, true, 400, true, true},
        {"editable text", description, 16, false, 200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* field = new BaseTextField({.label = QStringLiteral("Valor da Unidade"),
                                         .readOnly = c.readOnly,
                                         .initialValue = c.text,
                                         .fontSize = c.fontSize});
        layout->addWidget(field);
        showInWindow(page, {c.windowWidth, 200});
        const QFont f = field->lineEdit()->font();
        // The requested size is truncated to int because pixelSize is an int: 25 stays 25 and 35
        // stays 35.
        const int own = int(c.fontSize);
        EXPECT_EQ(f.pixelSize() < own, c.shrunk) << f.pixelSize();
        // A shrunk size never goes below minimumFontSize for the requested size. The half-pixel
        // slack allows an integer pixel size that sits just under a fractional minimum.
        EXPECT_GE(f.pixelSize(), BaseTextField::minimumFontSize(c.fontSize) - 0.5);
        EXPECT_EQ(field->isElided(), c.elided);
        EXPECT_EQ(field->text(), c.text) << "the text itself is never cut";
        // A read-only text that is not elided must fit strictly inside textRoom at the chosen font
        // and must be shown whole.
        if (c.readOnly && !c.elided) {
            EXPECT_LT(QFontMetricsF(f).horizontalAdvance(c.text), field->textRoom());
            EXPECT_EQ(field->shownText(), c.text);
        }
        // An elided text is shown as a prefix of the real text followed by U+2026, and that shown
        // string fits within textRoom.
        if (c.elided) {
            EXPECT_TRUE(field->shownText().endsWith(QChar(0x2026)));
            EXPECT_TRUE(c.text.startsWith(field->shownText().chopped(1)));
            EXPECT_LE(QFontMetricsF(f).horizontalAdvance(field->shownText()), field->textRoom());
        }
        // The label fits too: a smaller size, never cut.
        EXPECT_LE(QFontMetricsF(field->labelFont()).horizontalAdvance(field->shownLabel()),
                  field->labelRoom());
        EXPECT_EQ(field->shownLabel(), QStringLiteral("Valor da Unidade"));
        // A case that shrank without eliding is widened to 1000 pixels, and its font must return
        // to the requested size. So the fitting is recomputed on resize, not only when the text is
        // set.
        if (c.shrunk && !c.elided) {
            window_->resize(1000, 200);
            // Handles the pending resize and layout events before the font is read.
            QApplication::processEvents();
            EXPECT_EQ(field->lineEdit()->font().pixelSize(), own) << "back to its size when wide";
        }
    }
}
