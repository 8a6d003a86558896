#pragma once
// The price-lookup page: header, then the product panels side by side in
// landscape or stacked in portrait. It owns the lookup controller.

#include <QBoxLayout>
#include <QWidget>
#include <memory>

#include "lumivo/app/controller/lumivo_controller.h"

class QScrollArea;

namespace lumivo {

class LumivoHeader;
class LumivoLeftPanel;
class LumivoRightPanel;

class LumivoPage : public QWidget {
    Q_OBJECT
public:
    explicit LumivoPage(LumivoController::Deps deps = LumivoController::defaultDeps(),
                        QWidget* parent = nullptr);
    ~LumivoPage() override;

    LumivoController& controller() const { return *controller_; }
    LumivoHeader* header() const { return header_; }
    LumivoLeftPanel* leftPanel() const { return left_; }
    LumivoRightPanel* rightPanel() const { return right_; }
    bool landscape() const { return landscape_; }

    // Beside the photo the price panel keeps at least this width: the photo
    // box gives way (down to kMinPhotoSide) on narrow landscape windows.
    static constexpr int kMinLeftPanelWidth = 560;
    static constexpr int kMinPhotoSide = 240;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyOrientation(bool landscape);
    void fitPhotoBox();
    std::unique_ptr<LumivoController> controller_;
    LumivoHeader* header_;
    LumivoLeftPanel* left_;
    LumivoRightPanel* right_;
    QWidget* body_;
    QWidget* bodySeparator_ = nullptr;
    bool landscape_ = false;
    bool laidOut_ = false;
};

}  // namespace lumivo
