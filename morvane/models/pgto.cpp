/*
 * Builds the Pgto schema once, on the first call, and keeps it for every later read, write and
 * by-name access. Each field comes from the field list, the operations are listed with their
 * declared result types, and makeEmpty is the maker.
 */
#include "morvane/models/pgto.h"

namespace morvane {

const RecordSchema& Pgto::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = Pgto;
        RecordSchema::Builder b(TypeId{"Pgto"});
        // MORVANE_SCHEMA_FIELD names RecordT, so the alias above must stay in scope for this
        // expansion.
        MORVANE_PGTO_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "Pgto"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getAuxField, "String"},
                      {Op::getCodField, "String"},
                      {Op::getDescField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::getTitle, "String"},
                      {Op::copy, "Pgto"}});
        // No key checks: a missing id_oe, id_pg or data is a type error.
        b.maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
