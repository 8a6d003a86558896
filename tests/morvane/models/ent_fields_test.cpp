#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/ent.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"tipos",              "final Map<String, String>", NotRead,         Never},
    {"ent",                "int",                       RequiredNonNull, Always},
    {"entd",               "String?",                   Empty,           Always},
    {"tipo",               "String?",                   Empty,           Always},
    {"ativartefelginpay",  "String?",                   Empty,           Always},
    {"bol_emite",          "String?",                   Empty,           Always},
    {"prazoinicial",       "int?",                      Zero,            Always},
    {"prazoentreparcelas", "int?",                      Zero,            Always},
};
// clang-format on

TEST(Ent, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    expectFieldTable(Ent::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
