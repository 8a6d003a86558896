#pragma once
// Binds one record to the fields below it: each field names a member and
// reads or writes it through the record registry. Every write raises the
// form's version and rebuilds the fields that depend on the form.

#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <string_view>

#include "morvane/core/member_value.h"
#include "registry/record_registry.h"

namespace morvane {

class DataForm : public QWidget {
    Q_OBJECT
public:
    // The class info is taken from the model present now and kept for the
    // form's life.
    explicit DataForm(RecordPtr model = nullptr, bool enabled = true, QWidget* parent = nullptr);

    const RecordPtr& model() const { return model_; }
    // A different record renews the instance view; none keeps the last one.
    // The fields are not told: they read the new record when rebuilt.
    void setModel(RecordPtr model);
    bool isFormEnabled() const { return enabled_; }
    void setChild(QWidget* child);

    int version() const { return version_; }
    const RecordClassInfo* classInfo() const { return classInfo_; }
    // The record the instance view reads and writes, if any.
    const Model* viewedRecord() const;

    // The nearest form above `context`.
    static DataForm* maybeOf(const QWidget* context);

    std::optional<TypeId> getType(std::string_view name) const;
    // Null when there is no instance view.
    MemberValue getValue(std::string_view name) const;
    // Raises the version, then writes; a refused write passes its error on
    // and rebuilds nothing.
    void setValue(std::string_view name, const MemberValue& value);

signals:
    void versionChanged(int version);

private:
    RecordPtr model_;
    bool enabled_;
    int version_ = 0;
    const RecordClassInfo* classInfo_ = nullptr;
    std::optional<RecordInstanceView> view_;
    QVBoxLayout* layout_;
};

}  // namespace morvane
