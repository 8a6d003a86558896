#pragma once
#include "morvane/core/field_traits_ext.h"
#include "morvane/models/ent_fields.inc"
#include "morvane/models/model.h"

namespace morvane {

// A payment method; `tipo` is a kind letter that `tipos` names.
class Ent final : public Record<Ent> {
public:
    MORVANE_ENT_FIELDS(MORVANE_DECLARE_FIELD, MORVANE_DECLARE_FIELD)

    Ent();

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Formas de Pagamento"; }
    MemberValue getCodField() const override { return MemberValue(ent); }
    MemberValue getDescField() const override { return MemberValue(entd.value_or("")); }
    // The kind's name; "" for a null or unknown letter.
    MemberValue getAuxField() const override;
    std::vector<std::string> filterFields() const override { return {"ent", "entd"}; }
};

MORVANE_JSON_FUNCTIONS(Ent)

}  // namespace morvane
