#pragma once
#include "morvane/models/model.h"
#include "morvane/models/produtosprecostabelas_fields.inc"

namespace morvane {

// A price table; `precodevendapadrao` 1.0 to 4.0 picks the product's sale
// price for quantity 1.
class ProdutosPrecosTabelas final : public Record<ProdutosPrecosTabelas> {
public:
    MORVANE_PRODUTOSPRECOSTABELAS_FIELDS(MORVANE_DECLARE_FIELD)

    ProdutosPrecosTabelas() { codprodutosprecostabelas = 1; }

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Tabela de Preço"; }
    // The names of the code and description members, not their values.
    MemberValue getCodField() const override { return MemberValue("codprodutosprecostabelas"); }
    MemberValue getDescField() const override { return MemberValue("descricao"); }
};

MORVANE_JSON_FUNCTIONS(ProdutosPrecosTabelas)

}  // namespace morvane
