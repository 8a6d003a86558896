/*
 * Tests the CobrancaCliAgr record from end to end. A new record writes every key as null. Reading
 * fills absent or null keys with 0, 0.0 or "", turns 7.5 into 7 for an int member, and raises
 * TypeError when the JSON kind does not match. copyRecord fills the same defaults. expectWrites
 * checks that each refused by-name write raises MemberTypeError and leaves the member unchanged.
 */
#include <gtest/gtest.h>

#include "commercial_test_support.h"
#include "morvane/models/cli.h"

namespace morvane {
namespace {

using testing::expectWrites;
using testing::keysOf;

// A default-constructed record holds null in every member, and the writer still emits all twelve
// keys, in declaration order, instead of leaving the nulls out.
TEST(CobrancaCliAgr, NewRecordWritesAll12KeysAsNull) {
    CobrancaCliAgr c;
    EXPECT_EQ(c.toJson().dump(),
              R"({"codigo":null,"codcli":null,"codigodocliente":null,"cpf":null,"cli":null,)"
              R"("nomefantasia":null,"taxaboleto":null,"taxasdiversas":null,"valor":null,)"
              R"("adicionalnovembro":null,"adicionaldezembro":null,"adicionaljaneiro":null})");
}

TEST(CobrancaCliAgr, ReadRecordHoldsNoNull) {
    // The int member codigo takes 7.5 as 7. The explicit null under cli reads as "", exactly like
    // an absent key.
    auto c = CobrancaCliAgrFromJson(Json{{"codigo", 7.5}, {"cli", nullptr}});
    EXPECT_EQ(c->codigo, 7);
    EXPECT_EQ(c->codcli, 0);
    EXPECT_EQ(c->cli, "");
    EXPECT_EQ(c->taxasdiversas, 0.0);
    const Json out = c->toJson();
    EXPECT_EQ(out.size(), 12u);
    for (const auto& [k, v] : out.items()) EXPECT_FALSE(v.is_null()) << k;
    EXPECT_EQ(out.dump().find("null"), std::string::npos);
    // valor is a double, so its zero dumps as 0.0 and not as 0.
    EXPECT_EQ(out["valor"].dump(), "0.0");
    // No text-to-number or number-to-text coercion happens, so a comma-decimal string for a double
    // fails, and so does a number for a string.
    EXPECT_THROW(CobrancaCliAgrFromJson(Json{{"valor", "1,00"}}), TypeError);
    EXPECT_THROW(CobrancaCliAgrFromJson(Json{{"cpf", 123}}), TypeError);
}

TEST(CobrancaCliAgr, CopyFillsDefaults) {
    CobrancaCliAgr c;
    c.cli = "Ana";
    auto copy = c.copyRecord();
    EXPECT_EQ(copy->cli, "Ana");
    EXPECT_EQ(copy->codigo, 0);
    EXPECT_EQ(copy->valor, 0.0);
}

TEST(CobrancaCliAgr, PickerAccessorsPresentTheGroupedClient) {
    CobrancaCliAgr c;
    // getCodField shows codcli, not codigo. With codigo 7 and codcli 42 it gives 42, and on a new
    // record the null codcli shows as 0.
    EXPECT_EQ(c.getCodField(), MemberValue(0));
    c.codigo = 7;
    c.codcli = 42;
    c.nomefantasia = "Padaria";
    c.cpf = "123";
    EXPECT_EQ(c.getCodField(), MemberValue(42));
    EXPECT_EQ(c.getDescField(), MemberValue("Padaria"));
    EXPECT_EQ(c.getAuxField(), MemberValue("123"));
    EXPECT_EQ(c.getSecField(), MemberValue(""));
    EXPECT_EQ(c.getTitle(), "Clientes Agrupados");
    EXPECT_TRUE(c.filterFields().empty());
}

TEST(CobrancaCliAgr, ByNameWrites) {
    CobrancaCliAgr c;
    // Writes are strictly typed: the int 3 is refused for the double taxaboleto while 3.0 and null
    // are taken, and the string "42" is refused for the int codcli.
    expectWrites(c, {
                        {"taxaboleto", MemberValue(3), false},
                        {"taxaboleto", MemberValue(3.0), true},
                        {"taxaboleto", MemberValue(), true},
                        {"codcli", MemberValue("42"), false},
                        {"cli", MemberValue("Ana"), true},
                    });
}

}  // namespace
}  // namespace morvane
