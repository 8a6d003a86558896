#pragma once
// A field bound to one member of the nearest DataForm's record.

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "morvane/core/member_value.h"

namespace morvane {

class DataForm;

class DataFormField : public QWidget {
    Q_OBJECT
public:
    DataFormField(std::string name, QWidget* parent = nullptr);

    const std::string& name() const { return name_; }
    // The type that the last getValue found.
    const std::optional<TypeId>& lastType() const { return lastType_; }

    // True without a form.
    bool enabled();
    std::optional<TypeId> type();
    // The member's value (null without a form); records lastType.
    MemberValue getValue();
    // The same as text: "" for no value, digits for a whole number, a
    // point form that reads back exactly for a real number.
    QString getValueText();
    // Converted by lastType (whole numbers from text, real numbers from
    // text with "."), then written through the form; dropped without one.
    void setValue(const MemberValue& value);

    // Runs the field's builder; also called after every write of its form.
    void build();

    static QString textOf(const MemberValue& value);

protected:
    virtual void buildField() = 0;

private:
    DataForm* form();
    std::string name_;
    std::optional<TypeId> lastType_;
};

}  // namespace morvane
