/*
 * Builds the table or tab schema once, on first use. It registers the declared fields, the nine
 * operations, a declared constructor and the fromJson factory.
 */
#include "morvane/models/mesa.h"

namespace morvane {

const RecordSchema& Mesa::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = Mesa;
        RecordSchema::Builder b(TypeId{"Mesa"});
        MORVANE_MESA_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::toJson, "Map<String, dynamic>"},
                      {Op::copy, "Model"},
                      {Op::filterFields, "List<String>"},
                      {Op::fromJson, "Mesa"},
                      {Op::getAuxField, ""},
                      {Op::getSecField, "String"},
                      {Op::getCodField, ""},
                      {Op::getDescField, ""},
                      {Op::getTitle, "String"}});
        b.declaredConstructor().fromJsonFactory().maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
