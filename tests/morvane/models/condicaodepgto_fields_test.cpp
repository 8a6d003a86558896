/*
 * Pins the field table of CondicaoDePgto through expectFieldTable. That helper checks the
 * declarations first, then the reader, then the writer. codcondicoesdepgto must be present but may
 * hold null. An absent datadecadastro reads as null. formapgto and codclientes_condicoesdepgto are
 * read but never written.
 */
#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/condicaodepgto.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"codcondicoesdepgto",          "int?",      Required, Always},
    {"descricao",                   "String?",   Empty,    Always},
    {"codent",                      "int?",      Zero,     Always},
    {"prazoinicial",                "int?",      Zero,     Always},
    {"prazoentreparcelas",          "int?",      Zero,     Always},
    {"qdedeparcelas",               "int?",      Zero,     Always},
    {"datadecadastro",              "DateTime?", Null,     Always},
    {"saiudelinha",                 "String?",   Empty,    Always},
    {"acrescimo",                   "double?",   Zero,     Always},
    {"codigoultimaalteracao",       "int?",      Zero,     Always},
    {"formapgto",                   "String?",   Empty,    Never},
    {"codclientes_condicoesdepgto", "int?",      Zero,     Never},
};
// clang-format on

TEST(CondicaoDePgto, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    // Every declared type here is int, double, String or DateTime, which sampleOf covers by
    // itself, so no extra samples are passed.
    expectFieldTable(CondicaoDePgto::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
