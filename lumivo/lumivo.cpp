/*
 * Builds the root widget. It sets the process locale to Brazilian Portuguese and installs Qt's
 * stock translations once, then starts the theme and session singletons. Finally it fills itself
 * edge to edge with the overlay host that authRouter returns, keeping the router found inside it.
 */
#include "lumivo/lumivo.h"

#include <QApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVBoxLayout>

#include "morvane/auth/auth_controller.h"
#include "morvane/constants/appearance.h"
#include "morvane/initializers.h"
#include "morvane/overlay/loading_overlay.h"

namespace lumivo {

void Lumivo::installLocale() {
    // Static, so the translator is made and installed at most once per process, while the default
    // locale is set again on every call.
    static QTranslator* translator = nullptr;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (translator) return;
    translator = new QTranslator(qApp);
    // On a failed load the translator stays allocated under qApp but uninstalled, and later calls
    // still return early.
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        qDebug() << "no Qt translations for pt_BR";
}

Lumivo::Lumivo(morvane::PageBuilder home, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lumivo"));
    setWindowTitle(morvane::appTitle);
    installLocale();
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Applies the theme the OS asks for and follows its changes.
    morvane::ThemeController::instance();
    // The first build creates the session, which starts restoring itself.
    morvane::AuthController::instance();
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The casts rely on authRouter wrapping a new AuthRouter in an OverlayHost, as auth_router.cpp
    // does.
    auto* host = static_cast<morvane::OverlayHost*>(morvane::authRouter(std::move(home)));
    router_ = static_cast<morvane::AuthRouter*>(host->child());
    layout->addWidget(host);
}

}  // namespace lumivo
