/*
 * Draws an endless spinner. A 16 ms timer repaints it only while the widget is shown. Each paint
 * takes the arc's position and length from the time elapsed since construction, so the clock is
 * the only animation state.
 */
#include "morvane/layout/progress_indicator.h"

#include <QPainter>
#include <cmath>

#include "morvane/constants/appearance.h"

namespace morvane {

CircularProgressIndicator::CircularProgressIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progressIndicator"));
    setFixedSize(sizeHint());
    frame_.setInterval(16);
    connect(&frame_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    clock_.start();
}

void CircularProgressIndicator::showEvent(QShowEvent*) { frame_.start(); }
void CircularProgressIndicator::hideEvent(QHideEvent*) { frame_.stop(); }

void CircularProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // t is the phase within a 1333 ms cycle, from 0 to just under 1; at 666 ms t is about 0.5,
    // where the cosine term gives the sweep its peak of 20 + 250 = 270 degrees.
    const double t = (clock_.elapsed() % 1333) / 1333.0;
    // The arc grows and shrinks while the whole turns.
    const double sweep = 20 + 250 * (0.5 - 0.5 * std::cos(2 * M_PI * t));
    // Negative angles run clockwise in Qt, so the arc turns two full circles per cycle; taking off
    // the sweep keeps the arc's end at the rotating point while its length changes.
    const double start = -(t * 360 * 2 + sweep);
    QPen pen(currentTheme().colors.primary, 4);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Qt arc angles are in sixteenths of a degree, hence the factor 16; the 4-pixel inset keeps
    // the 4-pixel pen inside the widget.
    p.drawArc(QRectF(rect()).adjusted(4, 4, -4, -4), static_cast<int>(start * 16),
              static_cast<int>(sweep * 16));
}

}  // namespace morvane
