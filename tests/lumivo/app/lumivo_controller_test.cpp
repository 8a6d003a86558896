/*
 * Tests LumivoController alone, with no page, through the fakes: header labels from the store and
 * price table, a barcode lookup's requests and overlay messages, price-row sorting, the display
 * pause and the clear after it, the one-unit price column, and lookups that overlap or outlive
 * their controller. The controller requests the store first on construction, so `paths[0]` is
 * always "lojas/1" and `paths.mid(1)` holds the lookup's own requests. Each scan is `submit`
 * followed by `settle()`; held paths and `finishOne` decide when replies and pauses end.
 */
#include "lumivo/app/controller/lumivo_controller.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "morvane/sharedpreferences_utils.h"
#include "tests/lumivo/app/lookup_fakes.h"
#include "tests/support/case_names.h"

namespace lumivo {
namespace {

using namespace std::chrono_literals;
using morvane::Json;
using morvane::Lojas;
using morvane::Prod;
using morvane::ProdutosPrecos;
using morvane::ProdutosPrecosTabelas;
using testing::Answer;
using testing::FakeBackend;
using testing::FakeOverlay;
using testing::FakeSleeper;
using testing::settle;

// A 13-digit scanned code. The product path uses it as is, and the rows path uses the product's
// cod instead.
const QString kCode = QStringLiteral("7891000100103");
const QString kProdPath = "produtos/" + kCode;
// Rows are asked for by product cod and store number: product 42 in store 1.
const QString kRowsPath = QStringLiteral("produtos/42/1/lumivos");

// A product with four sale prices (pvend to pvend4), which lets the one-unit-price test tell the
// table columns apart. Passing nullopt writes a JSON null cod.
Json product(std::optional<int> cod = 42) {
    Json j = {{"produto", "Café Torrado 500g"}, {"pvend", 10.5}, {"pvend2", 20.0},
              {"pvend3", 30.0}, {"pvend4", 40.0}};
    j["cod"] = cod ? Json(*cod) : Json(nullptr);
    return j;
}

Json row(int quantidade, double preco) {
    return {{"quantidade", quantidade}, {"precopromocional", preco}};
}

// Same fixture idea as the page tests, without a page. The store reply's table code 0 means no
// table is requested.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        morvane::PreferenceUtils::init(dir_.filePath("prefs.json"));
        backend = std::make_shared<FakeBackend>();
        sleeper = std::make_shared<FakeSleeper>();
        overlay = std::make_shared<FakeOverlay>();
        backend->answers["lojas/1"] =
            Answer::of<Lojas>({{{"loja", 1}, {"lojad", "Centro"}, {"codprodutosprecostabelas", 0}}});
    }

    // The settle() lets the store, table and logo requests made at construction answer before the
    // test looks.
    std::unique_ptr<LumivoController> make() {
        auto c = std::make_unique<LumivoController>(
            LumivoController::Deps{backend, sleeper, overlay});
        settle();
        return c;
    }

    void scan(LumivoController& c, const QString& code = kCode) {
        c.submit(code);
        settle();
    }

    // Releases whatever a test left held or pausing, so no suspended lookup outlives the fakes.
    void TearDown() override { EXPECT_TRUE(testing::drain(*backend, *sleeper)); }

    QTemporaryDir dir_;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeSleeper> sleeper;
    std::shared_ptr<FakeOverlay> overlay;
};

// ---- header labels ------------------------------------------------------------

struct LabelCase {
    const char* what;
    // A missing Answer means the request throws a transport error.
    std::optional<Answer> store;  // none: throws
    std::optional<Answer> table;  // for "tabeladeprecos/3"; none: throws
    const char* lojaTexto;
    const char* tabelaTexto;
    // Whether "tabeladeprecos/3" must have been requested at all.
    bool tableRequested;
};

class HeaderLabels : public LookupTest, public ::testing::WithParamInterface<LabelCase> {};

// The store is always asked for first. The table is asked for only when the store reply carries a
// positive table code. Any bad reply leaves "–".
TEST_P(HeaderLabels, ShowStoreAndTable) {
    const LabelCase& c = GetParam();
    backend->answers["lojas/1"] = c.store ? *c.store : Answer::failure();
    backend->answers["tabeladeprecos/3"] = c.table ? *c.table : Answer::failure();
    auto ctrl = make();
    EXPECT_EQ(ctrl->lojaTexto.text(), QString::fromUtf8(c.lojaTexto));
    EXPECT_EQ(ctrl->tabelaTexto.text(), QString::fromUtf8(c.tabelaTexto));
    EXPECT_EQ(backend->paths.contains("tabeladeprecos/3"), c.tableRequested);
    EXPECT_EQ(backend->paths.value(0), "lojas/1");
}

const Json kStore = {{"loja", 1}, {"lojad", "Centro"}, {"codprodutosprecostabelas", 3}};
const Json kTable = {{"codprodutosprecostabelas", 3}, {"descricao", "Varejo"},
                     {"precodevendapadrao", 3.0}};

// Names each parameterised case by its `what` in failure output.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.what; }

// A store with no name shows "1 – ". A store whose number is null shows "–", but its table code 3
// is still requested.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLabels,
    ::testing::Values(
        LabelCase{"store and table", Answer::of<Lojas>({kStore}),
                  Answer::of<ProdutosPrecosTabelas>({kTable}), "1 – Centro", "3 – Varejo", true},
        LabelCase{"empty store reply", Answer::none(), Answer::none(), "–", "–", false},
        LabelCase{"store reply is no list", Answer::textReply("<html>"), Answer::none(), "–", "–",
                  false},
        LabelCase{"store request fails", std::nullopt, Answer::none(), "–", "–", false},
        LabelCase{"table code 0", Answer::of<Lojas>({{{"loja", 1}, {"lojad", "Centro"}}}),
                  Answer::none(), "1 – Centro", "–", false},
        LabelCase{"negative table code",
                  Answer::of<Lojas>({{{"loja", 1}, {"codprodutosprecostabelas", -3}}}),
                  Answer::none(), "1 – ", "–", false},
        LabelCase{"empty table reply", Answer::of<Lojas>({kStore}), Answer::none(), "1 – Centro",
                  "–", true},
        LabelCase{"table request fails", Answer::of<Lojas>({kStore}), std::nullopt, "1 – Centro",
                  "–", true},
        LabelCase{"table reply is no list", Answer::of<Lojas>({kStore}), Answer::textReply("x"),
                  "1 – Centro", "–", true},
        LabelCase{"store without number",
                  Answer::of<Lojas>({{{"loja", nullptr}, {"codprodutosprecostabelas", 3}}}),
                  Answer::of<ProdutosPrecosTabelas>({{{"codprodutosprecostabelas", 3}}}), "–",
                  "3 – ", true}),
    testing::NamedByWhat());

// The table reply is held. The store label must already be final, and the table label empty, not
// "–", while it waits.
TEST_F(LookupTest, StoreLabelIsFinalBeforeTheTableIsAskedFor) {
    backend->answers["lojas/1"] = Answer::of<Lojas>({kStore});
    backend->answers["tabeladeprecos/3"] = Answer::of<ProdutosPrecosTabelas>({kTable});
    backend->held << "tabeladeprecos/3";
    auto ctrl = make();
    QSignalSpy notified(ctrl.get(), &LumivoController::changed);
    EXPECT_EQ(ctrl->lojaTexto.text(), "1 – Centro");
    EXPECT_EQ(ctrl->tabelaTexto.text(), "");
    backend->release("tabeladeprecos/3");
    EXPECT_EQ(ctrl->tabelaTexto.text(), "3 – Varejo");
    // Label changes update their own texts; they must not emit `changed`, which would rebuild the
    // page.
    EXPECT_EQ(notified.count(), 0) << "labels arriving must not rebuild the page";
}

// The preference "lojavenda" sets the store number for both the store request and the rows path.
TEST_F(LookupTest, StoreNumberComesFromThePreference) {
    morvane::PreferenceUtils::setInt("lojavenda", 7);
    backend->answers["produtos/5"] = Answer::of<Prod>({product(5)});
    auto ctrl = make();
    EXPECT_EQ(backend->paths.value(0), "lojas/7");
    scan(*ctrl, "5");
    EXPECT_TRUE(backend->paths.contains("produtos/5/7/lumivos"));
}

// ---- lookups ------------------------------------------------------------------

TEST_F(LookupTest, FoundWithRowsShowsSortedRowsThenClearsAfterThePause) {
    // Rows arrive as quantities 10, 1, 5 and must come out sorted ascending.
    backend->answers[kProdPath] = Answer::of<Prod>({product()});
    backend->answers[kRowsPath] =
        Answer::of<ProdutosPrecos>({row(10, 4.0), row(1, 5.0), row(5, 4.5)});
    auto ctrl = make();
    QSignalSpy notified(ctrl.get(), &LumivoController::changed);
    ctrl->codigoController.setText(kCode);
    const int focusBefore = ctrl->codigoFocus.requests();

    scan(*ctrl);
    // The product, then its rows, with the spinner shown and then closed.
    EXPECT_EQ(backend->paths.mid(1), QStringList({kProdPath, kRowsPath}));
    EXPECT_EQ(overlay->log, QStringList({"loading:Carregando...", "close"}));
    ASSERT_TRUE(ctrl->prod);
    EXPECT_EQ(ctrl->prod->foto, "http://shop/api/v1/produtos/42/foto");
    ASSERT_EQ(ctrl->precos.size(), 3u);
    EXPECT_EQ(ctrl->precos[0]->quantidade, 1);
    EXPECT_EQ(ctrl->precos[1]->quantidade, 5);
    EXPECT_EQ(ctrl->precos[2]->quantidade, 10);
    // The marker holds the smallest quantity as text, "1".
    EXPECT_EQ(ctrl->precosMarcador.text(), "1");
    EXPECT_EQ(notified.count(), 1);
    // Three rows give 14 s. This fits the cases in the next test: 5 s plus 3 s per row.
    EXPECT_EQ(sleeper->pauses, std::vector({14000ms}));

    sleeper->finishOne();
    EXPECT_FALSE(ctrl->prod);
    EXPECT_TRUE(ctrl->precos.empty());
    EXPECT_EQ(ctrl->precosMarcador.text(), "");
    EXPECT_EQ(ctrl->codigoController.text(), "");
    // Clearing after the pause empties the field, asks for focus again and emits `changed` a
    // second time.
    EXPECT_GT(ctrl->codigoFocus.requests(), focusBefore);
    EXPECT_EQ(notified.count(), 2);
}

TEST_F(LookupTest, PauseGrowsWithEveryRowOfTheReply) {
    // 0 rows give 5 s, 1 row 8 s and 5 rows 5 + 5 × 3 = 20 s.
    const std::pair<int, std::chrono::milliseconds> cases[] = {{0, 5s}, {1, 8s}, {5, 20s}};
    for (auto [rows, pause] : cases) {
        EXPECT_EQ(LumivoController::displayPause(rows), pause);
    }
    backend->answers[kProdPath] = Answer::of<Prod>({product()});
    Answer five;
    for (int q : {24, 1, 12, 3, 6}) five.records.push_back(ProdutosPrecos::read(row(q, 1.0)));
    backend->answers[kRowsPath] = five;
    auto ctrl = make();
    scan(*ctrl);
    EXPECT_EQ(ctrl->precos.size(), 5u);
    EXPECT_EQ(sleeper->pauses, std::vector({20000ms}));
}

// With no rows the product shows for the 5 s base pause and the field keeps its code.
TEST_F(LookupTest, FoundWithoutRowsKeepsTheFieldAndPausesFiveSeconds) {
    backend->answers[kProdPath] = Answer::of<Prod>({product()});
    auto ctrl = make();
    scan(*ctrl);
    ASSERT_TRUE(ctrl->prod);
    EXPECT_TRUE(ctrl->precos.empty());
    EXPECT_EQ(ctrl->precosMarcador.text(), "");
    EXPECT_EQ(sleeper->pauses, std::vector({5000ms}));
    sleeper->finishOne();
    EXPECT_FALSE(ctrl->prod);
}

// "produtos/123" has no answer, so the fake returns an empty list: not found. The error replaces
// the spinner, the field clears, no pause starts, and `changed` is emitted once.
TEST_F(LookupTest, NotFoundShowsTheMessageAndClearsAtOnce) {
    auto ctrl = make();
    ctrl->codigoController.setText("123");
    QSignalSpy notified(ctrl.get(), &LumivoController::changed);
    scan(*ctrl, "123");
    EXPECT_EQ(overlay->log, QStringList({"loading:Carregando...", "error:Produto não encontrado"}));
    EXPECT_EQ(backend->paths.mid(1), QStringList({"produtos/123"}));
    EXPECT_FALSE(ctrl->prod);
    EXPECT_EQ(ctrl->codigoController.text(), "");
    EXPECT_TRUE(sleeper->pauses.empty());
    EXPECT_EQ(notified.count(), 1);
}

struct FailureCase {
    const char* what;
    Answer productReply;
    Answer rowsReply;
};

class LookupFailure : public LookupTest, public ::testing::WithParamInterface<FailureCase> {};

// A transport error or a non-list reply on either request closes the spinner. Nothing shows, the
// field is cleared, no pause starts and `changed` is emitted once.
TEST_P(LookupFailure, ClosesTheOverlayAndIsReadyAtOnce) {
    backend->answers[kProdPath] = GetParam().productReply;
    backend->answers[kRowsPath] = GetParam().rowsReply;
    auto ctrl = make();
    ctrl->codigoController.setText(kCode);
    QSignalSpy notified(ctrl.get(), &LumivoController::changed);
    scan(*ctrl);
    EXPECT_EQ(overlay->log, QStringList({"loading:Carregando...", "close"}));
    EXPECT_FALSE(ctrl->prod);
    EXPECT_TRUE(ctrl->precos.empty());
    EXPECT_EQ(ctrl->codigoController.text(), "");
    EXPECT_TRUE(sleeper->pauses.empty());
    EXPECT_EQ(notified.count(), 1);
}

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

// The rows cases give a good product, so they check that a failing second request also undoes the
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupFailure,
    ::testing::Values(
        FailureCase{"product transport", Answer::failure(), Answer::none()},
        FailureCase{"product reply no list", Answer::textReply("{\"erro\":1}"), Answer::none()},
        FailureCase{"rows transport", Answer::of<Prod>({product()}), Answer::failure()},
        FailureCase{"rows reply no list", Answer::of<Prod>({product()}), Answer::textReply("x")}),
    testing::NamedByWhat());

// An empty code makes no request and shows no overlay. It still asks once for the focus.
TEST_F(LookupTest, EmptySubmissionSendsNothingAndKeepsTheFocus) {
    auto ctrl = make();
    const int focus = ctrl->codigoFocus.requests();
    scan(*ctrl, "");
    EXPECT_EQ(backend->paths, QStringList({"lojas/1"}));
    EXPECT_TRUE(overlay->log.isEmpty());
    EXPECT_EQ(ctrl->codigoFocus.requests(), focus + 1);
}

// A null cod gives an empty photo URL and no rows request, and "null" never appears in a path.
TEST_F(LookupTest, ProductWithoutCodeHasNoPhotoAndNoRows) {
    backend->answers[kProdPath] = Answer::of<Prod>({product(std::nullopt)});
    auto ctrl = make();
    scan(*ctrl);
    ASSERT_TRUE(ctrl->prod);
    EXPECT_FALSE(ctrl->prod->foto.value_or("").size());
    EXPECT_EQ(backend->paths.mid(1), QStringList({kProdPath}));
    for (const QString& p : backend->paths) EXPECT_FALSE(p.contains("null")) << p.toStdString();
    EXPECT_EQ(sleeper->pauses, std::vector({5000ms}));
}

// Slashes, '?' and '#' in the code must be escaped, so the request stays one segment under
// "produtos/". mid(9) skips the 9 characters of "produtos/".
TEST_F(LookupTest, ScannedCodeStaysOnePathSegment) {
    auto ctrl = make();
    scan(*ctrl, "12/../34?x#y");
    ASSERT_EQ(backend->paths.size(), 2);
    const QString path = backend->paths[1];
    EXPECT_TRUE(path.startsWith("produtos/"));
    EXPECT_FALSE(path.mid(9).contains('/'));
    EXPECT_FALSE(path.contains('?'));
    EXPECT_FALSE(path.contains('#'));
}

// The code is passed as text, so "000123" is not turned into the number 123.
TEST_F(LookupTest, LeadingZerosAreKept) {
    auto ctrl = make();
    scan(*ctrl, "000123");
    EXPECT_EQ(backend->paths.value(1), "produtos/000123");
}

// ---- one-unit price -------------------------------------------------------------

TEST_F(LookupTest, OneUnitPriceFollowsTheTableColumn) {
    // Column 1 to 4 selects pvend to pvend4. No table falls back to pvend. A fraction, null or an
    // out-of-range column gives 0.
    struct Case {
        std::optional<Json> column;  // none: no table known
        double price;
    } cases[] = {
        {std::nullopt, 10.5}, {Json(1.0), 10.5}, {Json(2.0), 20.0}, {Json(3.0), 30.0},
        {Json(4.0), 40.0},    {Json(2.5), 0.0},  {Json(nullptr), 0.0}, {Json(5.0), 0.0},
    };
    auto ctrl = make();
    EXPECT_EQ(ctrl->getPVend(), 0.0) << "no product";
    ctrl->prod = Prod::read(product());
    for (const Case& c : cases) {
        // The table is reset for every case, so one case's column cannot carry into the next.
        ctrl->tabela.reset();
        if (c.column) {
            ctrl->tabela = ProdutosPrecosTabelas::read(
                {{"codprodutosprecostabelas", 3}, {"precodevendapadrao", *c.column}});
        }
        EXPECT_EQ(ctrl->getPVend(), c.price) << (c.column ? c.column->dump() : "no table");
    }
    ctrl->tabela.reset();
    // A product that has no pvend at all prices at 0.
    ctrl->prod = Prod::read({{"cod", 1}});
    EXPECT_EQ(ctrl->getPVend(), 0.0) << "product without pvend";
}

// The product shows while the table is still held, so it is priced from pvend at 10.5. The table
// that arrives later changes `getPVend()` to pvend3 = 30 but emits no `changed`, so the shown page
// keeps 10.5.
TEST_F(LookupTest, TableArrivingDuringTheLookupDoesNotRepriceThePage) {
    backend->answers["lojas/1"] = Answer::of<Lojas>({kStore});
    backend->answers["tabeladeprecos/3"] = Answer::of<ProdutosPrecosTabelas>({kTable});
    backend->held << "tabeladeprecos/3";
    backend->answers[kProdPath] = Answer::of<Prod>({product()});
    auto ctrl = make();
    std::vector<double> shown;
    QObject::connect(ctrl.get(), &LumivoController::changed,
                     [&] { shown.push_back(ctrl->getPVend()); });
    scan(*ctrl);
    backend->release("tabeladeprecos/3");
    EXPECT_EQ(shown, std::vector({10.5})) << "priced from pvend, and not notified again";
    EXPECT_EQ(ctrl->getPVend(), 30.0);
}

// ---- overlapping lookups and a page that goes --------------------------------------

TEST_F(LookupTest, NewerLookupDropsTheLateReplyOfAnOlderOne) {
    // Lookup 1 is held while lookup 2 completes. Lookup 1's late reply must not replace product 2,
    // request its rows or start a pause, so only lookup 2's pause is pending.
    backend->answers["produtos/1"] = Answer::of<Prod>({product(1)});
    backend->answers["produtos/2"] = Answer::of<Prod>({product(2)});
    backend->held << "produtos/1";
    auto ctrl = make();
    scan(*ctrl, "1");
    scan(*ctrl, "2");
    ASSERT_TRUE(ctrl->prod);
    EXPECT_EQ(ctrl->prod->cod, 2);
    backend->release("produtos/1");
    EXPECT_EQ(ctrl->prod->cod, 2);
    EXPECT_FALSE(backend->paths.contains("produtos/1/1/lumivos"));
    EXPECT_EQ(sleeper->pending(), 1);
}

// Product 1 has no rows, so the field takes scan 2 while pause 1 still runs. Ending pause 1 must
// leave product 2 in place without notifying; only pause 2 clears it.
TEST_F(LookupTest, OlderPauseNoLongerClearsANewerProduct) {
    backend->answers["produtos/1"] = Answer::of<Prod>({product(1)});
    backend->answers["produtos/2"] = Answer::of<Prod>({product(2)});
    auto ctrl = make();
    scan(*ctrl, "1");  // no rows: the field stays and takes the next scan
    scan(*ctrl, "2");
    ASSERT_EQ(sleeper->pending(), 2);
    QSignalSpy notified(ctrl.get(), &LumivoController::changed);
    sleeper->finishOne();  // the first lookup's pause
    ASSERT_TRUE(ctrl->prod);
    EXPECT_EQ(ctrl->prod->cod, 2);
    EXPECT_EQ(notified.count(), 0);
    sleeper->finishOne();
    EXPECT_FALSE(ctrl->prod);
}

// The controller is destroyed during the pause. The pause resuming afterwards must not touch the
// overlay.
TEST_F(LookupTest, PageGoneDuringThePauseStopsQuietly) {
    backend->answers[kProdPath] = Answer::of<Prod>({product()});
    auto ctrl = make();
    scan(*ctrl);
    ASSERT_EQ(sleeper->pending(), 1);
    const QStringList log = overlay->log;
    ctrl.reset();
    sleeper->finishOne();
    EXPECT_EQ(overlay->log, log);
}

// The overlay lies outside the page: a spinner left up would block the
// login screen that took the page's place.
TEST_F(LookupTest, PageGoneDuringTheRequestTakesItsSpinnerAlong) {
    // Destroying the controller mid-request closes its spinner at once. The reply released
    // afterwards makes no rows request, starts no pause and adds no overlay entries.
    backend->answers[kProdPath] = Answer::of<Prod>({product()});
    backend->held << kProdPath;
    auto ctrl = make();
    scan(*ctrl);
    ctrl.reset();
    EXPECT_EQ(overlay->log, QStringList({"loading:Carregando...", "close"}));
    backend->release(kProdPath);
    EXPECT_EQ(overlay->log, QStringList({"loading:Carregando...", "close"}));
    EXPECT_EQ(backend->paths.size(), 2);
    EXPECT_EQ(sleeper->pending(), 0);
}

// The company logo is fetched once at construction and decodes to the 4×4 image served.
TEST_F(LookupTest, CompanyLogoIsFetchedOnceWithTheHeaders) {
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    backend->pictures["http://shop/api/v1/empresa/logo"] = png;
    auto ctrl = make();
    EXPECT_EQ(backend->fetched, QStringList({"http://shop/api/v1/empresa/logo"}));
    EXPECT_TRUE(ctrl->imgEmpresa->isLoaded());
    EXPECT_EQ(ctrl->imgEmpresa->image().size(), QSize(4, 4));
}

}  // namespace
}  // namespace lumivo
