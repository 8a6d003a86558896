#pragma once
// Shows one member of the form's record as text; a real-number member gets
// the money mask, anything else a plain text controller.

#include <memory>

#include "morvane/data_form/data_form_field.h"

namespace morvane {

class BaseTextField;
class TextEditingController;

class DataTextField : public DataFormField {
    Q_OBJECT
public:
    explicit DataTextField(std::string name, QWidget* parent = nullptr);
    ~DataTextField() override;

    TextEditingController* controller() const { return controller_.get(); }
    BaseTextField* field() const { return field_; }

    // The text field's change callback.
    void didChange(const QString& text);

protected:
    void buildField() override;

private:
    std::unique_ptr<TextEditingController> controller_;
    BaseTextField* field_ = nullptr;
};

}  // namespace morvane
