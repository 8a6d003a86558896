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
    void onUserEdit(const QString& text);
    void onReturn();
    void focusNextInput();

    Options options_;
    QLineEdit* edit_ = nullptr;
    FieldFrame* frame_ = nullptr;
    QPointer<TextEditingController> controller_;
    QString lastText_;
    std::optional<QString> error_;
    bool autofocused_ = false;
};

}  // namespace morvane
