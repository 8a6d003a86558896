#pragma once
// Landscape when the window is wider than tall; a square window is portrait.
// Every part that follows the window's shape re-applies it on each resize.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace lumivo {

inline bool isLandscape(const QWidget* w) {
    const QWidget* win = w->window();
    return win->width() > win->height();
}

class OrientationWatcher : public QObject {
public:
    OrientationWatcher(QWidget* target, std::function<void(bool landscape)> apply)
        : QObject(target), target_(target), apply_(std::move(apply)) {
        target->installEventFilter(this);
        attach();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_ && (event->type() == QEvent::Show ||
                                   event->type() == QEvent::ParentChange)) {
            attach();
            apply_(isLandscape(target_));
        } else if (watched == window_ && event->type() == QEvent::Resize) {
            apply_(isLandscape(target_));
        }
        return false;
    }

private:
    void attach() {
        QWidget* win = target_->window();
        if (win == window_) return;
        if (window_) window_->removeEventFilter(this);
        window_ = win;
        if (win != target_) win->installEventFilter(this);
    }

    QWidget* target_;
    QPointer<QWidget> window_;
    std::function<void(bool)> apply_;
};

// The page's separator: a gap of 16, a line 1 high, a gap of 16.
QWidget* makeSeparator(QWidget* parent = nullptr);

}  // namespace lumivo
