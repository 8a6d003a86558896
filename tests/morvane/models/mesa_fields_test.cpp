#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/mesa.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"pedido",    "int?",      Null, IfSet},
    {"data",      "DateTime?", Null, IfSet},
    {"id_oe",     "int?",      Null, IfSet},
    {"codcli",    "int?",      Null, IfSet},
    {"nomecli",   "String?",   Null, IfSet},
    {"matr",      "int?",      Null, IfSet},
    {"loja",      "int?",      Null, IfSet},
    {"total",     "double?",   Null, IfSet},
    {"acrescimo", "double?",   Null, IfSet},
    {"cli",       "Cli?",      Null, IfSet},
    {"troco",     "double?",   Null, IfSet},
    {"cpf",       "String?",   Null, IfSet},
    {"garcom",    "String?",   Null, IfSet},
    {"reservado", "String?",   Null, IfSet},
    {"obs",       "String?",   Null, IfSet},
};
// clang-format on

// The nested client: a fresh one, whose JSON form is the empty map.
Sample aClient() {
    return {MemberValue(RecordPtr(std::make_shared<Cli>())), Json::object()};
}

TEST(Mesa, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    expectFieldTable(Mesa::recordSchema(), kFields, {{"Cli", &aClient}});
}

}  // namespace
}  // namespace morvane
