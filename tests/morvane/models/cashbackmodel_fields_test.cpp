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
    {"codcli",          "int?",      Zero,        Always},
    {"valor_venda",     "double?",   Zero,        Always},
    {"valor_resgate",   "double?",   Zero,        Always},
    {"desconto",        "double?",   Zero,        Always},
    {"valor_pago",      "double?",   Zero,        Always},
    {"valor_cashback",  "double?",   Zero,        Always},
    {"prazo",           "DateTime?", NullRefused, IfSet},
    {"valor_resgatado", "double?",   Zero,        Always},
    {"status",          "int?",      Zero,        Always},
    {"statusdescricao", "String?",   Empty,       Always},
};
// clang-format on

TEST(CashbackModel, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    expectFieldTable(CashbackModel::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
