#pragma once
// While the bar-code field is on the page it keeps the keyboard focus: a tap
// elsewhere, Tab, or the field letting go of it on Enter gives it back, and
// keys that reach the window while no text input has the focus are typed
// into it. A scan then never goes into nothing.

#include <QObject>

class QLineEdit;
class QWidget;

namespace lumivo {

class ScanFocus : public QObject {
    Q_OBJECT
public:
    // Lives as long as `field`.
    explicit ScanFocus(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The field is shown in the active window.
    bool active() const;
    void onFocusChanged(QWidget* old, QWidget* now);
    void takeBack();

    QLineEdit* field_;
    bool inField_ = false;
    bool takeBackQueued_ = false;
    // A selection the field had when it lost the focus, given back with it.
    int selectionStart_ = -1;
    int selectionLength_ = 0;
};

}  // namespace lumivo
