/*
 * Serializes the automation data into one JSON object: the member toJson only forwards to the free
 * DadosAutomacaoToJson, which writes each optional scalar through orNull and nests the styling
 * record as an object of its own.
 */
#include "pelkora/models/dados_automacao.h"

namespace pelkora {

namespace {
template <class T>
morvane::Json orNull(const std::optional<T>& v) {
    return v ? morvane::Json(*v) : morvane::Json(nullptr);
}
}  // namespace

morvane::Json DadosAutomacao::toJson() const { return DadosAutomacaoToJson(*this); }

morvane::Json DadosAutomacaoToJson(const DadosAutomacao& d) {
    morvane::Json j = morvane::Json::object();
    j["nomeAutomacao"] = orNull(d.nomeAutomacao);
    j["versaoAutomacao"] = orNull(d.versaoAutomacao);
    j["empresaAutomacao"] = orNull(d.empresaAutomacao);
    j["suportaTroco"] = orNull(d.suportaTroco);
    j["suportaDesconto"] = orNull(d.suportaDesconto);
    j["suportaViasDiferenciadas"] = orNull(d.suportaViasDiferenciadas);
    j["suportaViaReduzida"] = orNull(d.suportaViaReduzida);
    j["suportaAbatimentoSaldoVoucher"] = orNull(d.suportaAbatimentoSaldoVoucher);
    // The styling record does not go through orNull because it is not a scalar: when set,
    // Personalizacao::toJson builds its nested object.
    j["mPersonalizacaoCliente"] =
        d.mPersonalizacaoCliente ? d.mPersonalizacaoCliente->toJson() : morvane::Json(nullptr);
    return j;
}

}  // namespace pelkora
