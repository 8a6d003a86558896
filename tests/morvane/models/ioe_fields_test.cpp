/*
 * Declares the name, type, read rule and write rule of each IOE member, and checks the table
 * against IOE::recordSchema() in one call. id_oe must be present and non-null. data may not be
 * null, and reading fails without it. dataentr may be absent but not null. The other members read
 * as zero or empty when absent. Only id_oe, data and id_item are written on every write; every
 * other member is written only when set.
 */
#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/ioe.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"id_oe",                       "int",       RequiredNonNull,  Always},
    {"data",                        "DateTime",  FailsNullRefused, Always},
    {"dataentr",                    "DateTime?", NullRefused,      IfSet},
    {"cod",                         "int?",      Zero,             IfSet},
    {"codfunc",                     "int?",      Zero,             IfSet},
    {"unid",                        "String?",   Empty,            IfSet},
    {"lojaentr",                    "int?",      Zero,             IfSet},
    {"tamanho",                     "String?",   Empty,            IfSet},
    {"codigodebarras",              "String?",   Empty,            IfSet},
    {"quant",                       "double?",   Zero,             IfSet},
    {"pago",                        "String?",   Empty,            IfSet},
    {"cfop",                        "String?",   Empty,            IfSet},
    {"precisaentr",                 "String?",   Empty,            IfSet},
    {"id_item",                     "int",       Zero,             Always},
    {"valor",                       "double?",   Zero,             IfSet},
    {"precodevenda",                "double?",   Zero,             IfSet},
    {"produto",                     "String?",   Empty,            IfSet},
    {"nome",                        "String?",   Empty,            IfSet},
    {"obs",                         "String?",   Empty,            IfSet},
    {"enderecoentr",                "String?",   Empty,            IfSet},
    {"naocalcularcomissaodogarcom", "String?",   Empty,            IfSet},
    {"canc",                        "String?",   Empty,            IfSet},
    {"valortotal",                  "double?",   Zero,             IfSet},
};
// clang-format on

TEST(IOE, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    // The rows follow the schema's declaration order. ioe_test relies on that order when it erases
    // the third written name as dataentr.
    expectFieldTable(IOE::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
