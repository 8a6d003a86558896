/*
 * Fills a FakeBackoffice with the demo catalogue: a login, a store tied to its price table, four
 * products with derived price levels, quantity price rows, and photos and logos drawn as PNGs at
 * run time.
 */
#include "tests/support/demo_catalogue.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "tests/support/fake_backoffice.h"

namespace lumivo::testing {

using morvane::Json;

namespace {

// Draws a 240-pixel square with either a centred 160-pixel circle or, when not round, a centred
// 140 by 180 rounded rectangle, and returns the image encoded as PNG.
QByteArray drawPng(QColor back, QColor front, bool round) {
    QImage image(240, 240, QImage::Format_ARGB32);
    image.fill(back);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(front);
    p.setPen(Qt::NoPen);
    if (round)
        p.drawEllipse(QRectF(40, 40, 160, 160));
    else
        p.drawRoundedRect(QRectF(50, 30, 140, 180), 16, 16);
    // The painter is ended so the drawing is finished before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Rounds to two decimals: 4.99 * 0.95 = 4.7405 becomes 474.05, rounds to 474 and gives 4.74.
double cents(double v) { return std::round(v * 100.0) / 100.0; }

// pvend2 to pvend4 are 95, 90 and 85 percent of pvend; for 4.99 they come to 4.74, 4.49 and 4.24.
Json product(int cod, const char* name, double price, const char* unid) {
    return Json{{"cod", cod},
                {"produto", name},
                {"pvend", price},
                {"pvend2", cents(price * 0.95)},
                {"pvend3", cents(price * 0.9)},
                {"pvend4", cents(price * 0.85)},
                {"unid", unid}};
}

Json priceRow(int codprod, int loja, int quantidade, double preco) {
    return Json{{"codproduto", codprod},
                {"loja", loja},
                {"quantidade", quantidade},
                {"precopromocional", preco}};
}

}  // namespace

void fillDemoCatalogue(FakeBackoffice& server) {
    server.addUser(QStringLiteral("1"), QStringLiteral("demo"));
    server.setServiceVersion(QStringLiteral("demo-1.0"));
    // Catalogue routes then answer 401 unless the request carries a token issued by the auth
    // route.
    server.setRequireToken(true);

    // The store's codprodutosprecostabelas names table 1, which is set next.
    server.setLoja(1, Json{{"loja", 1}, {"lojad", "Loja Demonstração"}, {"codprodutosprecostabelas", 1}});
    server.setTabela(1, Json{{"codprodutosprecostabelas", 1}, {"descricao", "Tabela Varejo"},
                             {"precodevendapadrao", 1}});

    server.setProduct(QStringLiteral("7891000100103"), product(103, "Café Torrado 500g", 18.9, "UN"));
    // A product is found by its bar code; its photo and price rows go by
    // its own code.
    server.setLumivos(QStringLiteral("103"), 1,
                      Json::array({priceRow(103, 1, 6, 17.5), priceRow(103, 1, 3, 18.2),
                                   priceRow(103, 1, 12, 16.9)}));
    server.setPhoto(QStringLiteral("103"), drawPng(QColor("#f4e9dc"), QColor("#6b3e26"), false));

    // Product 202 has no price rows and no photo, so the server answers its price rows with an
    // empty array and its photo with 404.
    server.setProduct(QStringLiteral("7891000100202"), product(202, "Arroz Branco 5kg", 27.45, "UN"));

    server.setProduct(QStringLiteral("7891000100301"), product(301, "Laranja Pera kg", 4.99, "KG"));
    server.setPhoto(QStringLiteral("301"), drawPng(QColor("#fff8e1"), QColor("#fb8c00"), true));

    // Long texts and large amounts: what the page must still show whole.
    server.setProduct(QStringLiteral("7891000100400"),
                      product(400, "Conjunto de Panelas Antiaderentes Inox Premium 10 Peças Luxo",
                              1234567.89, "CJ"));
    server.setLumivos(QStringLiteral("400"), 1,
                      Json::array({priceRow(400, 1, 2, 1200000.0), priceRow(400, 1, 5, 1150000.5),
                                   priceRow(400, 1, 10, 1099999.99)}));

    server.setLogo(drawPng(QColor("#1565c0"), QColor("#ffffff"), true));
    server.setLogoCentral(drawPng(QColor("#ffffff"), QColor("#1565c0"), false));
}

}  // namespace lumivo::testing
