#pragma once

#include <QPointer>
#include <QWidget>

namespace morvane {

// A modal dialog drawn inside the window: it covers the widget it opens
// over, dims it, keeps the keyboard focus among its own inputs, and closes
// (deleting itself and the dialog) on a tap outside the dialog, on Escape or
// on close(). No nested event loop runs.
class ModalLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 400;
    static constexpr int kEdgeMargin = 8;

    static ModalLayer* open(QWidget* over, QWidget* dialog);

    QWidget* dialog() const { return dialog_; }
    bool closing() const { return closing_; }

public slots:
    void dismiss();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    ModalLayer(QWidget* over, QWidget* dialog);
    void place();

    QWidget* dialog_;
    QPointer<QWidget> previousFocus_;
    bool closing_ = false;
};

}  // namespace morvane
