/*
 * A text widget for one form member: the constructor lays it out and builds once, and each later
 * build after a form write refreshes the controller's text from the member without recreating the
 * widget. A double member gets the money-masked controller and a digit, comma and minus filter, an
 * int member a digits-only filter; the controller kind is chosen once, at the first build. Edits
 * come back through didChange, which writes through the form, which in turn triggers another
 * build.
 */
#include "morvane/data_form/data_text_field.h"

#include <QRegularExpression>
#include <QVBoxLayout>

#include "morvane/core/number_text.h"
#include "morvane/data_form/base/base_text_field.h"
#include "morvane/data_form/utils/money_masked_text_controller.h"

namespace morvane {
namespace {

// Keeps each character that matches on its own; the cursor moves back by the dropped characters
// before it. Example: "1a2" with cursor 3 and a digit pattern gives "12" with cursor 2.
InputFormatter keepMatching(const QRegularExpression& allowed) {
    return [allowed](const TextEditingValue&, const TextEditingValue& v) {
        TextEditingValue out{QString(), 0};
        for (int i = 0; i < v.text.size(); ++i) {
            if (allowed.match(v.text.mid(i, 1)).hasMatch()) {
                out.text.append(v.text[i]);
                if (i < v.cursor) ++out.cursor;
            }
        }
        return out;
    };
}

}  // namespace

DataTextField::DataTextField(std::string name, QWidget* parent)
    : DataFormField(std::move(name), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

DataTextField::~DataTextField() {
    // The field listens to the controller: it goes first.
    delete field_;
}

void DataTextField::buildField() {
    const std::optional<TypeId> t = type();
    const bool isDouble = t && t->name == "double";
    const bool isInt = t && t->name == "int";
    // Chosen at the first build only; a member type seen later does not swap the controller.
    if (!controller_) {
        if (isDouble) controller_ = std::make_unique<MoneyMaskedTextController>();
        else controller_ = std::make_unique<TextEditingController>();
    }

    const QString text = getValueText();
    if (auto* money = dynamic_cast<MoneyMaskedTextController*>(controller_.get())) {
        // A NaN or infinite member reads as no number: the field keeps its text.
        if (isDouble) money->updateValue(parseDecimal(text.toStdString()));
    } else {
        controller_->setText(text);
        // Only after the widget exists; the first build places the cursor further down instead.
        if (field_) field_->lineEdit()->setCursorPosition(int(text.size()));
    }
    const bool on = enabled();

    if (field_) return;  // options are fixed: the member's type does not change
    BaseTextField::Options o;
    o.label = QStringLiteral("Produto");
    if (isInt || isDouble) o.keyboardType = KeyboardType::Number;
    if (isInt) o.inputFormatters.push_back(digitsOnly());
    if (isDouble)
        o.inputFormatters.push_back(keepMatching(QRegularExpression(QStringLiteral("^[0-9\\,\\-]$"))));
    o.controller = controller_.get();
    o.onChanged = [this](const QString& t) { didChange(t); };
    o.enabled = on;
    o.readOnly = true;
    o.obscureText = false;
    o.autofocus = false;
    o.validator = [](const QString&) { return std::optional<QString>(); };
    o.fontSize = 35;
    field_ = new BaseTextField(std::move(o), this);
    // A money controller places its own cursor when it re-masks, so only plain text is moved to
    // the end here.
    if (!isDouble) field_->lineEdit()->setCursorPosition(int(controller_->text().size()));
    layout()->addWidget(field_);
}

void DataTextField::didChange(const QString& text) {
    // A money field writes its parsed number, which a double member stores as it is; any other
    // field writes the raw text, which setValue converts for an int member.
    if (auto* money = dynamic_cast<MoneyMaskedTextController*>(controller_.get()))
        setValue(MemberValue(money->numberValue()));
    else
        setValue(MemberValue(text.toStdString()));
}

}  // namespace morvane
