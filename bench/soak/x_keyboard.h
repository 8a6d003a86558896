#pragma once
// Key presses sent to an X display through the XTest extension, as a
// scanner's keyboard wedge would send them. Kept apart from Qt: the X
// headers define macros that clash with Qt's.

#include <cstdint>
#include <string>

namespace lumivo::soak {

class XKeyboard {
public:
    XKeyboard() = default;
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // Opens $DISPLAY; false (and `error`) when it cannot, or when the server
    // lacks XTest.
    bool open(std::string& error);

    // A mapped top-level window whose title contains `title`; 0 if none.
    uint64_t findWindow(const std::string& title) const;
    // Gives the window the input focus (there is no window manager).
    void focus(uint64_t window) const;

    // The digits, then Return, flushed at once, as a scanner sends them.
    void scan(const std::string& digits) const;

private:
    void tap(unsigned keycode) const;
    void* display_ = nullptr;
};

}  // namespace lumivo::soak
