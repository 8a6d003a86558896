/*
 * Pins the ProdutosPrecos schema, row by row, to a member name, a declared type, what an absent or
 * null key reads as, and when the member is written; expectFieldTable does the comparison. Every
 * member is nullable and written only when set. Ints and doubles read as zero, Strings as empty
 * text, and DateTimes stay null. A change to any member's type or reader default in the model
 * needs the matching row changed here.
 */
#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/produtosprecos.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"codcliente",              "int?",      Zero,  IfSet},
    {"codigoultimaalteracao",   "int?",      Zero,  IfSet},
    {"codproduto",              "int?",      Zero,  IfSet},
    {"codprodutosprecos",       "int?",      Zero,  IfSet},
    {"datainicial",             "DateTime?", Null,  IfSet},
    {"dataehoralancamento",     "DateTime?", Null,  IfSet},
    {"tabelaprecodescricao",    "String?",   Empty, IfSet},
    {"usuario",                 "String?",   Empty, IfSet},
    {"loja",                    "int?",      Zero,  IfSet},
    {"lojas",                   "String?",   Empty, IfSet},
    {"precodecusto",            "double?",   Zero,  IfSet},
    {"diasdasemana",            "int?",      Zero,  IfSet},
    {"quantidade",              "int?",      Zero,  IfSet},
    {"excluido",                "String?",   Empty, IfSet},
    {"datafinal",               "DateTime?", Null,  IfSet},
    {"precodevenda",            "double?",   Zero,  IfSet},
    {"dataultimaalteracao",     "DateTime?", Null,  IfSet},
    {"codprodutoprecostabelas", "int?",      Zero,  IfSet},
    {"precopromocional",        "double?",   Zero,  IfSet},
};
// clang-format on

TEST(ProdutosPrecos, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    expectFieldTable(ProdutosPrecos::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
