// A sample back-office for trying the kiosk:
//   lumivo_demo_server [--port N]      (default 8080, 127.0.0.1 only)
// Sign in with registration number 1, password "demo", database "demo".
// Products: 7891000100103 (with quantity prices), 7891000100202 (without),
// 7891000100301 (with a photo, without quantity prices), 7891000100400 (a
// 60-character description at R$ 1.234.567,89, with quantity prices).
#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

#include "tests/support/demo_catalogue.h"
#include "tests/support/fake_backoffice.h"

using lumivo::testing::FakeBackoffice;
using lumivo::testing::fillDemoCatalogue;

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
    fillDemoCatalogue(server);

    std::printf("Demo back-office on http://127.0.0.1:%u\n"
                "Connection: IP 127.0.0.1, port %u, SSL off.\n"
                "Login: registration number 1, password demo, database demo.\n"
                "Codes: 7891000100103, 7891000100202, 7891000100301.\n",
                server.port(), server.port());
    std::fflush(stdout);
    return app.exec();
}
