/*
 * Shows a dialog as an in-window modal layer: the layer is a child that covers the widget it opens
 * over and dims it, and the dialog becomes the layer's child, centred inside it. Event filters
 * follow resizes of the covered widget and layout changes in the dialog, and place() recomputes
 * the dialog's size each time. Tab is kept among the dialog's inputs. Dismissal restores the
 * earlier focus, emits closed() and deletes the layer together with the dialog.
 */
#include "morvane/layout/modal_layer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace morvane {

ModalLayer* ModalLayer::open(QWidget* over, QWidget* dialog) {
    auto* layer = new ModalLayer(over, dialog);
    layer->show();
    layer->raise();
    // The layer takes focus so Escape reaches its keyPressEvent before any dialog input has focus.
    layer->setFocus(Qt::OtherFocusReason);
    return layer;
}

ModalLayer::ModalLayer(QWidget* over, QWidget* dialog)
    : QWidget(over), dialog_(dialog), previousFocus_(QApplication::focusWidget()) {
    setObjectName(QStringLiteral("modalLayer"));
    setFocusPolicy(Qt::StrongFocus);
    dialog_->setParent(this);
    // Keeps the dialog sized to its content and the layer to what it covers.
    dialog_->installEventFilter(this);
    over->installEventFilter(this);
    setGeometry(over->rect());
    place();
}

void ModalLayer::dismiss() {
    // Guards against a second dismissal, for example Escape followed by a click before the
    // deferred delete runs.
    if (closing_) return;
    closing_ = true;
    hide();
    // Focus goes back only if the earlier widget still exists and is visible.
    if (previousFocus_ && previousFocus_->isVisible()) previousFocus_->setFocus(Qt::OtherFocusReason);
    emit closed();
    // Deferred deletion also deletes the dialog, which is now a child of the layer.
    deleteLater();
}

void ModalLayer::place() {
    // Width is 400 px at most and 8 px from each side on narrow layers; example: a 300 px layer
    // gives 284.
    const int w = std::min(kMaxWidth, std::max(0, width() - 2 * kEdgeMargin));
    const int wanted = dialog_->hasHeightForWidth() ? dialog_->heightForWidth(w)
                                                    : dialog_->sizeHint().height();
    // The height fills the content, or the dialog's minimum if larger, but the available height
    // caps both. Example: in a 1000×600 layer, wanting 350 gives 350 at (300,125).
    const int h = std::min(std::max(wanted, dialog_->minimumSizeHint().height()),
                           std::max(0, height() - 2 * kEdgeMargin));
    dialog_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void ModalLayer::resizeEvent(QResizeEvent*) { place(); }

bool ModalLayer::eventFilter(QObject* watched, QEvent* event) {
    // The new geometry triggers resizeEvent, which re-places the dialog.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // LayoutRequest comes when the dialog's content changes size, so the dialog is re-fitted.
    if (watched == dialog_ && event->type() == QEvent::LayoutRequest) place();
    return QWidget::eventFilter(watched, event);
}

void ModalLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 138));  // the toolkit's dialog barrier, 54 % black
}

void ModalLayer::mousePressEvent(QMouseEvent* event) {
    // Accepted so that clicks never reach the dimmed widget underneath.
    event->accept();
    if (!dialog_->geometry().contains(event->position().toPoint())) dismiss();
}

void ModalLayer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab cycles among the dialog's inputs only.
bool ModalLayer::focusNextPrevChild(bool next) {
    QList<QWidget*> chain;
    for (QWidget* w : dialog_->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() &&
            !w->focusProxy())
            chain.append(w);
    }
    // Returning true even with nothing to focus keeps Qt from moving focus outside the layer.
    if (chain.isEmpty()) return true;
    // findChildren gives creation order; follow the window's focus chain instead.
    QList<QWidget*> ordered;
    // Walks the focus chain once round from the first candidate, keeping only candidates, so the
    // order follows the window's tab order.
    QWidget* start = chain.first();
    QWidget* w = start;
    do {
        if (chain.contains(w)) ordered.append(w);
        w = w->nextInFocusChain();
    } while (w && w != start);
    const int at = ordered.indexOf(QApplication::focusWidget());
    const int n = ordered.size();
    // Focus outside the list goes to the first input on Tab and the last on Shift+Tab. Otherwise
    // it wraps: with 3 inputs, going back from index 0 gives (0+2)%3 = 2.
    const int to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    ordered[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace morvane
