#pragma once
#include "morvane/models/ioe_fields.inc"
#include "morvane/models/model.h"

namespace morvane {

// One item of an order.
class IOE final : public Record<IOE> {
public:
    MORVANE_IOE_FIELDS(MORVANE_DECLARE_FIELD)

    IOE() : id_oe(-1), data(DateTime::now()), id_item(1) {}

    static const RecordSchema& recordSchema();

    MemberValue getCodField() const override { return MemberValue(0); }

    // precodevenda × quant, nulls as 0, not rounded; the stored `valortotal`
    // is independent of it.
    double getvalortotal() const { return precodevenda.value_or(0.0) * quant.value_or(0.0); }
};

MORVANE_JSON_FUNCTIONS(IOE)

}  // namespace morvane
