#pragma once
// The one labelled, single-line text input of the system: an outlined border
// with a floating label, inside a BaseWidget margin.

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "morvane/constants/theme_constants.h"
#include "morvane/data_form/base/base_widget.h"
#include "morvane/data_form/base/text_editing_controller.h"

namespace morvane {

struct TextEditingValue {
    QString text;
    int cursor = 0;
};

// Applied to every change the user makes; gets the value before and after
// the change and gives the value to keep.
using InputFormatter =
    std::function<TextEditingValue(const TextEditingValue& oldValue, const TextEditingValue& newValue)>;

// Keeps the ASCII digits 0-9 only.
InputFormatter digitsOnly();

enum class TextInputAction { None, Next, Done };
enum class KeyboardType { Text, Number, Phone, Email, Url };

class FieldFrame;

// The input line of a BaseTextField. It draws the elided form of a read-only
// text that does not fit, where a plain line edit would scroll to its end.
class FieldLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Absent: the text is drawn as usual.
    void setElided(std::optional<QString> shown);
    const std::optional<QString>& elided() const { return elided_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> elided_;
};

class BaseTextField : public BaseWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        std::optional<KeyboardType> keyboardType{};
        std::optional<bool> enabled{};
        bool readOnly = false;
        bool obscureText = false;
        bool autofocus = false;
        // Enter: Next moves the focus on; Done (and None) releases the focus,
        // then submits.
        TextInputAction textInputAction = TextInputAction::None;
        std::vector<InputFormatter> inputFormatters{};
        // Owned by the caller; without one the input keeps its own text.
        TextEditingController* controller = nullptr;
        std::function<void(const QString&)> onChanged{};
        std::function<void(const QString&)> onFieldSubmitted{};
        std::function<std::optional<QString>(const QString&)> validator{};
        std::optional<QString> initialValue{};
        double fontSize = 16;
        // Idle border; fully transparent (0x00000000) means the theme's
        // on-surface colour.
        QColor color = QColor::fromRgba(0x00000000);
    };

    explicit BaseTextField(Options options, QWidget* parent = nullptr);

    static double labelSizeFor(double fontSize);
    static QColor idleBorderColorFor(const QColor& color, const Theme& theme);

    const Options& options() const { return options_; }
    QLineEdit* lineEdit() const { return edit_; }
    QString text() const { return edit_->text(); }
    void setText(const QString& text);
    void requestFocus();

    double labelSize() const { return labelSizeFor(options_.fontSize); }

    // A read-only input fits its text to its width: the font shrinks from
    // fontSize, not below this size, until the whole text fits; a text that
    // still does not fit is shown from its start and elided at the end.
    static double minimumFontSize(double fontSize);
    // The width the text has to fit in.
    int textRoom() const;
    // What the input shows: its text, or the elided form of it.
    QString shownText() const;
    bool isElided() const;

    // The label shrinks the same way to fit the width inside the outline
    // (down to minimumLabelSize), and is elided below that.
    static constexpr double kMinimumLabelSize = 11;
    QFont labelFont() const;
    int labelRoom() const;
    QString shownLabel() const;
    QColor idleBorderColor() const;
    // The border as drawn in the current state (idle, focused, error, disabled).
    QColor borderColor() const;
    double borderWidth() const;
    bool labelFloating() const;

    // Runs the validator; false and an error text below the input on failure.
    bool validate();
    std::optional<QString> errorText() const { return error_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class FieldFrame;
    void applyTheme();
    void fitText();
    void onUserEdit(const QString& text);
    void onReturn();
    void focusNextInput();

    Options options_;
    FieldLineEdit* edit_ = nullptr;
    FieldFrame* frame_ = nullptr;
    QPointer<TextEditingController> controller_;
    QString lastText_;
    std::optional<QString> error_;
    bool autofocused_ = false;
};

}  // namespace morvane
