#pragma once
#include "morvane/core/field_traits_ext.h"
#include "morvane/models/cli.h"
#include "morvane/models/mesa_fields.inc"
#include "morvane/models/model.h"

namespace morvane {

// A restaurant table or tab; `cli` is the client record it owns, kept
// apart from the stored `codcli`, `nomecli` and `cpf`.
class Mesa final : public Record<Mesa> {
public:
    MORVANE_MESA_FIELDS(MORVANE_DECLARE_FIELD)

    Mesa() = default;

    static const RecordSchema& recordSchema();
};

// Also the factory constructor "fromJson".
MORVANE_JSON_FUNCTIONS(Mesa)

}  // namespace morvane
