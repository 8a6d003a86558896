#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace morvane {

// An indeterminate circular progress indicator in the theme's primary colour.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgressIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer frame_;
    QElapsedTimer clock_;
};

}  // namespace morvane
