/*
 * Builds the product-group schema once, on first use. It takes the declared fields, the nine
 * operations and "clas" as required, with makeEmpty as the maker. It adds a read-only "subgrupo"
 * member, so reflection finds that name.
 */
#include "morvane/models/grupo.h"

namespace morvane {

const RecordSchema& Grupo::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = Grupo;
        RecordSchema::Builder b(TypeId{"Grupo"});
        MORVANE_GRUPO_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "Grupo"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getCodField, "int"},
                      {Op::getDescField, "String"},
                      {Op::getTitle, "String"},
                      {Op::getAuxField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::copy, "Grupo"}});
        // No value backs it: always null.
        b.getter("subgrupo", "", [](const Model&) { return MemberValue(); });
        b.required({"clas"}).maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
