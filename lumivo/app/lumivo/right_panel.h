#pragma once
// The product's photo, or the company logo while there is none.

#include <QImage>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace lumivo {

// One picture at the top centre of its square box, scaled down to fit
// (never up), corners clipped at 12.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 500;
    explicit PictureBox(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // Where the picture is drawn.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
};

class LumivoRightPanel : public QWidget {
    Q_OBJECT
public:
    explicit LumivoRightPanel(QWidget* parent = nullptr);

    PictureBox* box() const { return box_; }
    // The box is 500 square where the window leaves room for it; the page
    // makes it smaller on narrow windows so the prices keep theirs.
    void setBoxSide(int side);
    static constexpr int kMargin = 40;
    // True while the product's own photo is shown.
    bool showsPhoto() const { return showsPhoto_; }

    void rebuild();

private:
    QCoro::Task<> loadPhoto(QString url, uint64_t generation);
    PictureBox* box_;
    bool showsPhoto_ = false;
    uint64_t generation_ = 0;
};

}  // namespace lumivo
