/*
 * Builds the order-item schema once, on first use. "id_oe" is required, and "data" and "dataentr"
 * are marked non-null.
 */
#include "morvane/models/ioe.h"

namespace morvane {

const RecordSchema& IOE::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = IOE;
        RecordSchema::Builder b(TypeId{"IOE"});
        MORVANE_IOE_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "IOE"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getCodField, ""},
                      {Op::getDescField, "String"},
                      {Op::getAuxField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::getTitle, "String"},
                      {Op::copy, "IOE"}});
        // Reflection reads getvalortotal as the computed price × quantity, under a name apart from
        // the stored valortotal field.
        b.getter<&IOE::getvalortotal>("getvalortotal", "double?");
        b.required({"id_oe"}).nonNull({"data", "dataentr"}).maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
