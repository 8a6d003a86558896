/*
 * Draws a keyboard focus ring around push and tool buttons and makes Enter click them. ButtonFocus
 * is one application-wide event filter: a FocusIn from anything but the mouse creates a FocusRing
 * for that button, and a FocusOut (except on window deactivation) deletes it, so at most one ring
 * exists. The ring is a mouse-transparent sibling overlay placed in the nearest ancestor that can
 * hold it. It watches the button and each widget between the button and that ancestor, and
 * repositions on their moves, resizes, visibility and parent changes. install() must run after the
 * QApplication exists.
 */
#include "morvane/layout/focus_ring.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

#include "morvane/constants/appearance.h"

namespace morvane {

namespace {

// 5 px with the current constants: the ring's outer edge lies this far outside the button on every
// side.
constexpr int kOutset = FocusRing::kGap + FocusRing::kWidth;

// Weak: the filter ends with its application, and a later one gets its own.
QPointer<ButtonFocus>& installed() {
    // Becomes null on its own when the filter, a child of qApp, is deleted, which lets install()
    // run again.
    static QPointer<ButtonFocus> one;
    return one;
}

// Push and tool buttons; check boxes and radio buttons show their own state.
QAbstractButton* pressable(QObject* o) {
    if (qobject_cast<QPushButton*>(o) || qobject_cast<QToolButton*>(o))
        return static_cast<QAbstractButton*>(o);
    return nullptr;
}

}  // namespace

QWidget* FocusRing::hostFor(QAbstractButton* button) {
    // Starts at the button's parent and climbs until a widget's rect holds the whole ring or the
    // top-level window is reached.
    const QRect ring = button->rect().adjusted(-kOutset, -kOutset, kOutset, kOutset);
    QWidget* w = button->parentWidget();
    for (; !w->isWindow(); w = w->parentWidget()) {
        // Example: with a 5 px outset, a button at (0,0) in a parent of its own size does not fit,
        // so the search moves one level up.
        if (w->rect().contains(ring.translated(button->mapTo(w, QPoint(0, 0))))) break;
        // Not out of a scrolled page: the ring would not scroll with it.
        if (qobject_cast<QAbstractScrollArea*>(w->parentWidget())) break;
    }
    return w;
}

FocusRing::FocusRing(QAbstractButton* button) : QWidget(hostFor(button)), button_(button) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Filters run from the button up to, but not including, the host; a move of any of these
    // shifts the button within the host.
    for (QWidget* w = button; w && w != parentWidget(); w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_.append(w);
    }
    // Repaints on theme change because color() reads the current theme at paint time.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
    place();
    show();
}

double FocusRing::radius() const {
    if (!button_) return 0;
    // The styled buttons are stadiums (a radius of half their height); any
    // other keeps small rounded corners.
    const bool stadium = button_->property("variant").isValid();
    const double inner = stadium ? std::min(button_->width(), button_->height()) / 2.0 : 4.0;
    return inner + kOutset;
}

QColor FocusRing::color() const { return currentTheme().colors.secondary; }

void FocusRing::place() {
    // Hides instead of placing when the button is gone or has been reparented out of the host,
    // since mapTo needs an ancestor.
    if (!button_ || !parentWidget()->isAncestorOf(button_)) {
        hide();
        return;
    }
    const QRect at(button_->mapTo(parentWidget(), QPoint(0, 0)), button_->size());
    setGeometry(at.adjusted(-kOutset, -kOutset, kOutset, kOutset));
    setVisible(button_->isVisibleTo(parentWidget()));
    // Raising keeps the ring above sibling widgets added to the host after it.
    raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched_.contains(static_cast<QWidget*>(watched))) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), kWidth);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double half = kWidth / 2.0;
    // The pen is centred on its path, so the path is inset by half the line width to keep the
    // stroke inside the widget. The radius is reduced to match: 25 − 1.5 = 23.5 for the stadium
    // example.
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    const double rr = std::max(0.0, radius() - half);
    p.drawRoundedRect(r, rr, rr);
}

void ButtonFocus::install() {
    if (installed() || !qApp) return;
    installed() = new ButtonFocus(qApp);
    qApp->installEventFilter(installed());
}

FocusRing* ButtonFocus::ring() { return installed() ? installed()->ring_.data() : nullptr; }

void ButtonFocus::showRing(QAbstractButton* button) {
    // Re-focusing the same button keeps its ring; a parentless (top-level) button gets none,
    // because hostFor needs a parent.
    if (ring_ && ring_->button() == button) return;
    hideRing();
    if (button->parentWidget()) ring_ = new FocusRing(button);
}

void ButtonFocus::hideRing() {
    if (ring_) {
        ring_->hide();
        // deleteLater rather than delete, since this can run inside the ring's own event filter
        // call chain.
        ring_->deleteLater();
    }
    ring_ = nullptr;
}

bool ButtonFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (QAbstractButton* b = pressable(watched)) {
            // A tap gives the focus too; the ring is for the keyboard.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                hideRing();
            else
                showRing(b);
        }
        break;
    case QEvent::FocusOut:
        // Focus lost only because the window went inactive keeps the ring, so it is still there
        // when the window returns.
        if (ring_ && watched == ring_->button() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            hideRing();
        break;
    case QEvent::KeyPress: {
        QAbstractButton* b = pressable(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is skipped, so holding Enter clicks once.
        if (!b || !b->hasFocus() || !b->isEnabled() || key->isAutoRepeat()) break;
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) break;
        // Inside a dialog the default button takes Enter the toolkit's way.
        auto* push = qobject_cast<QPushButton*>(b);
        if (push && (push->autoDefault() || push->isDefault())) break;
        b->animateClick();
        // Consuming the key stops the button or its parents from handling Enter a second time.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace morvane
