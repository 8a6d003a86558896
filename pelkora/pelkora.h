#pragma once
// The bridge to an Elgin payment terminal's service over the "Pelkora"
// channel.

#include <qcoro/qcorotask.h>

#include "pelkora/method_channel.h"
#include "pelkora/models/dados_automacao.h"

namespace pelkora {

class ElginPAY {
public:
    // False at once, on every platform; the native side is not asked.
    static QCoro::Task<bool> isElginPOS();

    // Sends "init" with the compact JSON text of `dados` and waits for the
    // reply. A platform error becomes a morvane::Exception whose text is its
    // message ("null" without one); other failures pass unchanged.
    static QCoro::Task<void> init(DadosAutomacao dados);

    static MethodChannel& channel();
};

}  // namespace pelkora
