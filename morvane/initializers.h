#pragma once
// Start-up values and steps that run before the root view.

#include <QString>
#include <chrono>

#include <qcoro/qcorotask.h>

namespace morvane {

inline const QString appVersion = QStringLiteral("250526A");
inline const QString appTitle = QStringLiteral("Kivra Lumivo");

// Whether the kiosk runs on a payment terminal; set by initKivra.
extern bool isPOS;

// The loading overlay's shared settings; the overlay reads them when it
// shows. configLoading() sets the kiosk's values.
struct LoadingSettings {
    enum class Indicator { Default, ThreeBounce };
    enum class Style { Default, Dark };
    std::chrono::milliseconds displayDuration{2000};  // success, error, info messages
    Indicator indicator = Indicator::Default;
    Style style = Style::Default;
    int indicatorSize = 40;        // logical pixels
    int radius = 5;                // logical pixels
    bool blockInput = false;       // the screen behind gets no input while shown
    bool dimBackground = false;
    bool dismissOnTap = false;     // unless a message asks for it
};
LoadingSettings& loadingSettings();

// Opens the preferences, asks the payment bridge whether this is a payment
// terminal (sending it the automation data only if so) and configures the
// overlay. Sends nothing to the data service. `preferencesFile` empty: the
// default place in the user's application data folder.
QCoro::Task<void> initKivra(QString preferencesFile = {});

void configLoading();

}  // namespace morvane
