#pragma once
#include "morvane/models/model.h"
#include "morvane/models/pgto_fields.inc"

namespace morvane {

// One payment of an order, with the card-transfer data it leaves behind.
class Pgto final : public Record<Pgto> {
public:
    MORVANE_PGTO_FIELDS(MORVANE_DECLARE_FIELD)

    Pgto() : id_oe(-1), id_pg(1), data(DateTime::now()) {}

    static const RecordSchema& recordSchema();
};

MORVANE_JSON_FUNCTIONS(Pgto)

}  // namespace morvane
