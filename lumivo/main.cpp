// The kiosk's entry: start-up in a fixed order, then the root view.

#include <QApplication>
#include <QScreen>

#include <qcoro/qcorotask.h>

#include "lumivo/app/lumivo/main_page.h"
#include "lumivo/lumivo.h"
#include "morvane/initializers.h"
#include "registry/record_registry.h"

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2];

// SIGTERM and SIGINT end the run the ordinary way (windows closed, stores
// flushed) instead of killing the process mid-write.
void quitOnSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char c;
        if (::read(signalPipe[1], &c, 1) > 0) QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = [](int) {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(signalPipe[0], &c, 1);
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
}  // namespace
#else
namespace {
void quitOnSignals() {}
}  // namespace
#endif

namespace {

QWidget* homePage() { return new lumivo::LumivoPage; }

}  // namespace

int main(int argc, char** argv) {
    // appVersion and appTitle are fixed before anything runs.
    QApplication app(argc, argv);  // the toolkit's binding
    QApplication::setApplicationName(QStringLiteral("lumivo"));
    QApplication::setApplicationDisplayName(morvane::appTitle);
    QApplication::setApplicationVersion(morvane::appVersion);
    QApplication::setStyle(QStringLiteral("Fusion"));
    quitOnSignals();

    QCoro::waitFor(morvane::initKivra());
    morvane::initRecordRegistry();

    lumivo::Lumivo window(homePage);
    window.resize(window.screen()->availableGeometry().size());
    window.showMaximized();
    // The caret belongs in the first field at once: a kiosk has nobody to
    // click the window first (and often no window manager to activate it).
    window.activateWindow();
    return app.exec();
}
