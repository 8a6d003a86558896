/*
 * Binds a widget to one named member of its enclosing form's record: each read and write goes
 * through the form found from the widget at call time, so a field outside any form reads null,
 * counts as enabled and drops writes. Every lookup also ties the form's version signal to build,
 * so the subclass's buildField runs again after each form write. getValue records the member's
 * type, and setValue converts by that recorded type, so conversion only applies once a read has
 * happened.
 */
#include "morvane/data_form/data_form_field.h"

#include <cmath>

#include "morvane/core/number_text.h"
#include "morvane/data_form/data_form.h"

namespace morvane {

DataFormField::DataFormField(std::string name, QWidget* parent)
    : QWidget(parent), name_(std::move(name)) {}

DataForm* DataFormField::form() {
    DataForm* f = DataForm::maybeOf(this);
    // Depending on the form: rebuilt after each of its writes.
    if (f) connect(f, &DataForm::versionChanged, this, &DataFormField::build, Qt::UniqueConnection);
    return f;
}

bool DataFormField::enabled() {
    DataForm* f = form();
    return f ? f->isFormEnabled() : true;
}

std::optional<TypeId> DataFormField::type() {
    DataForm* f = form();
    return f ? f->getType(name_) : std::nullopt;
}

MemberValue DataFormField::getValue() {
    DataForm* f = form();
    MemberValue v = f ? f->getValue(name_) : MemberValue();
    // Recorded on every read; setValue decides its conversion from this, not from a fresh lookup.
    lastType_ = f ? f->getType(name_) : std::nullopt;
    return v;
}

QString DataFormField::getValueText() { return textOf(getValue()); }

// Examples: null gives "", an Int 42 gives "42", a Bool gives "true" or "false", a Date its ISO
// 8601 form.
QString DataFormField::textOf(const MemberValue& v) {
    switch (v.kind()) {
        case ValueKind::Null: return QString();
        case ValueKind::Text: return QString::fromStdString(v.asText());
        case ValueKind::Int: return QString::number(v.asInt());
        case ValueKind::Bool: return v.asBool() ? QStringLiteral("true") : QStringLiteral("false");
        case ValueKind::Real: {
            const double d = v.asReal();
            if (std::isnan(d)) return QStringLiteral("NaN");
            if (std::isinf(d)) return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
            return QString::fromStdString(positionalShortest(d));
        }
        case ValueKind::Date: return QString::fromStdString(v.asDate().toIso8601());
        case ValueKind::Type: return QString::fromUtf8(v.asType().name.data(), v.asType().name.size());
        // Any other kind shows its kind name rather than a value.
        default: return QString::fromUtf8(MemberValue::kindName(v.kind()).data());
    }
}

void DataFormField::setValue(const MemberValue& value) {
    MemberValue v = value;
    // A whole-number member accepts only text; text that does not parse becomes 0, so "abc" is
    // written as 0.
    if (lastType_ && lastType_->name == "int") {
        if (!value.isText()) throw TypeError("a whole-number field takes text");
        v = MemberValue(parseWholeNumber(value.asText()).value_or(0));
    } else if (lastType_ && lastType_->name == "double" && value.isText()) {
        v = MemberValue(parseDecimal(value.asText()).value_or(0.0));
    }
    if (DataForm* f = form()) f->setValue(name_, v);
}

void DataFormField::build() { buildField(); }

}  // namespace morvane
