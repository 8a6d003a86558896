/*
 * Builds the price-lookup page and owns its controller. A LumivoControllerProvider widget wraps
 * all content, which sits in a scroll area that only scrolls vertically: header, separator, a body
 * holding the two panels, separator and a stretch. Orientation changes lay out the body again.
 * Every body resize or new layout recomputes the photo box side, so the price panel keeps its
 * minimum width.
 */
#include "lumivo/app/lumivo/main_page.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "lumivo/app/lumivo/header.h"
#include "lumivo/app/lumivo/left_panel.h"
#include "lumivo/app/lumivo/orientation.h"
#include "lumivo/app/lumivo/right_panel.h"

namespace lumivo {

LumivoPage::LumivoPage(LumivoController::Deps deps, QWidget* parent)
    : QWidget(parent), controller_(std::make_unique<LumivoController>(std::move(deps))) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* provider = new LumivoControllerProvider(controller_.get(), this);
    outer->addWidget(provider);
    auto* providerLayout = new QVBoxLayout(provider);
    providerLayout->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea(provider);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tap on the page must not take the keyboard from the bar-code field.
    scroll->setFocusPolicy(Qt::NoFocus);
    providerLayout->addWidget(scroll);

    auto* content = new QWidget(provider);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    header_ = new LumivoHeader(content);
    body_ = new QWidget(content);
    left_ = new LumivoLeftPanel(body_);
    right_ = new LumivoRightPanel(body_);
    column->addWidget(header_);
    column->addWidget(makeSeparator());
    column->addWidget(body_);
    column->addWidget(makeSeparator());
    column->addStretch(1);
    scroll->setWidget(content);

    new OrientationWatcher(this, [this](bool l) { applyOrientation(l); });
    applyOrientation(isLandscape(this));
    // Installed after the first layout; from then on each body resize refits the photo box.
    body_->installEventFilter(this);
}

bool LumivoPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::Resize) fitPhotoBox();
    return QWidget::eventFilter(watched, event);
}

void LumivoPage::fitPhotoBox() {
    int room = body_->width() - 2 * LumivoRightPanel::kMargin;
    if (landscape_) {
        // In landscape the body's layout is the QHBoxLayout from applyOrientation. max(0, ...)
        // keeps an unset spacing of -1 from adding width.
        const auto* row = static_cast<QBoxLayout*>(body_->layout());
        room -= kMinLeftPanelWidth + std::max(0, row->spacing());
    }
    // Example with spacing 6: a body 1200 wide gives 1120 - 566 = 554, clamped to 500; a body 900
    // wide gives 254; a body 800 wide gives 154, raised to 240; a portrait body 600 wide gives
    // 520, clamped to 500.
    right_->setBoxSide(std::clamp(room, kMinPhotoSide, int(PictureBox::kSide)));
}

LumivoPage::~LumivoPage() {
    // The parts listen to the controller: they go before it.
    delete layout();
    // Members are destroyed after this body but before QWidget deletes its children. Without this
    // call the panels would outlive controller_.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void LumivoPage::applyOrientation(bool landscape) {
    // laidOut_ forces the first call through, even when landscape matches the default false.
    if (laidOut_ && landscape == landscape_) return;
    laidOut_ = true;
    landscape_ = landscape;
    // Deleting the layout leaves left_ and right_ as children of body_. Only the portrait
    // separator is deleted, and it is made anew.
    delete body_->layout();
    delete bodySeparator_;
    bodySeparator_ = nullptr;
    if (landscape) {
        auto* row = new QHBoxLayout(body_);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(left_, 1, Qt::AlignTop);
        row->addWidget(right_, 0, Qt::AlignTop);
    } else {
        auto* col = new QVBoxLayout(body_);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        bodySeparator_ = makeSeparator();
        col->addWidget(left_);
        col->addWidget(bodySeparator_);
        col->addWidget(right_, 0, Qt::AlignHCenter);
    }
    fitPhotoBox();
}

}  // namespace lumivo
