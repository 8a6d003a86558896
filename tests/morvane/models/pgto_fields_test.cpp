/*
 * Declares the type, read rule and write rule of each Pgto member, and checks them against
 * Pgto::recordSchema(). id_oe, id_pg and data are non-nullable and written on every write, and
 * reading fails without them. The remaining members are nullable and written only when set. Absent
 * data_pg, prazo and entd stay null, unlike ent and the other texts, which read as zero or empty.
 */
#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/pgto.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"id_oe",             "int",       Fails, Always},
    {"id_pg",             "int",       Fails, Always},
    {"data",              "DateTime",  Fails, Always},
    {"data_pg",           "DateTime?", Null,  IfSet},
    {"ent",               "int?",      Zero,  IfSet},
    {"prazo",             "int?",      Null,  IfSet},
    {"entd",              "String?",   Null,  IfSet},
    {"valor_pg",          "double?",   Zero,  IfSet},
    {"pgtos",             "String?",   Empty, IfSet},
    {"tefexecutado",      "String?",   Empty, IfSet},
    {"doc",               "String?",   Empty, IfSet},
    {"tef",               "String?",   Empty, IfSet},
    {"autorizacao",       "String?",   Empty, IfSet},
    {"cartaonsu",         "String?",   Empty, IfSet},
    {"nsuautorizadora",   "String?",   Empty, IfSet},
    {"codfunc",           "String?",   Empty, IfSet},
    {"nome",              "String?",   Empty, IfSet},
    {"cartao",            "String?",   Empty, IfSet},
    {"operadora",         "String?",   Empty, IfSet},
    {"operacao",          "String?",   Empty, IfSet},
    {"cnpjcredenciadora", "String?",   Empty, IfSet},
    {"dep",               "String?",   Empty, IfSet},
};
// clang-format on

TEST(Pgto, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    expectFieldTable(Pgto::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
