/*
 * Tests CashbackModel's JSON writer and reader, its copy, its picker accessors and its by-name
 * setter. Absent keys read as zero or empty, except prazo, which stays unset, refuses null and
 * must be a date string. toJson writes each other key even when it is unset, as null, and writes
 * prazo only once it is set.
 */
#include <gtest/gtest.h>

#include "commercial_test_support.h"
#include "morvane/models/cli.h"

namespace morvane {
namespace {

using testing::expectThrowWith;
using testing::expectWrites;
using testing::keysOf;

TEST(CashbackModel, NewRecordWritesNineNullKeysWithoutPrazo) {
    CashbackModel c;
    // A default record writes nulls, not the zeros the reader would produce.
    EXPECT_EQ(c.toJson().dump(),
              R"({"codcli":null,"valor_venda":null,"valor_resgate":null,"desconto":null,)"
              R"("valor_pago":null,"valor_cashback":null,"valor_resgatado":null,"status":null,)"
              R"("statusdescricao":null})");
    c.prazo = DateTime::parse("2025-06-30");
    const auto keys = keysOf(c.toJson());
    // Setting prazo adds it as a tenth key at index 6, between valor_cashback and valor_resgatado.
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys[5], "valor_cashback");
    EXPECT_EQ(keys[6], "prazo");
    EXPECT_EQ(keys[7], "valor_resgatado");
}

TEST(CashbackModel, Reader) {
    auto c = CashbackModelFromJson(Json::object());
    EXPECT_EQ(c->codcli, 0);
    EXPECT_EQ(c->status, 0);
    EXPECT_EQ(c->valor_resgatado, 0.0);
    EXPECT_EQ(c->statusdescricao, "");
    EXPECT_FALSE(c->prazo.has_value());

    // A null prazo is refused with a message that names the key.
    expectThrowWith<DisallowedNullValueException>(
        [] {
            CashbackModelFromJson(Json{{"prazo", nullptr}});
        },
        "These keys had `null` values, which is not allowed: [prazo]");
    // prazo must be a date string that parses: free text fails to parse and a number is the wrong
    // type. status rejects a numeric string.
    EXPECT_THROW(CashbackModelFromJson(Json{{"prazo", "30 dias"}}), FormatException);
    EXPECT_THROW(CashbackModelFromJson(Json{{"prazo", 30}}), TypeError);
    EXPECT_THROW(CashbackModelFromJson(Json{{"status", "1"}}), TypeError);
}

TEST(CashbackModel, CopyKeepsAnUnsetPrazoUnset) {
    CashbackModel c;
    // A copy of an unset record keeps prazo unset and reads the other fields as zero or empty.
    auto copy = c.copyRecord();
    EXPECT_FALSE(copy->prazo.has_value());
    EXPECT_EQ(copy->codcli, 0);
    EXPECT_EQ(copy->desconto, 0.0);
    EXPECT_EQ(copy->statusdescricao, "");
}

TEST(CashbackModel, PickerAccessorsGiveOnlyTheCode) {
    CashbackModel c;
    c.statusdescricao = "Pago";
    // getCodField gives codcli, 0 while unset. The other accessors stay empty even though
    // statusdescricao holds text.
    EXPECT_EQ(c.getCodField(), MemberValue(0));
    c.codcli = 5;
    EXPECT_EQ(c.getCodField(), MemberValue(5));
    for (const MemberValue& v : {c.getDescField(), c.getAuxField(), c.getSecField()})
        EXPECT_EQ(v, MemberValue(""));
    EXPECT_EQ(c.getTitle(), "");
    EXPECT_TRUE(c.filterFields().empty());
}

TEST(CashbackModel, ByNameWrites) {
    CashbackModel c;
    // Each row gives a member, a value, and whether the write is accepted. status takes an int but
    // not a double, prazo takes a date or a default MemberValue but not an int, and valor_venda
    // rejects an int.
    expectWrites(c, {
                        {"status", MemberValue(2), true},
                        {"status", MemberValue(2.0), false},
                        {"prazo", MemberValue(30), false},
                        {"prazo", MemberValue(DateTime::parse("2025-06-30")), true},
                        {"prazo", MemberValue(), true},
                        {"valor_venda", MemberValue(10), false},
                    });
}

}  // namespace
}  // namespace morvane
