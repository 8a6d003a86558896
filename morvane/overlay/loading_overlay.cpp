/*
 * Implements the overlay and its hosts. Static LoadingOverlay calls find the newest live
 * OverlayHost through a shared registry and forward to that host's overlay. present stores the
 * kind, text and tap rule, fits the widget to its parent, then shows and raises it. A status also
 * starts a repaint timer, while showMessage arms a single-shot close. paintEvent sizes a box from
 * the settings and the text, centres it, and draws a spinner or an icon above the wrapped text.
 */
#include "morvane/overlay/loading_overlay.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <vector>

namespace morvane {

namespace {

constexpr int kPaddingH = 20;
constexpr int kPaddingV = 15;
constexpr int kGap = 10;
constexpr int kFontPx = 15;
// Length of one full spinner turn, or one round of the three dots, in milliseconds.
constexpr int kCycleMs = 1400;

// Hosts in creation order. QPointer entries turn null when their host is destroyed, so readers
// prune them.
std::vector<QPointer<OverlayHost>>& hosts() {
    static std::vector<QPointer<OverlayHost>> list;
    return list;
}

QFont overlayFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(kFontPx);
    return f;
}

}  // namespace

LoadingOverlay* LoadingOverlay::current() {
    OverlayHost* host = OverlayHost::current();
    return host ? host->overlay() : nullptr;
}

void LoadingOverlay::show(const QString& status) {
    if (auto* o = current()) o->showStatus(status);
}
void LoadingOverlay::showSuccess(const QString& message, bool dismissOnTap) {
    if (auto* o = current()) o->showMessage(Kind::Success, message, dismissOnTap);
}
void LoadingOverlay::showError(const QString& message, bool dismissOnTap) {
    if (auto* o = current()) o->showMessage(Kind::Error, message, dismissOnTap);
}
void LoadingOverlay::showInfo(const QString& message, bool dismissOnTap) {
    if (auto* o = current()) o->showMessage(Kind::Info, message, dismissOnTap);
}
void LoadingOverlay::dismiss() {
    if (auto* o = current()) o->close();
}
// Hiding the widget by other means does not count; only close() resets the kind to None.
bool LoadingOverlay::isShowing() {
    auto* o = current();
    return o && o->kind() != Kind::None;
}

LoadingOverlay::LoadingOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // A precise single-shot timer, so a message closes once, close to displayDuration.
    autoClose_.setSingleShot(true);
    autoClose_.setTimerType(Qt::PreciseTimer);
    connect(&autoClose_, &QTimer::timeout, this, &LoadingOverlay::close);
    // A 16 ms interval gives about 60 repaints a second to animate the spinner. qOverload picks
    // the no-argument update() from its overloads.
    frame_.setInterval(16);
    connect(&frame_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    hide();
}

void LoadingOverlay::showStatus(const QString& status) { present(Kind::Status, status, false); }

void LoadingOverlay::showMessage(Kind kind, const QString& message, bool dismissOnTap) {
    // Tap dismissal is on when either the caller or the settings ask for it.
    present(kind, message, dismissOnTap || settings().dismissOnTap);
    // This must follow present(), because present() stops this timer.
    autoClose_.start(settings().displayDuration);
}

void LoadingOverlay::present(Kind kind, const QString& text, bool dismissOnTap) {
    autoClose_.stop();
    kind_ = kind;
    text_ = text;
    dismissOnTap_ = dismissOnTap;
    // With blockInput off, the overlay lets mouse events through to the screen behind.
    setAttribute(Qt::WA_TransparentForMouseEvents, !settings().blockInput);
    if (kind == Kind::Status) {
        // Restarting the clock starts the spinner at phase 0 on each new status.
        clock_.start();
        frame_.start();
    } else {
        frame_.stop();
    }
    // Covers the whole parent even if no resize has reached the overlay yet.
    if (parentWidget()) setGeometry(parentWidget()->rect());
    QWidget::show();
    raise();
    update();
    emit changed();
}

void LoadingOverlay::close() {
    autoClose_.stop();
    frame_.stop();
    // The timers are stopped on every call, but changed is emitted only when something was
    // showing.
    if (kind_ == Kind::None) return;
    kind_ = Kind::None;
    text_.clear();
    hide();
    emit changed();
}

QSize LoadingOverlay::boxSize() const {
    const int indicator = settings().indicatorSize;
    const int iconW = kind_ == Kind::Status ? spinnerWidth() : indicator;
    int w = iconW;
    int h = indicator;
    if (!text_.isEmpty()) {
        const QFontMetrics fm(overlayFont(font()));
        // Text wraps at four fifths of the overlay width minus the side padding, but never
        // narrower than 120. A width of 800 gives 600; a width of 100 gives 120.
        const int maxText = std::max(120, width() * 4 / 5 - 2 * kPaddingH);
        // The 10000-pixel height leaves the wrapped text free to take as many lines as it needs.
        const QRect r = fm.boundingRect(QRect(0, 0, maxText, 10000),
                                        Qt::AlignHCenter | Qt::TextWordWrap, text_);
        w = std::max(w, r.width());
        h += kGap + r.height();
    }
    // For an indicator of 40, an arc spinner and no text, the box is 80 by 70.
    return {w + 2 * kPaddingH, h + 2 * kPaddingV};
}

QRect LoadingOverlay::boxRect() const {
    QRect r(QPoint(0, 0), boxSize());
    r.moveCenter(rect().center());
    return r;
}

QRect LoadingOverlay::textRect(const QRect& box) const {
    // The text starts below the indicator and the gap and runs to the inner bottom edge.
    // QRect::bottom() is one less than top plus height, hence the +1.
    const int top = box.top() + kPaddingV + settings().indicatorSize + kGap;
    return QRect(box.left() + kPaddingH, top, box.width() - 2 * kPaddingH,
                 box.bottom() - kPaddingV - top + 1);
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
    if (kind_ == Kind::None) return;
    const LoadingSettings& s = settings();
    // Both styles the kiosk knows draw a dark box with a light spinner.
    const QColor background(0, 0, 0);
    const QColor foreground(255, 255, 255);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Dims the whole screen with half-transparent black before the box is drawn.
    if (s.dimBackground) p.fillRect(rect(), QColor(0, 0, 0, 128));
    const QRect box = boxRect();
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(box, s.radius, s.radius);

    const int indicator = s.indicatorSize;
    const int iconW = kind_ == Kind::Status ? spinnerWidth() : indicator;
    // The icon is centred horizontally, one vertical padding below the box top.
    const QRect iconArea(box.center().x() - iconW / 2, box.top() + kPaddingV, iconW, indicator);
    if (kind_ == Kind::Status)
        paintSpinner(p, iconArea, foreground);
    else
        paintIcon(p, iconArea, foreground);

    if (!text_.isEmpty()) {
        p.setPen(foreground);
        p.setFont(overlayFont(font()));
        p.drawText(textRect(box), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text_);
    }
}

int LoadingOverlay::spinnerWidth() const {
    const int size = settings().indicatorSize;
    return settings().indicator == LoadingSettings::Indicator::ThreeBounce ? size * 2 : size;
}

void LoadingOverlay::paintSpinner(QPainter& p, const QRect& area, const QColor& color) const {
    // t is the fraction of the current cycle, from 0 up to but not including 1. It stays 0 until
    // the clock has been started.
    const double t = static_cast<double>(clock_.isValid() ? clock_.elapsed() % kCycleMs : 0) /
                     kCycleMs;
    if (settings().indicator != LoadingSettings::Indicator::ThreeBounce) {
        // A turning arc.
        const double size = area.height() * 0.8;
        QRectF r(area.center().x() - size / 2 + 0.5, area.center().y() - size / 2 + 0.5, size, size);
        // The stroke is a tenth of the arc's size, but never thinner than 2.
        QPen pen(color, std::max(2.0, size / 10));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Qt angles count sixteenths of a degree. The start moves clockwise as t grows, and the
        // 270° sweep leaves a quarter-circle gap.
        p.drawArc(r, static_cast<int>(-t * 360 * 16), 270 * 16);
        return;
    }
    // Three dots that grow and shrink one after another.
    const double dot = area.height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int i = 0; i < 3; ++i) {
        // Each dot lags the next by 0.16 of the cycle, and the +1.0 keeps the fmod argument
        // positive. At t = 0.1 the phases are 0.78, 0.94 and 0.1, giving scales of 0.05, 0 and
        // 0.25.
        double phase = std::fmod(t - 0.16 * (2 - i) + 1.0, 1.0);
        // 0 -> 0.4 grow, 0.4 -> 0.8 shrink, rest at zero.
        double scale = phase < 0.4 ? phase / 0.4 : phase < 0.8 ? (0.8 - phase) / 0.4 : 0.0;
        // Each dot is centred in its third of the area width.
        const double cx = area.left() + area.width() * (i + 0.5) / 3.0;
        const double cy = area.center().y() + 0.5;
        // At full scale the radius is a quarter of the area height.
        const double r = dot / 2.0 * scale;
        p.drawEllipse(QPointF(cx, cy), r, r);
    }
}

void LoadingOverlay::paintIcon(QPainter& p, const QRect& area, const QColor& color) const {
    const double size = area.height() * 0.8;
    const QRectF r(area.center().x() - size / 2 + 0.5, area.center().y() - size / 2 + 0.5, size,
                   size);
    QPen pen(color, std::max(2.0, size / 11));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen);
    const QPointF c = r.center();
    // u is half the icon square, and the shapes below are laid out in units of it.
    const double u = size / 2;
    switch (kind_) {
    case Kind::Success:
        // A check mark drawn with three points.
        p.drawPolyline(QPolygonF{c + QPointF(-0.55 * u, 0.0), c + QPointF(-0.15 * u, 0.4 * u),
                                 c + QPointF(0.6 * u, -0.4 * u)});
        break;
    case Kind::Error:
        p.drawLine(c + QPointF(-0.45 * u, -0.45 * u), c + QPointF(0.45 * u, 0.45 * u));
        p.drawLine(c + QPointF(0.45 * u, -0.45 * u), c + QPointF(-0.45 * u, 0.45 * u));
        break;
    case Kind::Info:
        // The circle is inset by the pen width so its stroke stays inside the square. The line and
        // the point above it form the mark inside.
        p.drawEllipse(r.adjusted(pen.widthF(), pen.widthF(), -pen.widthF(), -pen.widthF()));
        p.drawLine(c + QPointF(0, -0.05 * u), c + QPointF(0, 0.45 * u));
        p.drawPoint(c + QPointF(0, -0.4 * u));
        break;
    default:
        break;
    }
}

void LoadingOverlay::mousePressEvent(QMouseEvent* event) {
    // The press is accepted so it goes no further. A status can never be tapped away; only a
    // message shown with tap dismissal can.
    event->accept();
    if (kind_ != Kind::Status && kind_ != Kind::None && dismissOnTap_) close();
}
void LoadingOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
// A double click acts like a press, so it can dismiss a message too.
void LoadingOverlay::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }
// Swallowed so the page behind does not scroll under the overlay.
void LoadingOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }

OverlayHost::OverlayHost(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("overlayHost"));
    // The overlay is a child of the host but not part of its layout; resizeEvent places it.
    overlay_ = new LoadingOverlay(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    // The newest host becomes the one the static calls act on.
    hosts().push_back(this);
}

OverlayHost::~OverlayHost() {
    auto& list = hosts();
    // Removes this host's own entry along with any dead ones.
    std::erase_if(list, [this](const QPointer<OverlayHost>& h) { return h.isNull() || h == this; });
}

OverlayHost* OverlayHost::current() {
    auto& list = hosts();
    // Dead entries are pruned first, so the last one left is a live host.
    std::erase_if(list, [](const QPointer<OverlayHost>& h) { return h.isNull(); });
    return list.empty() ? nullptr : list.back().data();
}

void OverlayHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The overlay follows the host's size so it always covers the whole page.
    overlay_->setGeometry(rect());
}

// Whatever a page adds later (dialogs, layers) must stay under the overlay.
bool OverlayHost::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Runs after the base handling. A hidden overlay is not raised here, because present() raises
    // it when it is next shown.
    if (event->type() == QEvent::ChildAdded && overlay_ && overlay_->isVisible()) overlay_->raise();
    return handled;
}

}  // namespace morvane
