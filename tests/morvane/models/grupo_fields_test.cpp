#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/grupo.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"clas",               "int?",    Required, Always},
    {"clasd",              "String?", Empty,    Always},
    {"garantia",           "String?", Empty,    Always},
    {"dispnoecommerce",    "String?", F,        Always},
    {"alterarnoecommerce", "String?", F,        Always},
};
// clang-format on

TEST(Grupo, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    expectFieldTable(Grupo::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
