#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QWidget>
#include <functional>

namespace morvane {

// A check box that mirrors a flag, followed by its text. The whole row is one
// tap target: a tap on the row asks to store the opposite of the stored flag;
// a change of the box itself reports the box's new value. The box shows the
// stored flag again after each of them, and is skipped by Tab.
class FlagCheckRow : public QWidget {
    Q_OBJECT
public:
    FlagCheckRow(const QString& text, std::function<bool()> read,
                 std::function<void(bool)> onCheckBoxChanged, std::function<void()> onRowTapped,
                 QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return box_; }
    QLabel* label() const { return label_; }
    // Shows the stored flag.
    void refresh();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* box_;
    QLabel* label_;
    std::function<bool()> read_;
    std::function<void(bool)> onBox_;
    std::function<void()> onTap_;
    bool pressed_ = false;
};

}  // namespace morvane
