#include "morvane/models/param.h"

namespace morvane {

const RecordSchema& Param::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = Param;
        RecordSchema::Builder b(TypeId{"Param"});
        MORVANE_PARAM_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "Param"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::copy, "Model"},
                      {Op::filterFields, "List<String>"},
                      {Op::getAuxField, ""},
                      {Op::getSecField, "String"},
                      {Op::getCodField, ""},
                      {Op::getDescField, ""},
                      {Op::getTitle, "String"}});
        // A null `param` is left out by the writer, so such a record's copy
        // fails on the missing key.
        b.required({"param"}).declaredConstructor().maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
