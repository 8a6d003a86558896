/*
 * Declares the product-group record. Lists show its "clas" code and "clasd" description, nulls
 * shown as 0 and "", and filtering searches just those two fields.
 */
#pragma once
#include "morvane/models/grupo_fields.inc"
#include "morvane/models/model.h"

namespace morvane {

// A product group.
class Grupo final : public Record<Grupo> {
public:
    MORVANE_GRUPO_FIELDS(MORVANE_DECLARE_FIELD)

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Grupos"; }
    MemberValue getCodField() const override { return MemberValue(clas.value_or(0)); }
    MemberValue getDescField() const override { return MemberValue(clasd.value_or("")); }
    std::vector<std::string> filterFields() const override { return {"clas", "clasd"}; }
};

MORVANE_JSON_FUNCTIONS(Grupo)

}  // namespace morvane
