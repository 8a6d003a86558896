#pragma once
#include "morvane/models/lojas_fields.inc"
#include "morvane/models/model.h"

namespace morvane {

// The store record; the kiosk shows `loja` and `lojad` and follows
// `codprodutosprecostabelas` to the store's price table.
class Lojas final : public Record<Lojas> {
public:
    MORVANE_LOJAS_FIELDS(MORVANE_DECLARE_FIELD)

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Lojas"; }
    MemberValue getCodField() const override {
        return MemberValue(loja ? std::to_string(*loja) : std::string("null"));
    }
    MemberValue getDescField() const override { return MemberValue(lojad.value_or("-")); }
    MemberValue getAuxField() const override { return MemberValue(cgc.value_or("-")); }
};

MORVANE_JSON_FUNCTIONS(Lojas)

}  // namespace morvane
