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
    {"codigo",            "int?",    Zero,  Always},
    {"codcli",            "int?",    Zero,  Always},
    {"codigodocliente",   "String?", Empty, Always},
    {"cpf",               "String?", Empty, Always},
    {"cli",               "String?", Empty, Always},
    {"nomefantasia",      "String?", Empty, Always},
    {"taxaboleto",        "double?", Zero,  Always},
    {"taxasdiversas",     "double?", Zero,  Always},
    {"valor",             "double?", Zero,  Always},
    {"adicionalnovembro", "double?", Zero,  Always},
    {"adicionaldezembro", "double?", Zero,  Always},
    {"adicionaljaneiro",  "double?", Zero,  Always},
};
// clang-format on

TEST(CobrancaCliAgr, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    expectFieldTable(CobrancaCliAgr::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
