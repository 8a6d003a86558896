/*
 * Drives a whole LumivoPage against the lookup fakes and checks what the user sees on screen. The
 * fakes answer every request at once unless a path is put in `held`, so each test controls when
 * replies and display pauses arrive. The tests cover money and quantity text, layout at each
 * window shape, the price rows and description, the barcode field's focus and input, the photo and
 * logo fallback, header placeholders, text fitting and the language of every shown text. Each scan
 * is made either through `controller().submit` or as real key presses, and is followed by
 * `settle()`.
 */
#include "lumivo/app/lumivo/main_page.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <functional>
#include <QTemporaryDir>
#include <QTest>
#include <cfloat>
#include <cmath>

#include "lumivo/app/lumivo/header.h"
#include "lumivo/app/lumivo/left_panel.h"
#include "lumivo/app/lumivo/right_panel.h"
#include "morvane/data_form/base/base_text_field.h"
#include "morvane/data_form/data_text_field.h"
#include "morvane/sharedpreferences_utils.h"
#include "registry/record_registry.h"
#include "tests/lumivo/app/lookup_fakes.h"
#include "tests/support/screen_texts.h"

namespace lumivo {
namespace {

using morvane::Json;
using morvane::Lojas;
using morvane::Prod;
using morvane::ProdutosPrecos;
using testing::Answer;
using testing::FakeBackend;
using testing::FakeOverlay;
using testing::FakeSleeper;
using testing::settle;

// `moneyText` writes two decimals with '.' between thousands and ',' before the cents, and gives
// an empty text for infinities and NaN.
TEST(MoneyText, WritesReais) {
    // Rounding goes half away from zero: 0.125 gives 0,13 and 999.999 carries into 1.000,00.
    // -0.001 and -0.0 round to zero and keep no minus sign. 1e15 + 0.125 is exactly representable,
    // so its cents still round to 13.
    const std::pair<double, const char*> cases[] = {
        {0.0, "R$ 0,00"},          {5.0, "R$ 5,00"},           {1234.5, "R$ 1.234,50"},
        {999.999, "R$ 1.000,00"},  {1234567.891, "R$ 1.234.567,89"}, {-2.5, "R$ -2,50"},
        {0.125, "R$ 0,13"},        {-0.001, "R$ 0,00"},        {-0.0, "R$ 0,00"},
        {100.0, "R$ 100,00"},
        {1000000000000000.125, "R$ 1.000.000.000.000.000,13"},
        // No amount at all for what is no amount.
        {HUGE_VAL, ""},            {-HUGE_VAL, ""},            {std::nan(""), ""},
    };
    // Each failure prints the amount so the failing case can be told apart.
    for (auto [amount, text] : cases) EXPECT_EQ(moneyText(amount), QString(text)) << amount;
}

// `quantityText` drops the fraction toward zero and prints every digit, with no exponent form,
// even beyond the 64-bit integer range.
TEST(QuantityText, WritesEveryDigitOfTheWholePart) {
    // -0.5 truncates to zero and shows "0" with no sign. The literal 9223372036854775807.0 rounds
    // to 2^63 as a double, so its text ends in 808.
    const std::pair<double, const char*> cases[] = {
        {6.0, "6"},
        {2.9, "2"},
        {-2.9, "-2"},
        {-0.5, "0"},
        {-0.0, "0"},
        {9223372036854775807.0, "9223372036854775808"},  // the double is 2^63
        {-9223372036854775808.0, "-9223372036854775808"},
        {1e20, "100000000000000000000"},
        {-1.5e19, "-15000000000000000000"},
        {HUGE_VAL, ""},
        {-HUGE_VAL, ""},
        {std::nan(""), ""},
    };
    for (auto [quantity, text] : cases) EXPECT_EQ(quantityText(quantity), QString(text)) << quantity;
    // DBL_MAX is about 1.8e308, a whole number with 309 digits, so the text must hold all of them.
    EXPECT_EQ(quantityText(DBL_MAX).size(), 309);
}

// Encodes a solid image of the given size as PNG bytes, for the fake backend to serve as a logo or
// photo.
QByteArray png(QSize size) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// One price row in the server's JSON shape: quantity and promotional unit price.
Json row(int q, double p) { return {{"quantidade", q}, {"precopromocional", p}}; }

class PageTest : public ::testing::Test {
protected:
    // Each test gets fresh preferences in its own temporary directory, a registry of record types
    // and new fakes. The default replies are store 1, product 10 with five price rows, and product
    // 20 with none.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        morvane::PreferenceUtils::init(dir_.filePath("prefs.json"));
        morvane::initRecordRegistry();
        backend = std::make_shared<FakeBackend>();
        sleeper = std::make_shared<FakeSleeper>();
        overlay = std::make_shared<FakeOverlay>();
        // The store reply has no table code, so the table label falls back to "–".
        backend->answers["lojas/1"] = Answer::of<Lojas>({{{"loja", 1}, {"lojad", "Centro"}}});
        backend->answers["produtos/10"] =
            Answer::of<Prod>({{{"cod", 10}, {"produto", "Arroz 5kg"}, {"pvend", 25.9}}});
        Answer five;
        // The quantities come out of order on purpose: the page must sort them and keep only the
        // lowest.
        for (int q : {24, 1, 12, 3, 6}) five.records.push_back(ProdutosPrecos::read(row(q, 4.5)));
        backend->answers["produtos/10/1/lumivos"] = five;
        backend->answers["produtos/20"] =
            Answer::of<Prod>({{{"cod", 20}, {"produto", "Sal"}, {"pvend", 2.0}}});
        // The logo is 50×40 pixels, small enough to be drawn at its own size.
        backend->pictures["http://shop/api/v1/empresa/logo"] = png({50, 40});
        // The photo is 1000×800 pixels, large enough that the page has to scale it down.
        backend->pictures["http://shop/api/v1/produtos/10/foto"] = png({1000, 800});
        // These bytes do not decode as an image, so the page must fall back to the logo.
        backend->pictures["http://shop/api/v1/produtos/20/foto"] = "not a picture";
    }

    // Builds, sizes and shows a page. The settle() lets the lookups started at construction
    // answer, such as the store label and the logo.
    std::unique_ptr<LumivoPage> open(QSize size) {
        auto page = std::make_unique<LumivoPage>(LumivoController::Deps{backend, sleeper, overlay});
        page->resize(size);
        page->show();
        settle();
        return page;
    }

    // Releases anything a test left waiting, so no suspended lookup outlives its fakes.
    void TearDown() override { EXPECT_TRUE(testing::drain(*backend, *sleeper)); }

    QTemporaryDir dir_;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeSleeper> sleeper;
    std::shared_ptr<FakeOverlay> overlay;
};

// 1280×800 is landscape. Both the square 800×800 and the tall 800×1280 must count as portrait, so
// landscape needs width strictly greater than height.
TEST_F(PageTest, LayoutFollowsTheWindowShapeAndKeepsTheProduct) {
    auto page = open({1280, 800});
    EXPECT_TRUE(page->landscape());
    EXPECT_TRUE(page->header()->landscape());
    page->controller().submit("10");
    settle();
    // Four rows: the one-unit row plus the three lowest quantities of product 10.
    ASSERT_EQ(page->leftPanel()->rows().size(), 4);
    // In landscape the right panel's left edge lies to the right of the left panel's.
    const auto sideBySide = [&] {
        return page->rightPanel()->mapTo(page.get(), QPoint()).x() >
               page->leftPanel()->mapTo(page.get(), QPoint()).x();
    };
    EXPECT_TRUE(sideBySide());
    EXPECT_TRUE(page->leftPanel()->rows()[1]->landscape());

    // The product must survive each resize: layout changes rebuild the widgets but must not clear
    // the lookup.
    for (QSize portrait : {QSize(800, 1280), QSize(800, 800)}) {
        page->resize(portrait);
        settle();
        EXPECT_FALSE(page->landscape()) << portrait.width() << "x" << portrait.height();
        EXPECT_FALSE(page->header()->landscape());
        EXPECT_GT(page->rightPanel()->mapTo(page.get(), QPoint()).y(),
                  page->leftPanel()->mapTo(page.get(), QPoint()).y());
        ASSERT_EQ(page->leftPanel()->rows().size(), 4) << "product lost on resize";
        auto* r = page->leftPanel()->rows()[1];
        EXPECT_FALSE(r->landscape());
        // In portrait the total sits below the quantity and uses font size 30. In landscape they
        // share a line and the font is 25.
        EXPECT_EQ(r->totalField()->options().fontSize, 30);
        EXPECT_GT(r->totalField()->mapTo(r, QPoint()).y(), r->quantidadeField()->mapTo(r, QPoint()).y());
    }
    page->resize(1280, 800);
    settle();
    EXPECT_TRUE(page->landscape());
    auto* r = page->leftPanel()->rows()[1];
    EXPECT_EQ(r->totalField()->options().fontSize, 25);
    EXPECT_EQ(r->totalField()->mapTo(r, QPoint()).y(), r->quantidadeField()->mapTo(r, QPoint()).y());
}

// Row 0 is the one-unit row priced at pvend 25.90. From quantities {24, 1, 12, 3, 6} the three
// lowest are 1, 3 and 6, so the quantities read 1, 1, 3, 6.
TEST_F(PageTest, RowsShowTheThreeLowestQuantitiesUnderTheOneUnitRow) {
    auto page = open({1280, 800});
    auto* left = page->leftPanel();
    page->controller().submit("10");
    settle();
    const auto rows = left->rows();
    ASSERT_EQ(rows.size(), 4);
    const double quants[] = {1, 1, 3, 6};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i]->quant(), quants[i]);
    EXPECT_EQ(rows[0]->valorField()->text(), "R$ 25,90");
    EXPECT_EQ(rows[0]->totalField()->text(), "R$ 25,90");
    EXPECT_EQ(rows[3]->quantidadeField()->text(), "6");
    EXPECT_EQ(rows[3]->valorField()->text(), "R$ 4,50");
    // 6 × R$ 4,50 = R$ 27,00.
    EXPECT_EQ(rows[3]->totalField()->text(), "R$ 27,00");
    // The unit price field gets a border colour different from the quantity field's, so it stands
    // out.
    EXPECT_NE(rows[3]->valorField()->idleBorderColor(), rows[3]->quantidadeField()->idleBorderColor());
    EXPECT_FALSE(left->barcodeField()->isVisible());
    auto* description = left->findChild<morvane::DataTextField*>();
    ASSERT_TRUE(description);
    EXPECT_EQ(description->field()->text(), "Arroz 5kg");
    // "Arroz 5kg" has 9 characters. The cursor must sit at its end, so the text is not shown
    // scrolled.
    EXPECT_EQ(description->field()->lineEdit()->cursorPosition(), 9);
    EXPECT_EQ(description->field()->options().fontSize, 35);

    // Ending the display pause clears the rows and brings the barcode field back in place of the
    // description.
    sleeper->finishOne();
    EXPECT_TRUE(left->rows().isEmpty());
    EXPECT_TRUE(left->barcodeField()->isVisible());
    EXPECT_FALSE(left->description()->isVisibleTo(left));
}

// Product 30's rows stress both ends: a quantity of INT64_MAX and a price of 1e308.
TEST_F(PageTest, ExtremeRowsShowTheRecordsWholeQuantityAndNoGarbage) {
    backend->answers["produtos/30"] =
        Answer::of<Prod>({{{"cod", 30}, {"produto", "Granel"}, {"pvend", 1.0}}});
    Answer rows;
    rows.records.push_back(ProdutosPrecos::read({{"quantidade", INT64_MAX}, {"precopromocional", 4.5}}));
    // 10 × 1e308 is past the largest double, so the total becomes infinity.
    rows.records.push_back(ProdutosPrecos::read({{"quantidade", 10}, {"precopromocional", 1e308}}));
    backend->answers["produtos/30/1/lumivos"] = rows;
    auto page = open({1280, 800});
    page->controller().submit("30");
    settle();
    const auto shown = page->leftPanel()->rows();
    // The one-unit row comes first, then the rows sorted by quantity: 10 before INT64_MAX.
    ASSERT_EQ(shown.size(), 3);
    // The total overflows to infinity: no amount, not "R$ inf,inf".
    EXPECT_EQ(shown[1]->quantidadeField()->text(), "10");
    EXPECT_EQ(shown[1]->totalField()->text(), "");
    // The text keeps the record's integer; the total comes from the double.
    EXPECT_EQ(shown[2]->quantidadeField()->text(), "9223372036854775807");
    EXPECT_EQ(shown[2]->valorField()->text(), "R$ 4,50");
    // The quantity as a double is 2^63 = 9223372036854775808. Times 4.5 this gives
    // 41505174165846491136, which is printed in full with grouping.
    EXPECT_EQ(shown[2]->totalField()->text(), "R$ 41.505.174.165.846.491.136,00");
}

// Product 20 has no price rows: only the one-unit row shows, and the field stays visible for the
// next scan.
TEST_F(PageTest, ProductWithoutRowsKeepsTheBarcodeField) {
    auto page = open({1280, 800});
    page->controller().submit("20");
    settle();
    EXPECT_EQ(page->leftPanel()->rows().size(), 1);
    EXPECT_TRUE(page->leftPanel()->barcodeField()->isVisible());
}

// A real key sequence through the active window. Passing nullptr lets QTest pick the receiver, so
// the keys go where the focus really is.
TEST_F(PageTest, BarcodeFieldDropsWhatIsNoDigitAndSubmitsOnEnter) {
    auto page = open({1280, 800});
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* edit = page->leftPanel()->barcodeField()->lineEdit();
    ASSERT_TRUE(edit->hasFocus());
    // Letters, the dash and the space are dropped; only "20" is kept.
    QTest::keyClicks(nullptr, "2a-0 x");
    EXPECT_EQ(edit->text(), "20");
    QTest::keyClick(page->windowHandle(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(backend->paths.contains("produtos/20"));
}

// A kiosk customer taps anything; the next scan must still reach the field.
TEST_F(PageTest, TheBarcodeFieldKeepsTheKeyboardWhateverIsTappedOrTabbed) {
    // Each case disturbs the focus in one way and then scans "20" with real keys. `settleFirst`
    // false types before the event loop has had a chance to hand the focus back.
    struct Case {
        const char* what;
        std::function<void(LumivoPage&)> act;
        bool settleFirst = true;
    } cases[] = {
        {"tap on the blank page",
         [](LumivoPage& p) {
             auto* scroll = p.findChild<QScrollArea*>();
             QWidget* viewport = scroll->viewport();
             QTest::mouseClick(viewport, Qt::LeftButton, {},
                               QPoint(viewport->width() / 2, viewport->height() - 5));
         }},
        {"tap on the photo",
         [](LumivoPage& p) { QTest::mouseClick(p.rightPanel()->box(), Qt::LeftButton); }},
        {"tap on the header",
         [](LumivoPage& p) { QTest::mouseClick(p.header()->image(1), Qt::LeftButton); }},
        {"tap on the panel's card",
         [](LumivoPage& p) { QTest::mouseClick(p.leftPanel(), Qt::LeftButton, {}, QPoint(2, 2)); }},
        {"Tab", [](LumivoPage&) { QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab); }},
        {"Shift+Tab",
         [](LumivoPage&) {
             QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"the focus let go",
         [](LumivoPage& p) { p.leftPanel()->barcodeField()->lineEdit()->clearFocus(); }},
        // Typed before the focus is back: the window passes the keys on.
        {"keys while nothing has the focus",
         [](LumivoPage& p) { p.leftPanel()->barcodeField()->lineEdit()->clearFocus(); }, false},
    };
    // Each case opens a fresh page and clears the recorded paths, so one case's lookup cannot
    // satisfy the next case's check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend->paths.clear();
        auto page = open({1280, 800});
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        auto* edit = page->leftPanel()->barcodeField()->lineEdit();
        ASSERT_TRUE(edit->hasFocus());
        c.act(*page);
        if (c.settleFirst) settle();
        // The scan must reach the backend, and afterwards the field must hold the focus again.
        QTest::keyClicks(nullptr, "20");
        QTest::keyClick(page->windowHandle(), Qt::Key_Return);
        settle();
        EXPECT_TRUE(backend->paths.contains("produtos/20"))
            << backend->paths.join(' ').toStdString();
        EXPECT_TRUE(edit->hasFocus());
    }
}

// While a product without price rows shows, the field stays with the old
// code in it; the next scan replaces that code instead of joining it.
TEST_F(PageTest, AScanWhileAProductWithoutRowsShowsIsLookedUpAlone) {
    // Scan 20 (no rows), then scan 10 while 20 still shows and its pause still runs.
    auto page = open({1280, 800});
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* edit = page->leftPanel()->barcodeField()->lineEdit();
    QTest::keyClicks(nullptr, "20");
    QTest::keyClick(page->windowHandle(), Qt::Key_Return);
    settle();
    // A product is showing, so the next keys land in a field that still holds "20".
    ASSERT_TRUE(page->controller().prod);
    EXPECT_EQ(edit->text(), "20") << "the shown code stays in the field";
    QTest::keyClicks(nullptr, "10");
    QTest::keyClick(page->windowHandle(), Qt::Key_Return);
    settle();
    // Only product lookups are kept, not the rows request "produtos/10/1/lumivos". Exactly two
    // lookups prove that "10" replaced "20" and did not make "2010".
    const QStringList lookups = backend->paths.filter(QRegularExpression("^produtos/[0-9]+$"));
    EXPECT_EQ(lookups.join(' ').toStdString(), "produtos/20 produtos/10");
    ASSERT_TRUE(page->controller().prod);
    EXPECT_EQ(page->controller().prod->cod, 10);
    // Scans that follow each other faster than the pause never clear the
    // field: its undo history must not keep every key of them.
    EXPECT_FALSE(edit->isUndoAvailable());
}

// While price rows show, the field is hidden: a scan then is not taken in
// (it would look up a product the page does not show).
TEST_F(PageTest, AScanWhilePriceRowsShowIsNotTakenIn) {
    // Holding the reply keeps the field visible and focused when Enter is pressed. The rows then
    // arrive and hide it.
    backend->held << "produtos/10";  // the field has the focus back when the reply comes
    auto page = open({1280, 800});
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* edit = page->leftPanel()->barcodeField()->lineEdit();
    QTest::keyClicks(nullptr, "10");
    QTest::keyClick(page->windowHandle(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(edit->hasFocus());
    // Releasing the reply shows the four rows. The hidden field must also lose the focus, so that
    // the keys typed next go nowhere.
    backend->release("produtos/10");
    ASSERT_EQ(page->leftPanel()->rows().size(), 4);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(edit->hasFocus());
    QTest::keyClicks(nullptr, "20");
    QTest::keyClick(page->windowHandle(), Qt::Key_Return);
    settle();
    // The second scan reached no request and the page still shows product 10.
    EXPECT_FALSE(backend->paths.contains("produtos/20"));
    EXPECT_EQ(page->controller().prod->cod, 10);
    // Once the pause ends, the field is visible, focused and empty again.
    sleeper->finishOne();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "");
}

// The logo is drawn at its natural 50×40. The 1000×800 photo is halved to 500×400 at the top-left
// corner. Product 20's bytes do not decode, so the logo shows again.
TEST_F(PageTest, PhotoIsScaledDownAndFallsBackToTheLogo) {
    auto page = open({1280, 800});
    auto* right = page->rightPanel();
    EXPECT_EQ(right->box()->pictureRect().size(), QSize(50, 40)) << "logo keeps its own size";
    page->controller().submit("10");
    settle();
    EXPECT_TRUE(right->showsPhoto());
    EXPECT_EQ(right->box()->pictureRect(), QRect(0, 0, 500, 400));
    sleeper->finishOne();
    EXPECT_FALSE(right->showsPhoto());
    page->controller().submit("20");  // the photo does not decode
    settle();
    EXPECT_FALSE(right->showsPhoto());
    EXPECT_EQ(right->box()->pictureRect().size(), QSize(50, 40));
}

// The photo is held until after the pause has cleared product 10. Its late arrival must not paint
// over the logo.
TEST_F(PageTest, PhotoArrivingAfterTheProductChangedIsIgnored) {
    backend->held << "http://shop/api/v1/produtos/10/foto";
    auto page = open({1280, 800});
    page->controller().submit("10");
    settle();
    sleeper->finishOne();  // cleared before the photo came
    backend->release("http://shop/api/v1/produtos/10/foto");
    EXPECT_FALSE(page->rightPanel()->showsPhoto());
    EXPECT_EQ(page->rightPanel()->box()->pictureRect().size(), QSize(50, 40));
}

// Prices, quantities and labels show whole at every kiosk screen size, in a
// smaller font where need be; a description too long for its field shows its
// beginning and an ellipsis.
TEST_F(PageTest, EveryTextFitsItsFieldAtKioskScreenSizes) {
    // A 60-character name that is too long for some screen widths, priced at 1234567.89 so every
    // money text has the most digits this test needs.
    const QString description =
        QStringLiteral("Conjunto de Panelas Antiaderentes Inox Premium 10 Peças Luxo");
    ASSERT_EQ(description.size(), 60);
    backend->answers["produtos/30"] = Answer::of<Prod>(
        {{{"cod", 30}, {"produto", description.toStdString()}, {"pvend", 1234567.89}}});
    Answer rows;
    for (int q : {1, 3, 6}) rows.records.push_back(ProdutosPrecos::read(row(q, 1234567.89)));
    backend->answers["produtos/30/1/lumivos"] = rows;

    auto page = open({1280, 800});
    page->controller().submit("30");
    settle();
    ASSERT_EQ(page->leftPanel()->rows().size(), 4);
    EXPECT_EQ(page->leftPanel()->rows()[0]->valorField()->text(), "R$ 1.234.567,89");
    // 6 × 1234567.89 = 7407407.34.
    EXPECT_EQ(page->leftPanel()->rows()[3]->totalField()->text(), "R$ 7.407.407,34");

    // Common kiosk landscape resolutions, followed by two portrait ones.
    const QSize sizes[] = {{1024, 768}, {1280, 800}, {1366, 768}, {1920, 1080},
                           {800, 1280}, {768, 1024}};
    for (QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        page->resize(size);
        settle();
        for (RowProductPrice* r : page->leftPanel()->rows()) {
            for (morvane::BaseTextField* f :
                 {r->quantidadeField(), r->valorField(), r->totalField()}) {
                SCOPED_TRACE(f->text().toStdString());
                const QFont font = f->lineEdit()->font();
                EXPECT_FALSE(f->isElided());
                // Numbers are never elided. They must fit the field's text room at a font no
                // smaller than 14 px, and the label must show in full.
                EXPECT_LT(QFontMetricsF(font).horizontalAdvance(f->text()), f->textRoom());
                EXPECT_GE(font.pixelSize(), 14);
                EXPECT_EQ(f->shownLabel(), f->options().label);
                EXPECT_LE(QFontMetricsF(f->labelFont()).horizontalAdvance(f->shownLabel()),
                          f->labelRoom());
            }
        }
        morvane::BaseTextField* d = page->leftPanel()->description()->field();
        EXPECT_EQ(d->text(), description);
        EXPECT_GE(d->lineEdit()->font().pixelSize(), 17);
        EXPECT_LE(QFontMetricsF(d->lineEdit()->font()).horizontalAdvance(d->shownText()),
                  d->textRoom());
        // Only when the description does not fit does it become its beginning plus U+2026.
        if (d->isElided()) {
            EXPECT_TRUE(d->shownText().startsWith(QStringLiteral("Conjunto de Panelas")));
            EXPECT_TRUE(d->shownText().endsWith(QChar(0x2026)));
        }
        // Each visible, non-empty header label must be at least as wide as its text.
        for (QLabel* l : page->header()->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty()) continue;
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                << l->text().toStdString();
        }
    }
}

// While the store reply is held, placeholder bars of fixed widths (100 and 200) stand in for the
// labels.
TEST_F(PageTest, HeaderShowsBarsUntilTheLabelsAreKnown) {
    backend->held << "lojas/1";
    auto page = open({1280, 800});
    auto* store = page->header()->storeColumn()->text();
    auto* table = page->header()->tableColumn()->text();
    EXPECT_TRUE(store->bar()->isVisible());
    EXPECT_EQ(store->bar()->width(), 100);
    EXPECT_EQ(table->bar()->width(), 200);
    backend->release("lojas/1");
    EXPECT_FALSE(store->bar()->isVisible());
    EXPECT_EQ(store->label()->text(), "1 – Centro");
    // The store reply carries no table code, so the table label ends as "–". The pictures map has
    // no central logo, so image(1) stays on its fallback.
    EXPECT_EQ(table->label()->text(), "–");
    EXPECT_FALSE(page->header()->image(1)->showsPicture()) << "no central logo: the vector logo";
}

// The central logo: asked for again at each build of the page until it
// has loaded (with the address and headers of that moment), never while the
// page sits idle, and not again once it is shown.
TEST_F(PageTest, CentralLogoIsTriedAgainAtTheNextBuildUntilItLoads) {
    // The first fetch fails because this URL has no picture yet.
    const QString url = "http://shop/api/v1/empresa/logocentral";
    auto page = open({1280, 800});
    HeaderImage* logo = page->header()->image(1);
    EXPECT_EQ(backend->fetched.count(url), 1);
    EXPECT_FALSE(logo->showsPicture());
    // Fifty milliseconds of idle event loop must bring no retry: retries happen only when the page
    // is built again.
    QTest::qWait(50);
    EXPECT_EQ(backend->fetched.count(url), 1) << "no request while idle";

    // Now the logo exists and the headers change. The next build must fetch it with the new
    // headers.
    backend->pictures[url] = png({120, 60});
    backend->headers = {{"Authorization", "Bearer renovado"}};
    page->controller().submit("20");  // the page shows the product
    settle();
    // Showing product 20 rebuilds the page, which is the second try.
    ASSERT_EQ(backend->fetched.count(url), 2);
    EXPECT_EQ(backend->fetchedWith.back(), backend->headers);
    EXPECT_TRUE(logo->showsPicture());

    sleeper->finishOne();
    page->controller().submit("10");
    settle();
    sleeper->finishOne();
    page->resize(800, 1280);
    settle();
    // Clearing a product, showing another and rotating the window are all rebuilds. The loaded
    // logo is not fetched again for any of them.
    EXPECT_EQ(backend->fetched.count(url), 2) << "a loaded logo is not fetched again";
    EXPECT_TRUE(logo->showsPicture());
}

// What the page and its overlay messages show is Brazilian Portuguese, in
// every state of a lookup.
TEST_F(PageTest, EveryTextOnThePageIsPortuguese) {
    // Texts are collected in every state: header loading, labels known, with rows, without rows,
    // and not found.
    backend->held << "lojas/1";
    auto page = open({1280, 800});
    QStringList texts = testing::shownTexts(page.get());
    backend->release("lojas/1");
    texts << testing::shownTexts(page.get());
    page->controller().submit("10");  // with price rows
    settle();
    texts << testing::shownTexts(page.get());
    sleeper->finishOne();
    page->controller().submit("20");  // without
    settle();
    texts << testing::shownTexts(page.get());
    sleeper->finishOne();
    page->controller().submit("404");  // not found
    settle();
    // Overlay entries are "kind:message". section(':', 1) keeps only the message, the part the
    // user reads.
    for (const QString& entry : overlay->log) texts << entry.section(':', 1);
    EXPECT_TRUE(texts.contains("Valor da Unidade"));
    EXPECT_TRUE(texts.contains("Produto não encontrado"));
    // `englishIn` must find no English word in any collected text.
    for (const QString& t : texts)
        EXPECT_EQ(testing::englishIn(t), QStringList()) << t.toStdString();
}

}  // namespace
}  // namespace lumivo
