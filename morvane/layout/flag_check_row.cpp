/*
 * A row that pairs a focus-skipping check box with a stretching label and keeps the box in step
 * with a flag held elsewhere. The constructor stores three callbacks: one reads the flag, one
 * receives a click on the box, and one receives a tap on the rest of the row. After either kind of
 * input, and whenever the row is shown, refresh() reads the flag back, so the box shows what was
 * stored rather than what was clicked.
 */
#include "morvane/layout/flag_check_row.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace morvane {

FlagCheckRow::FlagCheckRow(const QString& text, std::function<bool()> read,
                           std::function<void(bool)> onCheckBoxChanged,
                           std::function<void()> onRowTapped, QWidget* parent)
    : QWidget(parent),
      box_(new QCheckBox(this)),
      label_(new QLabel(text, this)),
      read_(std::move(read)),
      onBox_(std::move(onCheckBoxChanged)),
      onTap_(std::move(onRowTapped)) {
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setAccessibleName(text);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(4);
    // The Material check box sits in a 40 px touch area.
    box_->setFixedSize(40, 40);
    // The padding moves the indicator inside the fixed 40 px square so that it sits within the
    // larger touch area.
    box_->setStyleSheet(QStringLiteral("QCheckBox { padding-left: 11px; }"));
    layout->addWidget(box_);
    layout->addWidget(label_, 1);
    // clicked fires only on user input, not on setChecked. Refreshing after the callback puts the
    // box back to the stored value if the callback did not store what was clicked.
    connect(box_, &QCheckBox::clicked, this, [this](bool checked) {
        if (onBox_) onBox_(checked);
        refresh();
    });
    refresh();
}

void FlagCheckRow::refresh() {
    // The blocker keeps listeners to toggled or stateChanged from seeing this sync as a user
    // change. With no reader set, the box is shown unchecked.
    const QSignalBlocker block(box_);
    box_->setChecked(read_ && read_());
}

void FlagCheckRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Re-reads the flag on every show, so changes made to it while the row was hidden appear.
    refresh();
}

void FlagCheckRow::mousePressEvent(QMouseEvent* event) {
    // Presses that the check box accepts never reach the row, so only presses on the label or
    // margins start a row tap.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    event->accept();
}

void FlagCheckRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no matching left press on the row, such as a press that began on the box, is
    // passed on untouched.
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    event->accept();
    // Dragging off the row before releasing cancels the tap, although the event is still consumed.
    if (!rect().contains(event->position().toPoint())) return;
    if (onTap_) onTap_();
    refresh();
}

}  // namespace morvane
