#include "lumivo/app/lumivo/main_page.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include "lumivo/app/lumivo/header.h"
#include "lumivo/app/lumivo/left_panel.h"
#include "lumivo/app/lumivo/right_panel.h"
#include "morvane/data_form/base/base_text_field.h"
#include "morvane/data_form/data_text_field.h"
#include "morvane/sharedpreferences_utils.h"
#include "registry/record_registry.h"
#include "tests/lumivo/app/lookup_fakes.h"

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

TEST(MoneyText, WritesReais) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "R$ 0,00"},          {5.0, "R$ 5,00"},           {1234.5, "R$ 1.234,50"},
        {999.999, "R$ 1.000,00"},  {1234567.891, "R$ 1.234.567,89"}, {-2.5, "R$ -2,50"},
        {0.125, "R$ 0,13"},        {-0.001, "R$ 0,00"},        {-0.0, "R$ 0,00"},
        {100.0, "R$ 100,00"},
    };
    for (auto [amount, text] : cases) EXPECT_EQ(moneyText(amount), QString(text)) << amount;
    EXPECT_EQ(quantityText(6.0), "6");
    EXPECT_EQ(quantityText(2.9), "2");
    EXPECT_EQ(quantityText(-2.9), "-2");
}

QByteArray png(QSize size) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

Json row(int q, double p) { return {{"quantidade", q}, {"precopromocional", p}}; }

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        morvane::PreferenceUtils::init(dir_.filePath("prefs.json"));
        morvane::initRecordRegistry();
        backend = std::make_shared<FakeBackend>();
        sleeper = std::make_shared<FakeSleeper>();
        overlay = std::make_shared<FakeOverlay>();
        backend->answers["lojas/1"] = Answer::of<Lojas>({{{"loja", 1}, {"lojad", "Centro"}}});
        backend->answers["produtos/10"] =
            Answer::of<Prod>({{{"cod", 10}, {"produto", "Arroz 5kg"}, {"pvend", 25.9}}});
        Answer five;
        for (int q : {24, 1, 12, 3, 6}) five.records.push_back(ProdutosPrecos::read(row(q, 4.5)));
        backend->answers["produtos/10/1/lumivos"] = five;
        backend->answers["produtos/20"] =
            Answer::of<Prod>({{{"cod", 20}, {"produto", "Sal"}, {"pvend", 2.0}}});
        backend->pictures["http://shop/api/v1/empresa/logo"] = png({50, 40});
        backend->pictures["http://shop/api/v1/produtos/10/foto"] = png({1000, 800});
        backend->pictures["http://shop/api/v1/produtos/20/foto"] = "not a picture";
    }

    std::unique_ptr<LumivoPage> open(QSize size) {
        auto page = std::make_unique<LumivoPage>(LumivoController::Deps{backend, sleeper, overlay});
        page->resize(size);
        page->show();
        settle();
        return page;
    }

    void TearDown() override { EXPECT_TRUE(testing::drain(*backend, *sleeper)); }

    QTemporaryDir dir_;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeSleeper> sleeper;
    std::shared_ptr<FakeOverlay> overlay;
};

TEST_F(PageTest, LayoutFollowsTheWindowShapeAndKeepsTheProduct) {
    auto page = open({1280, 800});
    EXPECT_TRUE(page->landscape());
    EXPECT_TRUE(page->header()->landscape());
    page->controller().submit("10");
    settle();
    ASSERT_EQ(page->leftPanel()->rows().size(), 4);
    const auto sideBySide = [&] {
        return page->rightPanel()->mapTo(page.get(), QPoint()).x() >
               page->leftPanel()->mapTo(page.get(), QPoint()).x();
    };
    EXPECT_TRUE(sideBySide());
    EXPECT_TRUE(page->leftPanel()->rows()[1]->landscape());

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
    EXPECT_EQ(rows[3]->totalField()->text(), "R$ 27,00");
    EXPECT_NE(rows[3]->valorField()->idleBorderColor(), rows[3]->quantidadeField()->idleBorderColor());
    EXPECT_FALSE(left->barcodeField()->isVisible());
    auto* description = left->findChild<morvane::DataTextField*>();
    ASSERT_TRUE(description);
    EXPECT_EQ(description->field()->text(), "Arroz 5kg");
    EXPECT_EQ(description->field()->lineEdit()->cursorPosition(), 9);
    EXPECT_EQ(description->field()->options().fontSize, 35);

    sleeper->finishOne();
    EXPECT_TRUE(left->rows().isEmpty());
    EXPECT_TRUE(left->barcodeField()->isVisible());
    EXPECT_FALSE(left->description()->isVisibleTo(left));
}

TEST_F(PageTest, ProductWithoutRowsKeepsTheBarcodeField) {
    auto page = open({1280, 800});
    page->controller().submit("20");
    settle();
    EXPECT_EQ(page->leftPanel()->rows().size(), 1);
    EXPECT_TRUE(page->leftPanel()->barcodeField()->isVisible());
}

TEST_F(PageTest, BarcodeFieldDropsWhatIsNoDigitAndSubmitsOnEnter) {
    auto page = open({1280, 800});
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* edit = page->leftPanel()->barcodeField()->lineEdit();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(nullptr, "2a-0 x");
    EXPECT_EQ(edit->text(), "20");
    QTest::keyClick(page->windowHandle(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(backend->paths.contains("produtos/20"));
}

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
    EXPECT_EQ(table->label()->text(), "–");
    EXPECT_FALSE(page->header()->image(1)->showsPicture()) << "no central logo: the vector logo";
}

}  // namespace
}  // namespace lumivo
