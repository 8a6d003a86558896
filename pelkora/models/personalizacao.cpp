/*
 * Serializes the screen styling into a flat JSON object: the member toJson only forwards to the
 * free PersonalizacaoToJson, which passes every optional string through orNull, so each key is
 * written as text or as null.
 */
#include "pelkora/models/personalizacao.h"

namespace pelkora {

namespace {
morvane::Json orNull(const std::optional<std::string>& v) {
    return v ? morvane::Json(*v) : morvane::Json(nullptr);
}
}  // namespace

morvane::Json Personalizacao::toJson() const { return PersonalizacaoToJson(*this); }

morvane::Json PersonalizacaoToJson(const Personalizacao& p) {
    // The keys are fixed literals, so renaming a member leaves the JSON unchanged, while changing
    // a key here changes what is sent.
    morvane::Json j = morvane::Json::object();
    j["corFundoTela"] = orNull(p.corFundoTela);
    j["corFundoToolbar"] = orNull(p.corFundoToolbar);
    j["corFundoTeclado"] = orNull(p.corFundoTeclado);
    j["corFonte"] = orNull(p.corFonte);
    j["corFundoCaixaEdicao"] = orNull(p.corFundoCaixaEdicao);
    j["corTextoCaixaEdicao"] = orNull(p.corTextoCaixaEdicao);
    j["corTeclaLiberadaTeclado"] = orNull(p.corTeclaLiberadaTeclado);
    j["corTeclaPressionadaTeclado"] = orNull(p.corTeclaPressionadaTeclado);
    j["corFonteTeclado"] = orNull(p.corFonteTeclado);
    j["corSeparadorMenu"] = orNull(p.corSeparadorMenu);
    j["iconeToolbar"] = orNull(p.iconeToolbar);
    j["fonte"] = orNull(p.fonte);
    return j;
}

}  // namespace pelkora
