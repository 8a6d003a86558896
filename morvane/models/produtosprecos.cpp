/*
 * Builds the ProdutosPrecos schema once and computes the total of a price row. The total is the
 * only computed member the schema adds. It is exposed by name next to the fields, with an empty
 * declared type. Every key is optional because no required list is given.
 */
#include "morvane/models/produtosprecos.h"

#include "morvane/core/number_text.h"

namespace morvane {

const RecordSchema& ProdutosPrecos::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = ProdutosPrecos;
        RecordSchema::Builder b(TypeId{"ProdutosPrecos"});
        MORVANE_PRODUTOSPRECOS_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "ProdutosPrecos"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getCodField, "String"},
                      {Op::getDescField, "String"},
                      {Op::getSecField, "String"},
                      {Op::getTitle, "String"},
                      {Op::getAuxField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::copy, "ProdutosPrecos"}});
        b.getter<&ProdutosPrecos::precopromocionaltotal>("precopromocionaltotal", "");
        b.maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

std::optional<double> ProdutosPrecos::precopromocionaltotal() const {
    if (!precopromocional || !quantidade) return std::nullopt;
    // quantidade is converted to double before the product is taken. With 2.499 and 3, the product
    // is 7.497, which rounds to 7.5.
    return round2(*precopromocional * static_cast<double>(*quantidade));
}

}  // namespace morvane
