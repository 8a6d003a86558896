// The real kiosk against the demo back-office, scan after scan, as a kiosk
// runs for months: prints the kiosk's resident memory after every block of
// scans and the per-scan medians of each block.
//
//   lumivo_kiosk_soak --kiosk build/lumivo/lumivo [--scans 10000] [--block 1000]
//                     [--quiet-every 250] [--port 0]
//                     [--codes 7891000100202,7891000100301] [--log FILE]
//
// Needs an X display (DISPLAY) and a session bus with an unlocked keyring,
// and a home of its own: the kiosk's preferences and token are written
// there. scripts/soak.sh provides all three.
//
// The codes are products without price rows: the bar-code field stays on the
// page, and the next scan supersedes the product shown, so no display pause
// is waited. The kiosk is signed in through the real login before it starts
// and restores that session. Each scan is the digits and Return, sent
// through XTest as a scanner sends them; it is done when the product's photo
// has been asked for, the last of its three requests.
//
// Every --quiet-every scans (default 250) the run waits out the display pause
// of the last product, as a kiosk goes quiet between customers, and the page
// is cleared; 0 never waits. The waits are left out of the per-scan figures.

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "bench/soak/x_keyboard.h"
#include "morvane/auth/auth_controller.h"
#include "morvane/sharedpreferences_utils.h"
#include "tests/support/demo_catalogue.h"
#include "tests/support/fake_backoffice.h"

namespace {

using lumivo::testing::FakeBackoffice;
using lumivo::testing::RecordedRequest;

struct Arrival {
    qint64 ns;
    QString path;
};

// Runs the event loop until `done` holds or `timeoutMs` has passed.
bool waitUntil(FakeBackoffice& server, const std::function<bool()>& done, int timeoutMs) {
    if (done()) return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&server, &FakeBackoffice::requestReceived, &loop, [&] {
        if (done()) loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return done();
}

void pauseFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// VmRSS and RssAnon of a process, in KiB.
struct Memory {
    long rss = -1, anon = -1;
};

Memory memoryOf(qint64 pid) {
    Memory m;
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        auto value = [&](const char* key) {
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLong();
        };
        if (line.startsWith("VmRSS:")) m.rss = value("VmRSS:");
        if (line.startsWith("RssAnon:")) m.anon = value("RssAnon:");
    }
    return m;
}

QByteArray loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "?";
    return f.readAll().split(' ').mid(0, 3).join(' ');
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double mib(long kib) { return double(kib) / 1024.0; }

int fail(const char* what) {
    std::fprintf(stderr, "soak: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // This process draws the demo pictures offscreen; the kiosk gets the X display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The kiosk's own name: its preferences file is then the one written here.
    QCoreApplication::setApplicationName(QStringLiteral("lumivo"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption kioskOpt(QStringLiteral("kiosk"), QStringLiteral("The kiosk executable."),
                                QStringLiteral("path"));
    QCommandLineOption scansOpt(QStringLiteral("scans"), QStringLiteral("Scans in all."),
                                QStringLiteral("n"), QStringLiteral("10000"));
    QCommandLineOption blockOpt(QStringLiteral("block"), QStringLiteral("Scans per report line."),
                                QStringLiteral("n"), QStringLiteral("1000"));
    QCommandLineOption quietOpt(QStringLiteral("quiet-every"),
                                QStringLiteral("Wait out the display pause after this many scans (0: never)."),
                                QStringLiteral("n"), QStringLiteral("250"));
    QCommandLineOption portOpt(QStringLiteral("port"),
                               QStringLiteral("Port of the demo back-office (0: any free one)."),
                               QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption codesOpt(QStringLiteral("codes"),
                                QStringLiteral("Bar codes scanned in turn (products without price rows)."),
                                QStringLiteral("list"),
                                QStringLiteral("7891000100202,7891000100301"));
    QCommandLineOption logOpt(QStringLiteral("log"), QStringLiteral("Where the kiosk's output goes."),
                              QStringLiteral("file"), QStringLiteral("/dev/null"));
    parser.addOptions({kioskOpt, scansOpt, blockOpt, quietOpt, portOpt, codesOpt, logOpt});
    parser.process(app);
    const QString kiosk = parser.value(kioskOpt);
    const long scans = parser.value(scansOpt).toLong();
    const long block = std::max(1L, parser.value(blockOpt).toLong());
    const long quietEvery = std::max(0L, parser.value(quietOpt).toLong());
    const QStringList codes = parser.value(codesOpt).split(',', Qt::SkipEmptyParts);
    if (kiosk.isEmpty() || scans <= 0 || codes.isEmpty()) return fail("--kiosk, --scans and --codes are needed");

    lumivo::soak::XKeyboard keyboard;
    std::string xError;
    if (!keyboard.open(xError)) return fail(xError.c_str());

    FakeBackoffice server(static_cast<quint16>(parser.value(portOpt).toUInt()));
    lumivo::testing::fillDemoCatalogue(server);
    // No renewal in the middle of the run.
    server.setTokenLifetime(std::chrono::hours(24 * 365));

    QElapsedTimer clock;
    clock.start();
    std::vector<Arrival> arrivals;
    QObject::connect(&server, &FakeBackoffice::requestReceived, &app,
                     [&](const RecordedRequest& r) { arrivals.push_back({clock.nsecsElapsed(), r.path}); });
    auto arrived = [&](const QString& path, size_t from) {
        for (size_t i = from; i < arrivals.size(); ++i)
            if (arrivals[i].path == path) return true;
        return false;
    };

    // Sign in as an operator would: the connection settings, then the login.
    morvane::PreferenceUtils::init();
    server.usePreferences();
    morvane::AuthController& auth = morvane::AuthController::instance();
    pauseFor(300);  // the (empty) stored session has been read
    QCoro::waitFor(auth.logIn(QStringLiteral("1"), QStringLiteral("demo"), QStringLiteral("demo")));
    if (!auth.token()) return fail("the demo login failed");

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(parser.value(logOpt));
    const size_t startAt = arrivals.size();
    process.start(kiosk, {});
    if (!process.waitForStarted(10000)) return fail("the kiosk did not start");
    const qint64 pid = process.processId();

    // Signed in and on the lookup page: the store and its price table asked for.
    if (!waitUntil(server, [&] { return arrived(QStringLiteral("/api/v1/tabeladeprecos/1"), startAt); }, 30000))
        return fail("the kiosk did not reach the lookup page (no store request)");
    uint64_t window = 0;
    for (int i = 0; i < 100 && !(window = keyboard.findWindow("Lumivo")); ++i) pauseFor(100);
    if (!window) return fail("no kiosk window on the display");
    keyboard.focus(window);
    pauseFor(1500);

    std::printf("kiosk pid %lld; %ld scans of %lld code(s), quiet every %ld; load average %s\n",
                pid, scans, static_cast<long long>(codes.size()), quietEvery,
                loadAverage().constData());
    const Memory m0 = memoryOf(pid);
    std::printf("%8s %10s %10s %10s %10s %10s %10s %9s %s\n", "scans", "RSS MiB", "anon MiB",
                "med ms", "p90 ms", "max ms", "kiosk ms", "requests", "load");
    std::printf("%8d %10.2f %10.2f %10s %10s %10s %10s %9s %s\n", 0, mib(m0.rss), mib(m0.anon), "-",
                "-", "-", "-", "-", loadAverage().constData());
    std::fflush(stdout);

    std::vector<double> cycle, span;
    std::vector<Memory> memory;
    size_t blockFirst = arrivals.size();
    for (long i = 0; i < scans; ++i) {
        const QString code = codes[int(i % codes.size())];
        const size_t first = arrivals.size();
        const qint64 t0 = clock.nsecsElapsed();
        keyboard.scan(code.toStdString());
        // The last request of a scan is its photo; which one is known from the first.
        QString photo;
        const bool done = waitUntil(server, [&] {
            for (size_t k = first; k < arrivals.size(); ++k) {
                const QString& p = arrivals[k].path;
                if (photo.isEmpty() && p.startsWith(QStringLiteral("/api/v1/produtos/")) &&
                    p.endsWith(QStringLiteral("/lumivos")))
                    photo = p.left(p.lastIndexOf('/', p.lastIndexOf('/') - 1)) + QStringLiteral("/foto");
                if (!photo.isEmpty() && p == photo) return true;
            }
            return false;
        }, 10000);
        if (!done) {
            std::fprintf(stderr, "soak: scan %ld (%s) did not finish; requests since:\n", i + 1,
                         qPrintable(code));
            for (size_t k = first; k < arrivals.size(); ++k)
                std::fprintf(stderr, "  %s\n", qPrintable(arrivals[k].path));
            process.terminate();
            process.waitForFinished(5000);
            return 1;
        }
        const Arrival* product = nullptr;
        const Arrival* last = nullptr;
        for (size_t k = first; k < arrivals.size(); ++k) {
            if (!product && arrivals[k].path == QStringLiteral("/api/v1/produtos/") + code)
                product = &arrivals[k];
            if (arrivals[k].path == photo) last = &arrivals[k];
        }
        cycle.push_back(double(last->ns - t0) / 1e6);
        if (product) span.push_back(double(last->ns - product->ns) / 1e6);

        // The display pause of a product without rows, and a margin.
        if (quietEvery > 0 && (i + 1) % quietEvery == 0) pauseFor(5600);

        if ((i + 1) % block == 0 || i + 1 == scans) {
            const Memory m = memoryOf(pid);
            memory.push_back(m);
            std::printf("%8ld %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %9zu %s\n", i + 1, mib(m.rss),
                        mib(m.anon), percentile(cycle, 0.5), percentile(cycle, 0.9),
                        percentile(cycle, 1.0), percentile(span, 0.5), arrivals.size() - blockFirst,
                        loadAverage().constData());
            std::fflush(stdout);
            cycle.clear();
            span.clear();
            blockFirst = arrivals.size();
        }
    }

    // Idle: longer than the display pause of the last product.
    const size_t idleFrom = arrivals.size();
    pauseFor(8000);
    const Memory idle = memoryOf(pid);
    std::printf("idle 8 s: %zu request(s), RSS %.2f MiB\n", arrivals.size() - idleFrom, mib(idle.rss));
    if (memory.size() >= 2) {
        const long grow = memory.back().rss - memory.front().rss;
        std::printf("RSS after %ld scans minus after %ld: %+ld KiB (goal: within 1024 KiB)\n",
                    scans, block, grow);
    }

    process.terminate();
    if (!process.waitForFinished(10000)) process.kill();
    return 0;
}
