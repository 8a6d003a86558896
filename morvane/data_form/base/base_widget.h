#pragma once

#include <QPointer>
#include <QWidget>

namespace morvane {

// Shows one child with a margin of 4 logical pixels on every side.
class BaseWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 4;

    explicit BaseWidget(QWidget* child = nullptr, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Replaces (and deletes) the previous child.
    void setChild(QWidget* child);

private:
    QPointer<QWidget> child_;
};

}  // namespace morvane
