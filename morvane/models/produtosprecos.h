#pragma once
#include "morvane/models/model.h"
#include "morvane/models/produtosprecos_fields.inc"

namespace morvane {

// One price row of a product: the unit value `precopromocional` for a
// `quantidade` at a store.
class ProdutosPrecos final : public Record<ProdutosPrecos> {
public:
    MORVANE_PRODUTOSPRECOS_FIELDS(MORVANE_DECLARE_FIELD)

    static const RecordSchema& recordSchema();

    // precopromocional × quantidade rounded to two decimals; null while
    // either is null.
    std::optional<double> precopromocionaltotal() const;
};

MORVANE_JSON_FUNCTIONS(ProdutosPrecos)

}  // namespace morvane
