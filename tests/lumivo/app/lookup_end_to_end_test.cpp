// The kiosk window offscreen against the fake back-office over loopback:
// sign in, scan, check what went over the wire and what the page shows.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>

#include "lumivo/app/controller/lumivo_controller.h"
#include "lumivo/app/lumivo/left_panel.h"
#include "lumivo/app/lumivo/main_page.h"
#include "lumivo/app/lumivo/right_panel.h"
#include "morvane/auth/auth_router.h"
#include "morvane/data_form/base/base_text_field.h"
#include "morvane/data_form/data_text_field.h"
#include "morvane/overlay/loading_overlay.h"
#include "registry/record_registry.h"
#include "tests/morvane/service_fixture.h"

namespace lumivo {
namespace {

using testing::waitUntil;

// Encodes a solid-colour image of the given size as PNG bytes, used for the fake server's product
// photo and logo; the 640x480 photo's 4:3 ratio is what the picture-box size check relies on.
QByteArray png(QSize size, QColor color) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

class LookupEndToEnd : public testing::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        morvane::initRecordRegistry();
        // Shortens the controller's pauses to 2% so the clear-after-display wait fits inside the
        // test's timeouts; it is set on the class, so TearDown puts it back to 1.0.
        LumivoController::setDefaultPauseScale(0.02);
        server->addUser("123", "senha");
        // Store 1 points at price table 2, so after sign-in the page shows "1 – Centro" and "2 –
        // Atacado", the text signIn waits for.
        server->setLoja(1, {{"loja", 1}, {"lojad", "Centro"}, {"codprodutosprecostabelas", 2}});
        server->setTabela(2, {{"codprodutosprecostabelas", 2}, {"descricao", "Atacado"},
                              {"precodevendapadrao", 2.0}});
        server->setProduct("7891000100103", {{"cod", 42}, {"produto", "Café Torrado 500g"},
                                             {"pvend", 13.9}, {"pvend2", 12.5}});
        // Three promotional rows given out of quantity order; the test expects them sorted by
        // quantity, after an added quantity-1 row at 12,50, the product's pvend2 rather than its
        // pvend.
        server->setLumivos("42", 1,
                           {{{"quantidade", 12}, {"precopromocional", 4.0}},
                            {{"quantidade", 3}, {"precopromocional", 4.8}},
                            {{"quantidade", 6}, {"precopromocional", 4.5}}});
        server->setPhoto("42", png({640, 480}, Qt::darkRed));
        server->setLogo(png({200, 100}, Qt::darkBlue));
    }
    // The kiosk's window, signed in through the login screen, with the page
    // built and its store and price table loaded.
    void signIn() {
        // authRouter builds the page only through this factory, once login succeeds; the page is
        // found later with findChild rather than kept from here.
        window.reset(morvane::authRouter([] { return new LumivoPage; }));
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        router = window->findChild<morvane::AuthRouter*>();
        ASSERT_TRUE(router);
        // logIn is called only after the login view is up, so the router's switch to the page is
        // what the next wait observes.
        ASSERT_TRUE(waitUntil([&] { return router->view() == morvane::AuthRouter::View::Login; }));
        testing::await(morvane::AuthController::instance().logIn("123", "senha", "loja_demo"));
        ASSERT_TRUE(waitUntil([&] { return (page = window->findChild<LumivoPage*>()) != nullptr; }));
        // The table text comes after the store loads, so this wait means both are in place before
        // any test step.
        ASSERT_TRUE(waitUntil([&] { return page->controller().tabelaTexto.text() == "2 – Atacado"; }));
    }

    void TearDown() override {
        // The window and its controller are destroyed before the pause scale is reset and the
        // fixture tears down the fake server.
        window.reset();
        LumivoController::setDefaultPauseScale(1.0);
        ServiceFixture::TearDown();
    }

    std::unique_ptr<QWidget> window;
    morvane::AuthRouter* router = nullptr;
    LumivoPage* page = nullptr;
};

TEST_F(LookupEndToEnd, ScanShowsTheProductAndClearsAfterThePause) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    LumivoController& c = page->controller();
    EXPECT_EQ(c.lojaTexto.text(), "1 – Centro");

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* barcode = page->leftPanel()->barcodeField();
    ASSERT_TRUE(waitUntil([&] { return barcode->lineEdit()->hasFocus(); }));
    // Drops the sign-in traffic so the request counts below cover only the scan.
    server->clearRequests();

    // Keys sent with no target widget go to the focused one, which the wait above made the barcode
    // line edit.
    QTest::keyClicks(nullptr, "7891000100103");
    EXPECT_EQ(barcode->text(), "7891000100103");
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    // Four rows: the three promotional rows plus the quantity-1 row.
    ASSERT_TRUE(waitUntil([&] { return page->leftPanel()->rows().size() == 4; }));

    const auto product = server->requestsTo("/api/v1/produtos/7891000100103");
    const auto rows = server->requestsTo("/api/v1/produtos/42/1/lumivos");
    ASSERT_EQ(product.size(), 1);
    ASSERT_EQ(rows.size(), 1);
    // Both lookup calls carry the latest bearer token, the database header naming the login's
    // database, and a JSON content type.
    for (const auto& r : {product[0], rows[0]}) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.header("Authorization"), "Bearer " + server->lastToken().toUtf8());
        EXPECT_EQ(r.header("Kivra-BD"), "loja_demo");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
    }

    auto* description = page->leftPanel()->findChild<morvane::DataTextField*>();
    ASSERT_TRUE(description);
    EXPECT_EQ(description->field()->text(), "Café Torrado 500g");
    EXPECT_TRUE(description->field()->lineEdit()->isReadOnly());
    EXPECT_FALSE(barcode->isVisible()) << "hidden while price rows show";

    const QList<RowProductPrice*> shown = page->leftPanel()->rows();
    // Each total is quantity times unit price: 3 x 4,80 = 14,40, 6 x 4,50 = 27,00, 12 x 4,00 =
    // 48,00.
    const QStringList expected[] = {{"1", "R$ 12,50", "R$ 12,50"},
                                    {"3", "R$ 4,80", "R$ 14,40"},
                                    {"6", "R$ 4,50", "R$ 27,00"},
                                    {"12", "R$ 4,00", "R$ 48,00"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QStringList({shown[i]->quantidadeField()->text(), shown[i]->valorField()->text(),
                               shown[i]->totalField()->text()}),
                  expected[i])
            << "row " << i;
    }

    ASSERT_TRUE(waitUntil([&] { return page->rightPanel()->showsPhoto(); }));
    const auto photo = server->requestsTo("/api/v1/produtos/42/foto");
    ASSERT_EQ(photo.size(), 1);
    EXPECT_EQ(photo[0].header("Authorization"), "Bearer " + server->lastToken().toUtf8());
    // The 640x480 photo scaled into the box keeps its 4:3 ratio: 500 x 375.
    EXPECT_EQ(page->rightPanel()->box()->pictureRect().size(), QSize(500, 375));

    // 14 s for three rows, shortened fifty times.
    ASSERT_TRUE(waitUntil([&] { return !c.prod; }, 3000));
    // Once the product is cleared, the barcode field returns empty and focused, and the rows and
    // photo are gone.
    EXPECT_TRUE(barcode->isVisible());
    EXPECT_EQ(barcode->text(), "");
    EXPECT_TRUE(waitUntil([&] { return barcode->lineEdit()->hasFocus(); }));
    EXPECT_TRUE(page->leftPanel()->rows().isEmpty());
    EXPECT_FALSE(page->rightPanel()->showsPhoto());

    // A code the fake server does not know: the product request fails, so no row request is made
    // and an error overlay shows instead.
    QTest::keyClicks(nullptr, "55501");
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        auto* o = morvane::LoadingOverlay::current();
        return o && o->kind() == morvane::LoadingOverlay::Kind::Error;
    }));
    EXPECT_EQ(morvane::LoadingOverlay::current()->text(), "Produto não encontrado");
    EXPECT_EQ(server->requestsTo("/api/v1/produtos/55501").size(), 1);
    EXPECT_TRUE(server->requestsTo("/api/v1/produtos/55501/1/lumivos").isEmpty());
    // The failed scan also leaves the field empty and focused for the next scan.
    EXPECT_EQ(barcode->text(), "");
    EXPECT_TRUE(barcode->lineEdit()->hasFocus());
}

}  // namespace
}  // namespace lumivo

namespace lumivo {
namespace {

// The token has expired and the server refuses to renew it: the scan's
// product request is not sent, the login screen comes, and no spinner of
// the gone page is left over it.
TEST_F(LookupEndToEnd, ARefusedRenewalLeavesTheLoginScreenFreeToUse) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // Storing an expiry one second in the past makes the next request try a token renewal first.
    store->values["expire"] = QDateTime::currentDateTime().addSecs(-1).toString(Qt::ISODate);
    // The renewal is refused with 401, which sends the router back to the login view.
    server->override("POST", "/api/v2/auth/refresh", testing::FakeResponse::with(401, "expirado"));
    server->clearRequests();
    QTest::keyClicks(nullptr, "7891000100103");
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return router->view() == morvane::AuthRouter::View::Login; }));
    // Waits briefly after the login view appears, so an overlay shown late by the dropped page is
    // still caught.
    QTest::qWait(100);
    EXPECT_FALSE(morvane::LoadingOverlay::isShowing());
    // Exactly one renewal attempt and no product request: the scan stops at the refused renewal.
    EXPECT_EQ(server->requestsTo("/api/v2/auth/refresh").size(), 1);
    EXPECT_TRUE(server->requestsTo("/api/v1/produtos/7891000100103").isEmpty());
}

}  // namespace
}  // namespace lumivo
