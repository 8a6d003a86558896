#pragma once
// A text controller that keeps a money amount masked the Brazilian way
// (1.234,56): typed digits shift in from the right. The model knows nothing
// of widgets; bindTo() ties it to a QLineEdit.

#include <QPointer>
#include <QString>
#include <optional>

#include "morvane/data_form/base/text_editing_controller.h"

class QLineEdit;

namespace morvane {

// The text of a field with its selection (a cursor when base == extent).
struct MaskedTextValue {
    QString text;
    int base = 0;
    int extent = 0;

    bool isCollapsed() const { return base == extent; }
    friend bool operator==(const MaskedTextValue&, const MaskedTextValue&) = default;
};

class MoneyMaskedTextController : public TextEditingController {
    Q_OBJECT
public:
    // Throws ArgumentError when rightSymbol holds a digit or "-".
    explicit MoneyMaskedTextController(QString rightSymbol = {}, QObject* parent = nullptr);

    const QString decimalSeparator = QStringLiteral(",");
    const QString thousandSeparator = QStringLiteral(".");
    const QString leftSymbol;
    const QString rightSymbol;
    const int precision = 2;

    const MaskedTextValue& value() const { return value_; }
    // Every change, made by the user or by code, is re-masked.
    void setValue(const MaskedTextValue& v);
    // The text with the cursor at its end.
    void setText(const QString& text) override {
        setValue({text, int(text.size()), int(text.size())});
    }

    void updateValue(std::optional<double> amount);
    double numberValue() const;
    std::optional<double> lastValue() const { return lastValue_; }

    // The masked text of an amount: 0,00, 123.456,78, -1.234,50.
    static QString applyMask(double amount);

    // Mirrors the controller into the line edit and the user's edits back.
    void bindTo(QLineEdit* edit);

signals:
    // Text or selection changed (textChanged tells text changes alone).
    void valueChanged();

private:
    void applyTheMask();
    void updateText(const QString& masked);
    MaskedTextValue newSelection(const QString& newText) const;
    void pushToEdit();
    void pullFromEdit();

    MaskedTextValue value_;
    std::optional<double> lastValue_;
    bool shouldApplyTheMask_ = false;
    QPointer<QLineEdit> edit_;
    bool syncing_ = false;
};

}  // namespace morvane
