#include "lumivo/app/lumivo/scan_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace lumivo {

namespace {

bool isTextInput(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

}  // namespace

ScanFocus::ScanFocus(QLineEdit* field) : QObject(field), field_(field) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &ScanFocus::onFocusChanged);
}

bool ScanFocus::active() const {
    return field_->isVisible() && field_->isEnabled() &&
           QApplication::activeWindow() == field_->window();
}

void ScanFocus::onFocusChanged(QWidget*, QWidget* now) {
    if (now == field_ || !active()) return;
    if (now && now->window() != field_->window()) return;  // a popup, another window
    // Later: the focus may be changing from inside the widget that lost it.
    if (takeBackQueued_) return;
    takeBackQueued_ = true;
    QMetaObject::invokeMethod(this, &ScanFocus::takeBack, Qt::QueuedConnection);
}

void ScanFocus::takeBack() {
    takeBackQueued_ = false;
    if (!active() || field_->hasFocus()) return;
    field_->setFocus(Qt::OtherFocusReason);
    if (selectionStart_ >= 0 && !field_->hasSelectedText())
        field_->setSelection(selectionStart_, selectionLength_);
    selectionStart_ = -1;
}

bool ScanFocus::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == field_ && type == QEvent::FocusOut) {
        // The line edit drops its selection on losing the focus; a code
        // selected for replacement must stay selected.
        selectionStart_ = field_->hasSelectedText() ? field_->selectionStart() : -1;
        selectionLength_ = int(field_->selectedText().size());
        return false;
    }
    // Inside the field's own handling of a key, which Qt passes on to the
    // field's parents when the field ignores it (Return does).
    if (type != QEvent::KeyPress || inField_ || !watched->isWidgetType() || !active()) return false;
    if (watched == field_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return true;
    } else {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (target->window() != field_->window() || focus == field_ || isTextInput(focus))
            return false;
        field_->setFocus(Qt::OtherFocusReason);
    }
    inField_ = true;
    QCoreApplication::sendEvent(field_, event);
    inField_ = false;
    // Nothing around the field on this page wants what it leaves.
    event->accept();
    return true;
}

}  // namespace lumivo
