/*
 * Shows the logo SVG from the Qt resources at a fixed height, keeping the picture's aspect ratio.
 * Every painted pixel is recoloured with the theme's primary colour, and the widget repaints
 * whenever the theme changes. render() builds that tinted image, and paintEvent simply draws it.
 */
#include "morvane/layout/logo.h"

#include <QImage>
#include <QPainter>

#include "morvane/constants/appearance.h"

namespace morvane {

LogoWidget::LogoWidget(int height, QWidget* parent) : QWidget(parent), height_(height) {
    ensureAssets();
    renderer_.load(QStringLiteral(":/morvane/assets/logo_full.svg"));
    setObjectName(QStringLiteral("logo"));
    setFixedSize(sizeHint());
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QColor LogoWidget::tint() const { return currentTheme().colors.primary; }

QSize LogoWidget::sizeHint() const {
    const QSize svg = renderer_.defaultSize();
    if (svg.isEmpty()) return {height_, height_};
    // Width scales with the requested height; example: a 400×100 picture at height 150 gives
    // 600×150. An SVG with no size falls back to a square.
    return {svg.width() * height_ / svg.height(), height_};
}

QImage LogoWidget::render() const {
    const qreal dpr = devicePixelRatioF();
    // The image is allocated in device pixels and tagged with the ratio, so it stays sharp on
    // high-density screens while painting in logical units.
    QImage image(sizeHint() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer_.render(&p, QRectF(QPointF(0, 0), QSizeF(sizeHint())));
    // Keep the shapes' coverage, replace their colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(sizeHint())), tint());
    return image;
}

void LogoWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPointF(0, 0), render());
}

}  // namespace morvane
