// A sample back-office for trying the kiosk:
//   lumivo_demo_server [--port N]      (default 8080, 127.0.0.1 only)
// Sign in with registration number 1, password "demo", database "demo".
// Products: 7891000100103 (with quantity prices), 7891000100202 (without),
// 7891000100301 (with a photo, without quantity prices), 7891000100400 (a
// 60-character description at R$ 1.234.567,89, with quantity prices).
#include <QBuffer>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "tests/support/fake_backoffice.h"

using lumivo::testing::FakeBackoffice;
using morvane::Json;

namespace {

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
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

double cents(double v) { return std::round(v * 100.0) / 100.0; }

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

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."),
                                  QStringLiteral("port"), QStringLiteral("8080"));
    parser.addOption(portOption);
    parser.process(app);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "invalid port\n");
        return 2;
    }

    FakeBackoffice server(static_cast<quint16>(port));
    server.addUser(QStringLiteral("1"), QStringLiteral("demo"));
    server.setServiceVersion(QStringLiteral("demo-1.0"));
    server.setRequireToken(true);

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

    std::printf("Demo back-office on http://127.0.0.1:%u\n"
                "Connection: IP 127.0.0.1, port %u, SSL off.\n"
                "Login: registration number 1, password demo, database demo.\n"
                "Codes: 7891000100103, 7891000100202, 7891000100301, 7891000100400.\n",
                server.port(), server.port());
    std::fflush(stdout);
    return app.exec();
}
