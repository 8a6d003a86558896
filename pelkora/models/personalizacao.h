#pragma once
// The styling of the payment terminal's screens; every member optional.

#include <optional>
#include <string>

#include "morvane/core/json.h"

namespace pelkora {

struct Personalizacao {
    std::optional<std::string> corFundoTela;
    std::optional<std::string> corFundoToolbar;
    std::optional<std::string> corFundoTeclado;
    std::optional<std::string> corFonte;  // "#000000"
    std::optional<std::string> corFundoCaixaEdicao;
    std::optional<std::string> corTextoCaixaEdicao;
    std::optional<std::string> corTeclaLiberadaTeclado;
    std::optional<std::string> corTeclaPressionadaTeclado;
    std::optional<std::string> corFonteTeclado;
    std::optional<std::string> corSeparadorMenu;
    std::optional<std::string> iconeToolbar;
    std::optional<std::string> fonte;

    // All twelve keys in declaration order; unset ones are null.
    morvane::Json toJson() const;
};

morvane::Json PersonalizacaoToJson(const Personalizacao& p);

}  // namespace pelkora
