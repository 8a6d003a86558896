#pragma once
// The automation data handed to the payment-terminal service.

#include <optional>
#include <string>

#include "morvane/core/json.h"
#include "pelkora/models/personalizacao.h"

namespace pelkora {

struct DadosAutomacao {
    std::optional<std::string> nomeAutomacao;
    std::optional<std::string> versaoAutomacao;
    std::optional<std::string> empresaAutomacao;
    std::optional<bool> suportaTroco;
    std::optional<bool> suportaDesconto;
    std::optional<bool> suportaViasDiferenciadas;
    std::optional<bool> suportaViaReduzida;
    std::optional<bool> suportaAbatimentoSaldoVoucher;
    std::optional<Personalizacao> mPersonalizacaoCliente;

    // All nine keys in declaration order; unset ones are null, the styling
    // record as its own object.
    morvane::Json toJson() const;
};

morvane::Json DadosAutomacaoToJson(const DadosAutomacao& d);

}  // namespace pelkora
