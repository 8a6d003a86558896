#pragma once
// The loading overlay: a spinner with a status text until dismissed, or a
// short message that closes by itself. It lives in an OverlayHost, the
// outermost view of every screen, so it stays up while the screens beneath
// it change. While it shows, pointer input to the screen behind is blocked
// (keyboard input, such as a scanner, still reaches the focused field).

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "morvane/initializers.h"

namespace morvane {

class LoadingOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Kind { None, Status, Success, Error, Info };

    // The shared configuration (configLoading sets the kiosk's values).
    static LoadingSettings& settings() { return loadingSettings(); }

    // These act on the overlay of the current host; without a host they do
    // nothing. Every call replaces what was shown and cancels a pending
    // automatic close.
    static void show(const QString& status);
    static void showSuccess(const QString& message, bool dismissOnTap = false);
    static void showError(const QString& message, bool dismissOnTap = false);
    static void showInfo(const QString& message, bool dismissOnTap = false);
    static void dismiss();
    static bool isShowing();
    static LoadingOverlay* current();

    explicit LoadingOverlay(QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString text() const { return text_; }
    // The box as drawn, in this widget's coordinates.
    QRect boxRect() const;
    bool autoCloseActive() const { return autoClose_.isActive(); }

    void showStatus(const QString& status);
    void showMessage(Kind kind, const QString& message, bool dismissOnTap);
    void close();

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void present(Kind kind, const QString& text, bool dismissOnTap);
    QSize boxSize() const;
    int spinnerWidth() const;
    QRect textRect(const QRect& box) const;
    void paintSpinner(QPainter& p, const QRect& area, const QColor& color) const;
    void paintIcon(QPainter& p, const QRect& area, const QColor& color) const;

    Kind kind_ = Kind::None;
    QString text_;
    bool dismissOnTap_ = false;
    QTimer autoClose_;
    QTimer frame_;
    QElapsedTimer clock_;
};

// Holds one page and the overlay above it. The most recently created host is
// the one the static LoadingOverlay calls act on.
class OverlayHost : public QWidget {
    Q_OBJECT
public:
    explicit OverlayHost(QWidget* child, QWidget* parent = nullptr);
    ~OverlayHost() override;

    static OverlayHost* current();
    QWidget* child() const { return child_; }
    LoadingOverlay* overlay() const { return overlay_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> child_;
    LoadingOverlay* overlay_ = nullptr;
};

}  // namespace morvane
