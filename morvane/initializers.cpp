/*
 * Runs the start-up steps in order: opens the preferences, asks the payment bridge whether this
 * device is a payment terminal, sends it the automation data only if it is, then sets the loading
 * overlay's shared values.
 */
#include "morvane/initializers.h"

#include <QCoreApplication>

#include "morvane/sharedpreferences_utils.h"
#include "pelkora/pelkora.h"

namespace morvane {

// False until initKivra has its answer from the payment bridge.
bool isPOS = false;

LoadingSettings& loadingSettings() {
    static LoadingSettings s;
    return s;
}

void configLoading() {
    LoadingSettings& s = loadingSettings();
    s.displayDuration = std::chrono::milliseconds(2000);
    s.indicator = LoadingSettings::Indicator::ThreeBounce;
    s.style = LoadingSettings::Style::Dark;
    s.indicatorSize = 45;
    s.radius = 10;
    s.blockInput = true;
    s.dimBackground = false;
    s.dismissOnTap = false;
}

QCoro::Task<void> initKivra(QString preferencesFile) {
    // The toolkit binding is the QApplication the entry has made; the status
    // bar colour has no counterpart on a desktop window.
    Q_ASSERT(QCoreApplication::instance());
    // Without a file the open is awaited; with one it runs synchronously from that file.
    if (preferencesFile.isEmpty())
        co_await PreferenceUtils::init();
    else
        PreferenceUtils::init(preferencesFile);
    isPOS = co_await pelkora::ElginPAY::isElginPOS();
    if (isPOS) {
        pelkora::DadosAutomacao dados;
        dados.nomeAutomacao = "Kivra Sistemas";
        dados.versaoAutomacao = appVersion.toStdString();
        dados.empresaAutomacao = "Kivra Sistemas";
        pelkora::Personalizacao p;
        p.corFonte = "#000000";
        dados.mPersonalizacaoCliente = p;
        co_await pelkora::ElginPAY::init(std::move(dados));
    }
    // Runs last, so an exception from an earlier step leaves the overlay with its defaults.
    configLoading();
}

}  // namespace morvane
