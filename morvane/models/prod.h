#pragma once
#include "morvane/models/model.h"
#include "morvane/models/prod_fields.inc"

namespace morvane {

// The product record; `produto` is what the lookup shows, `foto` its photo
// address (outside the JSON form).
class Prod final : public Record<Prod> {
public:
    MORVANE_PROD_FIELDS(MORVANE_DECLARE_FIELD)

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Produtos"; }
    MemberValue getCodField() const override { return MemberValue::of(cod); }
    MemberValue getDescField() const override { return MemberValue(produto.value_or("")); }
    // Needs a non-null pvend (NullValueError otherwise).
    MemberValue getAuxField() const override;
    MemberValue getSecField() const override { return MemberValue(codind.value_or("")); }
    std::vector<std::string> filterFields() const override { return {"cod", "produto"}; }

    // Markups and margins of the four sale prices over the cost, in percent,
    // rounded to two decimals; 0.0 when an input is null.
    double resultadomarkup() const { return markupOf(pvend); }
    double resultadomarkup2() const { return markupOf(pvend2); }
    double resultadomarkup3() const { return markupOf(pvend3); }
    double resultadomarkup4() const { return markupOf(pvend4); }
    double resultadomargem() const { return marginOf(pvend); }
    double resultadomargem2() const { return marginOf(pvend2); }
    double resultadomargem3() const { return marginOf(pvend3); }
    double resultadomargem4() const { return marginOf(pvend4); }
    // Markup of the minimum price over the cost, not rounded.
    double markupminimo() const;
    // Sets precominimo to the cost raised by `markup` percent.
    void setMarkupminimo(double markup);
    double pfob3() const { return markupminimo(); }

private:
    double markupOf(const NReal& price) const;
    double marginOf(const NReal& price) const;
};

MORVANE_JSON_FUNCTIONS(Prod)

}  // namespace morvane
