/*
 * Declares the payment-term record. Lists show its code, description and payment form, with null
 * values given as 0 or empty text, and the list filter searches only code and description.
 */
#pragma once
#include "morvane/models/condicaodepgto_fields.inc"
#include "morvane/models/model.h"

namespace morvane {

// One payment term: instalments, terms in days and a surcharge.
class CondicaoDePgto final : public Record<CondicaoDePgto> {
public:
    MORVANE_CONDICAODEPGTO_FIELDS(MORVANE_DECLARE_FIELD)

    CondicaoDePgto() = default;

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Condições de Pagamento"; }
    MemberValue getCodField() const override { return MemberValue(codcondicoesdepgto.value_or(0)); }
    MemberValue getDescField() const override { return MemberValue(descricao.value_or("")); }
    MemberValue getAuxField() const override { return MemberValue(formapgto.value_or("")); }
    // formapgto is shown as the aux field but is left out of these search names, so filtering
    // never matches on it.
    std::vector<std::string> filterFields() const override {
        return {"codcondicoesdepgto", "descricao"};
    }
};

// Also the factory constructor "fromJson".
MORVANE_JSON_FUNCTIONS(CondicaoDePgto)

}  // namespace morvane
