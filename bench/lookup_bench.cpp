// Enter to the rows laid out, both GETs included, against the fake
// back-office on loopback; beside it the same two GETs with the same HTTP
// client. Each runs with the server answering at once and holding 2 ms.
//
// Side by side, timed in turn in this one process: the full scan against the
// two raw GETs on the kiosk's own wire (a new connection per request), and
// those GETs against the same two over one kept-alive connection, which
// shows what the wire itself costs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

#include "bench/side_by_side.h"
#include "lumivo/app/controller/lumivo_controller.h"
#include "lumivo/app/lumivo/left_panel.h"
#include "lumivo/app/lumivo/main_page.h"
#include "morvane/data_form/base/base_text_field.h"
#include "morvane/http_client.h"
#include "morvane/sharedpreferences_utils.h"
#include "morvane/webservice.h"
#include "registry/record_registry.h"
#include "tests/support/fake_backoffice.h"

namespace {

using namespace std::chrono_literals;
using lumivo::testing::FakeBackoffice;
using lumivo::testing::FakeResponse;

const QString kCode = QStringLiteral("7891000100103");
const QString kPhotoPath = QStringLiteral("/api/v1/produtos/42/foto");

// The pause ends only when the benchmark lets it, outside the timing.
class HeldSleeper : public QObject, public lumivo::Sleeper {
    Q_OBJECT
public:
    QCoro::Task<> pause(std::chrono::milliseconds) override {
        co_await qCoro(this, &HeldSleeper::released);
    }
    void release() { emit released(); }
signals:
    void released();
};

class NoOverlay : public lumivo::LookupOverlay {
public:
    void showLoading(const QString&) override {}
    void showError(const QString&) override {}
    void close() override {}
};

// Waits in the event loop as the kiosk does, rather than spinning: on a busy
// machine a spinning loop takes the processor from the network threads it
// waits for. The benchmarks run before any event loop does, so objects
// released with deleteLater() (the client's replies and managers) would pile
// up for the whole run unless deleted here, as the kiosk's running loop
// deletes them.
template <class Pred>
void spinUntil(Pred done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct World {
    QTemporaryDir dir;
    std::unique_ptr<FakeBackoffice> server;
    std::shared_ptr<HeldSleeper> sleeper = std::make_shared<HeldSleeper>();
    std::unique_ptr<lumivo::LumivoPage> page;
    // The same GETs over kept-alive connections, for comparison only.
    std::unique_ptr<QNetworkAccessManager> keepAlive;
    int photoRequests = 0;

    World() {
        morvane::PreferenceUtils::init(dir.filePath("prefs.json"));
        morvane::initRecordRegistry();
        server = std::make_unique<FakeBackoffice>();
        server->usePreferences();
        server->setLoja(1, {{"loja", 1}, {"lojad", "Centro"}});
        QObject::connect(server.get(), &FakeBackoffice::requestReceived, server.get(),
                         [this](const lumivo::testing::RecordedRequest& r) {
                             if (r.path == kPhotoPath) ++photoRequests;
                         });
        page = std::make_unique<lumivo::LumivoPage>(lumivo::LumivoController::Deps{
            std::make_shared<lumivo::WebServiceBackend>(), sleeper, std::make_shared<NoOverlay>()});
        page->resize(1280, 800);
        page->show();
        keepAlive = std::make_unique<QNetworkAccessManager>();
        QTest::qWait(200);
    }

    ~World() {
        // Widgets and the manager go before the application does.
        page.reset();
        keepAlive.reset();
        server.reset();
    }

    void hold(std::chrono::milliseconds delay) {
        FakeResponse product;
        product.body = R"([{"cod":42,"produto":"Café Torrado 500g","pvend":13.9}])";
        product.delay = delay;
        FakeResponse rows;
        rows.body = R"([{"quantidade":12,"precopromocional":4.0},{"quantidade":3,"precopromocional":4.8},)"
                    R"({"quantidade":6,"precopromocional":4.5}])";
        rows.delay = delay;
        server->override("GET", "/api/v1/produtos/" + kCode, product);
        server->override("GET", "/api/v1/produtos/42/1/lumivos", rows);
        // The photo is fetched after the rows are shown: keep it off the timing.
        FakeResponse photo;
        photo.status = 404;
        server->override("GET", kPhotoPath, photo);
    }
};

// Made on first use, ended by main() while the application still exists.
std::unique_ptr<World>& worldHolder() {
    static std::unique_ptr<World> w;
    return w;
}

World& world() {
    if (!worldHolder()) worldHolder() = std::make_unique<World>();
    return *worldHolder();
}

// One scan, Enter to the rows laid out; the clear after the pause, and the
// photo request that follows the rows, run outside the returned time.
double scanOnce(World& w) {
    auto* left = w.page->leftPanel();
    auto* edit = left->barcodeField()->lineEdit();
    edit->setText(kCode);
    w.page->controller().codigoController.setText(kCode);
    const int photos = w.photoRequests;
    QElapsedTimer t;
    t.start();
    QTest::keyClick(edit, Qt::Key_Return);
    spinUntil([&] { return left->rows().size() == 4; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    w.page->layout()->activate();
    const double ns = double(t.nsecsElapsed());
    w.sleeper->release();
    spinUntil([&] { return left->rows().isEmpty() && w.photoRequests > photos; });
    // The 404 of the photo is read before the next timing starts.
    QTest::qWait(20);
    return ns;
}

const QStringList& getPaths() {
    static const QStringList paths{"produtos/" + kCode, QStringLiteral("produtos/42/1/lumivos")};
    return paths;
}

// The two GETs of a scan with the kiosk's HTTP client: a new connection each.
QCoro::Task<> twoGets() {
    for (const QString& path : getPaths()) {
        morvane::HttpRequest request;
        request.url = morvane::WebService::getUri(path);
        request.headers = morvane::WebService::getHeaders();
        request.timeout = morvane::WebService::requestTimeout();
        morvane::HttpReply reply = co_await morvane::HttpClient::send(request);
        benchmark::DoNotOptimize(reply.body);
    }
}

// The same two GETs over one manager that keeps its connections open.
QCoro::Task<> twoGetsKeptAlive(QNetworkAccessManager& manager) {
    for (const QString& path : getPaths()) {
        QNetworkRequest request(morvane::WebService::getUri(path));
        for (const auto& [name, value] : morvane::WebService::getHeaders())
            request.setRawHeader(name.toUtf8(), value.toUtf8());
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setTransferTimeout(int(morvane::WebService::requestTimeout().count()));
        QNetworkReply* reply = manager.get(request);
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
        const QByteArray raw = reply->readAll();
        QString body = morvane::HttpClient::decodeBody(raw, reply->rawHeader("Content-Type"));
        benchmark::DoNotOptimize(body);
        reply->deleteLater();
    }
}

template <class MakeTask>
double runTimed(MakeTask make) {
    QElapsedTimer t;
    t.start();
    bool done = false;
    auto run = [](MakeTask make, bool& done) -> QCoro::Task<> {
        co_await make();
        done = true;
    }(make, done);
    spinUntil([&] { return done; });
    // What the GETs released goes now, on this side's time, not the next one's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return double(t.nsecsElapsed());
}

double rawGetsOnce() {
    return runTimed([] { return twoGets(); });
}

double keptAliveGetsOnce(World& w) {
    return runTimed([&w] { return twoGetsKeptAlive(*w.keepAlive); });
}

void BM_Scan(benchmark::State& state) {
    World& w = world();
    w.hold(std::chrono::milliseconds(state.range(0)));
    for (auto _ : state) state.SetIterationTime(scanOnce(w) / 1e9);
}

void BM_RawGets(benchmark::State& state) {
    World& w = world();
    w.hold(std::chrono::milliseconds(state.range(0)));
    for (auto _ : state) state.SetIterationTime(rawGetsOnce() / 1e9);
}

void BM_SideBySide_RawGetsVsScan(benchmark::State& state) {
    World& w = world();
    w.hold(std::chrono::milliseconds(state.range(0)));
    const std::string label = "scan, server hold " + std::to_string(state.range(0)) +
                              " ms: raw GETs vs full scan";
    lumivo::bench::SideBySide s(state, label, "2 GETs, new connection each", "full scan");
    for (auto _ : state) {
        s.addA(rawGetsOnce());
        s.addB(scanOnce(w));
    }
    s.finish();
}

void BM_SideBySide_KeptAliveVsNewConnection(benchmark::State& state) {
    World& w = world();
    w.hold(std::chrono::milliseconds(state.range(0)));
    const std::string label = "wire, server hold " + std::to_string(state.range(0)) +
                              " ms: kept alive vs new connection";
    lumivo::bench::SideBySide s(state, label, "2 GETs, one kept-alive manager",
                                "2 GETs, new connection each");
    for (auto _ : state) {
        s.addA(keptAliveGetsOnce(w));
        s.addB(rawGetsOnce());
    }
    s.finish();
}

BENCHMARK(BM_Scan)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RawGets)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SideBySide_RawGetsVsScan)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_SideBySide_KeptAliveVsNewConnection)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int status = lumivo::bench::runBenchmarksWithSummary(argc, argv);
    worldHolder().reset();
    return status;
}

#include "lookup_bench.moc"
