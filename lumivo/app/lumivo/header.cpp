/*
 * Builds the page header: two logo slots and two labelled columns for the store and the price
 * table. They are laid out in one row in landscape, or as logos above labels in portrait. Each
 * text column follows one of the controller's ObservableText values, found through
 * LumivoControllerProvider, and shows a busy bar while the text is empty. The second logo slot
 * fetches the central logo through the controller's backend. It refetches on controller changes
 * and orientation switches, and falls back to the vector logo when no picture loads.
 */
#include "lumivo/app/lumivo/header.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "lumivo/app/controller/lumivo_controller.h"
#include "lumivo/app/lumivo/orientation.h"
#include "morvane/layout/logo.h"

namespace lumivo {

// A 1 px horizontal line with 16 px of space above and below it.
QWidget* makeSeparator(QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 16, 0, 16);
    auto* line = new QFrame(w);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: palette(mid); border: none;"));
    l->addWidget(line);
    return w;
}

namespace {
QWidget* verticalDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: palette(mid); border: none;"));
    return line;
}

QFont sized(QFont f, int px, bool bold) {
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}
}  // namespace

ListenableText::ListenableText(ObservableText* text, int barWidth, QWidget* parent)
    : QWidget(parent), text_(text) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    bar_ = new QProgressBar(this);
    // A 0 to 0 range makes QProgressBar draw an indeterminate busy bar.
    bar_->setRange(0, 0);
    bar_->setTextVisible(false);
    bar_->setFixedSize(barWidth, 15);
    bar_->setStyleSheet(QStringLiteral(
        "QProgressBar { border: none; border-radius: 5px; background: palette(midlight); }"
        "QProgressBar::chunk { border-radius: 5px; background: palette(highlight); }"));
    label_ = new QLabel(this);
    // This spacer must be the layout's first item: refresh reaches it through itemAt(0).
    l->addSpacing(5);
    l->addWidget(bar_);
    l->addWidget(label_);
    connect(text, &ObservableText::changed, this, &ListenableText::refresh);
    // Called once here so a text set before this widget existed is shown at once.
    refresh();
}

void ListenableText::refresh() {
    const QString t = text_ ? text_->text() : QString();
    bar_->setVisible(t.isEmpty());
    label_->setVisible(!t.isEmpty());
    label_->setText(t);
    // The 5 px gap stands only above the busy bar; once text shows it collapses so the label sits
    // at the top.
    layout()->itemAt(0)->spacerItem()->changeSize(0, t.isEmpty() ? 5 : 0);
    layout()->invalidate();
}

HeaderColumn::HeaderColumn(const QString& title, ObservableText* text, int barWidth, bool caption,
                           QWidget* parent)
    : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 0, 8, 0);
    l->setSpacing(0);
    auto* t = new QLabel(title, this);
    t->setFont(sized(font(), 20, true));
    l->addWidget(t);
    text_ = new ListenableText(text, barWidth, this);
    l->addWidget(text_, 0, Qt::AlignLeft);
    l->addSpacing(8);
    if (caption) {
        auto* c = new QLabel(QStringLiteral("Lumivo"), this);
        c->setFont(sized(font(), 15, true));
        l->addWidget(c);
    }
    l->addStretch(1);
}


// Index 0 builds the store column with a 100 px bar and the caption. Any other index builds the
// price table column with a 200 px bar and no caption. The provider lookup starts at parent, which
// must already sit under a provider.
HeaderText::HeaderText(int index, QWidget* parent)
    : HeaderColumn(index == 0 ? QStringLiteral("Loja") : QStringLiteral("Tabela de Preço"),
                   index == 0 ? &LumivoControllerProvider::of(parent).lojaTexto
                              : &LumivoControllerProvider::of(parent).tabelaTexto,
                   index == 0 ? 100 : 200, index == 0, parent) {
}

HeaderImage::HeaderImage(int index, QWidget* parent) : QWidget(parent), index_(index) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(80);
    logo_ = new morvane::LogoWidget(80, this);
    l->addWidget(logo_, 0, Qt::AlignCenter);
    // Only the second slot fetches a picture; the first always shows the vector logo.
    if (index == 1) {
        LumivoControllerProvider::of(this, &HeaderImage::rebuild);
        rebuild();
    }
}

void HeaderImage::rebuild() {
    // While a fetch is under way, change notifications start no second one.
    if (index_ != 1 || loading_) return;
    LookupBackend& backend = LumivoControllerProvider::of(this).backend();
    QString url;
    morvane::HeaderList headers;
    try {
        url = backend.getUrl(QStringLiteral("empresa/logocentral"));
        headers = backend.getHeaders();
    } catch (const morvane::Exception& e) {
        qDebug() << "central logo address:" << e.what();
        return;
    }
    // A picture already shown from the same address is kept without refetching.
    if (picture_ && url == shownUrl_) return;
    load(url, std::move(headers));
}

QCoro::Task<> HeaderImage::load(QString url, morvane::HeaderList headers) {
    QPointer<HeaderImage> self(this);
    std::shared_ptr<LookupBackend> backend = LumivoControllerProvider::of(this).backendPtr();
    // loading_ is cleared only if the widget survives the fetch; a failed or undecodable fetch
    // still reaches showPicture with a null image.
    loading_ = true;
    QImage image;
    try {
        const QByteArray bytes = co_await backend->fetch(url, std::move(headers));
        if (!image.loadFromData(bytes)) qDebug() << "central logo is no picture";
    } catch (const std::exception& e) {
        qDebug() << "central logo not loaded:" << e.what();
    }
    if (!self) co_return;
    loading_ = false;
    showPicture(image, url);
}

void HeaderImage::showPicture(const QImage& image, const QString& url) {
    if (image.isNull()) {
        // The vector logo takes the place of a logo that cannot be loaded.
        delete picture_;
        picture_ = nullptr;
        shownUrl_.clear();
        logo_->show();
        return;
    }
    QPixmap pix = QPixmap::fromImage(image);
    // Pictures taller than 80 px or wider than 400 px are scaled down to fit that box with their
    // aspect kept; smaller ones stay as they are.
    if (pix.height() > 80 || pix.width() > 400)
        pix = pix.scaled(400, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The first picture creates the label and hides the vector logo; later pictures reuse the
    // label.
    if (!picture_) {
        picture_ = new QLabel(this);
        layout()->addWidget(picture_);
        layout()->setAlignment(picture_, Qt::AlignCenter);
        logo_->hide();
    }
    picture_->setPixmap(pix);
    shownUrl_ = url;
}

LumivoHeader::LumivoHeader(QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < 2; ++i) {
        images_[i] = new HeaderImage(i, this);
        texts_[i] = new HeaderText(i, this);
    }
    new OrientationWatcher(this, [this](bool l) { applyOrientation(l); });
    applyOrientation(isLandscape(this));
}

void LumivoHeader::applyOrientation(bool landscape) {
    // The first call always lays out; later calls do so only when the orientation actually
    // changes.
    if (laidOut_ && landscape == landscape_) return;
    // A switch asks for the central logo again; rebuild skips the fetch if the same address is
    // already shown.
    if (laidOut_) images_[1]->rebuild();
    laidOut_ = true;
    landscape_ = landscape;
    // Deleting the layout leaves the child widgets alive, so they can be added to the new one;
    // only the dividers are deleted and made anew.
    delete layout();
    qDeleteAll(dividers_);
    dividers_.clear();
    if (landscape) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        dividers_ = {verticalDivider(), verticalDivider()};
        row->addWidget(images_[0], 1);
        row->addWidget(dividers_[0]);
        row->addWidget(texts_[0], 1);
        row->addWidget(texts_[1], 1);
        row->addWidget(dividers_[1]);
        row->addWidget(images_[1], 1);
    } else {
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        auto* logos = new QHBoxLayout;
        logos->addWidget(images_[0], 1);
        logos->addWidget(images_[1], 1);
        auto* labels = new QHBoxLayout;
        labels->addWidget(texts_[0], 1, Qt::AlignTop);
        labels->addWidget(texts_[1], 1, Qt::AlignTop);
        dividers_ = {makeSeparator()};
        col->addLayout(logos);
        col->addWidget(dividers_[0]);
        col->addLayout(labels);
    }
}

}  // namespace lumivo
