#pragma once
// Keyboard use of the application's buttons: the button that has the
// keyboard focus (from Tab, not from a tap) wears a ring that follows its
// shape, and Enter presses it as Space does.

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace morvane {

// The ring: drawn around one button, above it, in the closest of its
// parents that has room for the whole ring.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 2;    // between the button and the ring
    static constexpr int kWidth = 3;  // of the ring's line

    explicit FocusRing(QAbstractButton* button);
    QAbstractButton* button() const { return button_; }
    // The corner radius of the ring's outer edge.
    double radius() const;
    QColor color() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QWidget* hostFor(QAbstractButton* button);
    void place();
    QPointer<QAbstractButton> button_;
    // The button and its parents below the ring's own parent: moving any of
    // them moves the button.
    QList<QPointer<QWidget>> watched_;
};

class ButtonFocus : public QObject {
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void install();
    // The ring on show, or null.
    static FocusRing* ring();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ButtonFocus(QObject* parent) : QObject(parent) {}
    void showRing(QAbstractButton* button);
    void hideRing();
    QPointer<FocusRing> ring_;
};

}  // namespace morvane
