/*
 * Builds the ProdutosPrecosTabelas schema once, on the first call. It lists the fields, the
 * operations with their declared result types, and makeEmpty as the maker.
 */
#include "morvane/models/produtosprecostabelas.h"

namespace morvane {

const RecordSchema& ProdutosPrecosTabelas::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = ProdutosPrecosTabelas;
        RecordSchema::Builder b(TypeId{"ProdutosPrecosTabelas"});
        MORVANE_PRODUTOSPRECOSTABELAS_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "ProdutosPrecosTabelas"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getTitle, "String"},
                      {Op::getCodField, "String"},
                      {Op::getDescField, "String"},
                      {Op::getAuxField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::copy, "ProdutosPrecosTabelas"}});
        // codprodutosprecostabelas is the only key marked required. A record made through
        // makeEmpty starts with it at 1, set by the default constructor.
        b.required({"codprodutosprecostabelas"}).maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
