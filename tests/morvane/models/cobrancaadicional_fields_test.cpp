/*
 * Checks CobrancaAdicional's schema field by field against the table below through
 * expectFieldTable. Each row gives a member, its declared type, how an absent or null key is read,
 * and when the member is written. The two dates refuse null on reading and are written only when
 * set, while meseano and produto are neither read nor written.
 */
#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/cli.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"codigo",                          "int?",      Zero,        Always},
    {"codcli",                          "int?",      Zero,        Always},
    {"ano",                             "int?",      Zero,        Always},
    {"mes",                             "int?",      Zero,        Always},
    {"historico",                       "String?",   Empty,       Always},
    {"valor",                           "double?",   Zero,        Always},
    {"codproduto",                      "int?",      Zero,        Always},
    {"precodecusto",                    "double?",   Zero,        Always},
    {"adicionalnovembro",               "double?",   Zero,        Always},
    {"adicionaldezembro",               "double?",   Zero,        Always},
    {"taxaboleto",                      "double?",   Zero,        Always},
    {"diadevencimento",                 "int?",      Zero,        Always},
    {"adicionar_cobranca_ao_transferi", "String?",   Empty,       Always},
    {"datainicial",                     "DateTime?", NullRefused, IfSet},
    {"datafinal",                       "DateTime?", NullRefused, IfSet},
    {"adicionaljaneiro",                "double?",   Zero,        Always},
    {"tipo_cobranca",                   "String?",   Empty,       Always},
    {"diasemana",                       "int?",      Zero,        Always},
    {"meseano",                         "String?",   NotRead,     Never},
    {"codfunc",                         "int?",      Zero,        Always},
    {"comissao",                        "double?",   Zero,        Always},
    {"produto",                         "String",    NotRead,     Never},
};
// clang-format on

TEST(CobrancaAdicional, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    // The table's Always rows, in order, are the 18 keys that the record tests expect on every
    // written CobrancaAdicional.
    expectFieldTable(CobrancaAdicional::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
