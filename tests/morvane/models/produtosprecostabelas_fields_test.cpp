#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/produtosprecostabelas.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"codprodutosprecostabelas", "int",       RequiredNonNull, Always},
    {"descricao",                "String?",   Null,            Always},
    {"usuario",                  "String?",   Null,            Always},
    {"precodevendapadrao",       "double?",   Null,            Always},
    {"datadecadastro",           "DateTime?", Null,            Always},
    {"excluido",                 "String?",   Null,            Always},
};
// clang-format on

TEST(ProdutosPrecosTabelas, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    expectFieldTable(ProdutosPrecosTabelas::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
