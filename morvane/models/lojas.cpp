/*
 * Builds the store schema once, on first use, with "loja" required and makeEmpty as the maker.
 * getCodField is declared as "String" because the store code is returned as text, with "null" for
 * a missing code.
 */
#include "morvane/models/lojas.h"

namespace morvane {

const RecordSchema& Lojas::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = Lojas;
        RecordSchema::Builder b(TypeId{"Lojas"});
        MORVANE_LOJAS_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "Lojas"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getTitle, "String"},
                      {Op::getCodField, "String"},
                      {Op::getDescField, "String"},
                      {Op::getAuxField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::copy, "Lojas"}});
        b.required({"loja"}).maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
