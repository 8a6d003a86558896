/*
 * Shows the company logo from the controller, replaced by the product's photo once that loads.
 * PictureBox paints one image, scaled down to fit and clipped round. The panel's rebuild resets
 * the box to the logo and starts a coroutine fetch of the product photo. A generation counter ties
 * each fetch to its rebuild, and the logo's loaded signal updates the box only while no photo is
 * shown.
 */
#include "lumivo/app/lumivo/right_panel.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "lumivo/app/controller/lumivo_controller.h"

namespace lumivo {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setFixedSize(kSide, kSide); }

void PictureBox::setImage(const QImage& image) {
    image_ = image;
    update();
}

QRect PictureBox::pictureRect() const {
    if (image_.isNull()) return {};
    QSize s = image_.size();
    // Example: a 1000x500 image in the 500 box scales to 500x250 at x 0; a 200x100 image keeps its
    // size at x 150, with its top edge at 0.
    if (s.width() > width() || s.height() > height()) s.scale(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - s.width()) / 2, 0), s);
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = pictureRect();
    QPainterPath clip;
    clip.addRoundedRect(r, 12, 12);
    p.setClipPath(clip);
    p.drawImage(r, image_);
}

LumivoRightPanel::LumivoRightPanel(QWidget* parent) : QWidget(parent) {
    LumivoController& c = LumivoControllerProvider::of(this, &LumivoRightPanel::rebuild);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, 0, kMargin, 0);
    box_ = new PictureBox(this);
    layout->addWidget(box_, 0, Qt::AlignTop | Qt::AlignHCenter);
    connect(c.imgEmpresa.get(), &NetworkImage::loaded, this, [this] {
        if (!showsPhoto_) box_->setImage(LumivoControllerProvider::of(this).imgEmpresa->image());
    });
    rebuild();
}

void LumivoRightPanel::setBoxSide(int side) {
    // An unchanged side skips the resize and repaint that each body resize would otherwise cause.
    if (box_->width() == side) return;
    box_->setFixedSize(side, side);
    box_->update();
}

void LumivoRightPanel::rebuild() {
    LumivoController& c = LumivoControllerProvider::of(this);
    // A picture still on its way belongs to the product before this build.
    const uint64_t generation = ++generation_;
    showsPhoto_ = false;
    box_->setImage(c.imgEmpresa->image());
    if (!c.prod) return;
    const QString url = QString::fromStdString(c.prod->foto.value_or(""));
    if (url.isEmpty()) return;
    loadPhoto(url, generation);
}

QCoro::Task<> LumivoRightPanel::loadPhoto(QString url, uint64_t generation) {
    QPointer<LumivoRightPanel> self(this);
    // The self pointer and the shared backend are taken before the await. The panel may be deleted
    // in the meantime, and the backend stays alive for the fetch.
    std::shared_ptr<LookupBackend> backend = LumivoControllerProvider::of(this).backendPtr();
    try {
        const QByteArray bytes = co_await backend->fetch(url, backend->getHeaders());
        // A newer rebuild has raised generation_, so this photo belongs to an earlier product.
        if (!self || self->generation_ != generation) co_return;
        QImage image;
        if (!image.loadFromData(bytes)) co_return;  // the logo stays
        self->showsPhoto_ = true;
        self->box_->setImage(image);
    } catch (const std::exception& e) {
        // Fetch errors are only logged; the logo set by rebuild stays.
        qDebug() << "photo not loaded:" << url << e.what();
    }
}

}  // namespace lumivo
