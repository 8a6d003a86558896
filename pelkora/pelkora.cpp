/*
 * Implements the bridge: one channel named "Pelkora", a function-local static built on first use,
 * carries the init call, and platform errors raised while awaiting it are rethrown as morvane
 * exceptions.
 */
#include "pelkora/pelkora.h"

namespace pelkora {

QCoro::Task<bool> ElginPAY::isElginPOS() { co_return false; }

MethodChannel& ElginPAY::channel() {
    static MethodChannel c(QStringLiteral("Pelkora"));
    return c;
}

QCoro::Task<void> ElginPAY::init(DadosAutomacao dados) {
    const std::string text = dados.toJson().dump();
    try {
        morvane::Json argument(text);
        co_await channel().invokeMethod("init", std::move(argument));
    } catch (const PlatformException& e) {
        throw morvane::Exception(e.message().value_or("null"));
    }
}

}  // namespace pelkora
