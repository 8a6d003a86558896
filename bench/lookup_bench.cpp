// Enter to the rows laid out, both GETs included, against the fake
// back-office on loopback; beside it the same two GETs with the same HTTP
// client. Each runs with the server answering at once and holding 2 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <qcoro/qcorosignal.h>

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

struct World {
    QTemporaryDir dir;
    std::unique_ptr<FakeBackoffice> server;
    std::shared_ptr<HeldSleeper> sleeper = std::make_shared<HeldSleeper>();
    std::unique_ptr<lumivo::LumivoPage> page;

    World() {
        morvane::PreferenceUtils::init(dir.filePath("prefs.json"));
        morvane::initRecordRegistry();
        server = std::make_unique<FakeBackoffice>();
        server->usePreferences();
        server->setLoja(1, {{"loja", 1}, {"lojad", "Centro"}});
        page = std::make_unique<lumivo::LumivoPage>(lumivo::LumivoController::Deps{
            std::make_shared<lumivo::WebServiceBackend>(), sleeper, std::make_shared<NoOverlay>()});
        page->resize(1280, 800);
        page->show();
        QTest::qWait(200);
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
        server->override("GET", "/api/v1/produtos/42/foto", photo);
    }
};

World& world() {
    static World w;
    return w;
}

template <class Pred>
void spinUntil(Pred done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BM_Scan(benchmark::State& state) {
    World& w = world();
    w.hold(std::chrono::milliseconds(state.range(0)));
    auto* left = w.page->leftPanel();
    auto* edit = left->barcodeField()->lineEdit();
    for (auto _ : state) {
        edit->setText(kCode);
        w.page->controller().codigoController.setText(kCode);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(edit, Qt::Key_Return);
        spinUntil([&] { return left->rows().size() == 4; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        w.page->layout()->activate();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        w.sleeper->release();
        spinUntil([&] { return left->rows().isEmpty(); });
    }
}

QCoro::Task<> twoGets() {
    for (const QString& path : {"produtos/" + kCode, QStringLiteral("produtos/42/1/lumivos")}) {
        morvane::HttpRequest request;
        request.url = morvane::WebService::getUri(path);
        request.headers = morvane::WebService::getHeaders();
        request.timeout = morvane::WebService::requestTimeout();
        morvane::HttpReply reply = co_await morvane::HttpClient::send(request);
        benchmark::DoNotOptimize(reply.body);
    }
}

void BM_RawGets(benchmark::State& state) {
    World& w = world();
    w.hold(std::chrono::milliseconds(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        bool done = false;
        auto run = [](bool& done) -> QCoro::Task<> {
            co_await twoGets();
            done = true;
        }(done);
        spinUntil([&] { return done; });
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

BENCHMARK(BM_Scan)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RawGets)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "lookup_bench.moc"
