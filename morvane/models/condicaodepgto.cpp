/*
 * Builds the payment-term schema once, on first use. It takes the declared fields and the nine
 * operations with their return types. It requires "codcondicoesdepgto" and registers both the
 * declared constructor and the fromJson factory, with makeEmpty as the maker.
 */
#include "morvane/models/condicaodepgto.h"

namespace morvane {

const RecordSchema& CondicaoDePgto::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = CondicaoDePgto;
        RecordSchema::Builder b(TypeId{"CondicaoDePgto"});
        MORVANE_CONDICAODEPGTO_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "CondicaoDePgto"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getTitle, "String"},
                      {Op::getCodField, "int"},
                      {Op::getDescField, "String"},
                      {Op::getAuxField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::copy, "Model"}});
        b.required({"codcondicoesdepgto"})
            .declaredConstructor()
            .fromJsonFactory()
            .maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
