/*
 * Wraps one child in a vertical layout with kMargin on every side; setChild deletes the old child
 * before adding the new one.
 */
#include "morvane/data_form/base/base_widget.h"

#include <QVBoxLayout>

namespace morvane {

BaseWidget::BaseWidget(QWidget* child, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    setChild(child);
}

void BaseWidget::setChild(QWidget* child) {
    if (child_ == child) return;
    delete child_.data();
    child_ = child;
    if (child) layout()->addWidget(child);
}

}  // namespace morvane
