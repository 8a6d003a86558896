#pragma once
#include "morvane/models/model.h"
#include "morvane/models/param_fields.inc"

namespace morvane {

// The back office's system parameters; values are only carried, never
// interpreted.
class Param final : public Record<Param> {
public:
    MORVANE_PARAM_FIELDS(MORVANE_DECLARE_FIELD)

    Param() { param = 1; }

    static const RecordSchema& recordSchema();

    MemberValue getCodField() const override { return MemberValue(0); }
};

MORVANE_JSON_FUNCTIONS(Param)

}  // namespace morvane
