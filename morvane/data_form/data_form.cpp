/*
 * Holds a record, the registry's instance view over it, and the class info of its runtime type.
 * Fields find the form through maybeOf and read types and values by member name. setValue raises
 * the version and emits versionChanged after the write.
 */
#include "morvane/data_form/data_form.h"

namespace morvane {

DataForm::DataForm(RecordPtr model, bool enabled, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), enabled_(enabled), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    if (!model_) return;
    const RecordRegistry& registry = RecordRegistry::instance();
    view_ = registry.viewOf(model_);
    classInfo_ = registry.classOf(model_->runtimeType()).asClass();
}

void DataForm::setModel(RecordPtr model) {
    // A new view is made only for a non-null model that differs from the viewed record; classInfo_
    // is not refreshed.
    if (model && (!view_ || viewedRecord() != model.get()))
        view_ = RecordRegistry::instance().viewOf(model);
    model_ = std::move(model);
}

const Model* DataForm::viewedRecord() const {
    if (!view_ || !view_->target().isRecord()) return nullptr;
    return view_->target().asRecord().get();
}

void DataForm::setChild(QWidget* child) {
    // Removes and deletes every item, including the previous child widget.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (child) layout_->addWidget(child);
}

DataForm* DataForm::maybeOf(const QWidget* context) {
    // Starts from the parent, so a form passed as context finds an enclosing form rather than
    // itself.
    for (QWidget* w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<DataForm*>(w)) return form;
    }
    return nullptr;
}

std::optional<TypeId> DataForm::getType(std::string_view name) const {
    if (!classInfo_) return std::nullopt;
    const RecordMemberInfo* member = classInfo_->findMember(name);
    if (!member) return std::nullopt;
    // Fields give their declared type; any other member shape gives its return type.
    if (member->shape() == RecordMemberShape::field) return member->declaredType();
    return member->returnType();
}

MemberValue DataForm::getValue(std::string_view name) const {
    if (!view_) return MemberValue();
    return view_->getMember(name);
}

void DataForm::setValue(std::string_view name, const MemberValue& value) {
    // The version rises and the signal is emitted even when there is no view to write to.
    ++version_;
    if (view_) view_->setMember(name, value);
    emit versionChanged(version_);
}

}  // namespace morvane
