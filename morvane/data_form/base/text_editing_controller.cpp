/*
 * Holds a string and emits textChanged only when a different value is stored. Subclasses can
 * override setText to rewrite the text before storing.
 */
#include "morvane/data_form/base/text_editing_controller.h"

namespace morvane {

TextEditingController::TextEditingController(QObject* parent) : QObject(parent) {}

TextEditingController::TextEditingController(const QString& text, QObject* parent)
    : QObject(parent), text_(text) {}

void TextEditingController::setText(const QString& text) { storeText(text); }

void TextEditingController::storeText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit textChanged(text_);
}

}  // namespace morvane
