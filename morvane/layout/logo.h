#pragma once

#include <QSvgRenderer>
#include <QWidget>

namespace morvane {

// The library's logo ("assets/logo_full.svg"), every shape painted in the
// theme's primary colour, at a fixed height with the picture's aspect ratio.
class LogoWidget : public QWidget {
    Q_OBJECT
public:
    explicit LogoWidget(int height, QWidget* parent = nullptr);

    QColor tint() const;
    // The logo as drawn now, for checks of its colour.
    QImage render() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    mutable QSvgRenderer renderer_;
    int height_;
};

}  // namespace morvane
