/*
 * Tests CondicaoDePgto: its ten written keys, its reader defaults and failures, the two members
 * that are read but never written or copied, by-name writes and the picker accessors. The required
 * code may arrive as null and stays null, and so does the date. Other absent or null members read
 * as 0, 0.0 or "".
 */
#include "morvane/models/condicaodepgto.h"

#include <gtest/gtest.h>

#include "commercial_test_support.h"

namespace morvane {
namespace {

using testing::expectThrowWith;
using testing::expectWrites;
using testing::keysOf;

// Twelve members are declared, but only ten keys come out, because the writer never writes
// formapgto or codclientes_condicoesdepgto.
TEST(CondicaoDePgto, NewRecordWritesTenNulls) {
    CondicaoDePgto c;
    EXPECT_EQ(c.toJson().dump(),
              R"({"codcondicoesdepgto":null,"descricao":null,"codent":null,"prazoinicial":null,)"
              R"("prazoentreparcelas":null,"qdedeparcelas":null,"datadecadastro":null,)"
              R"("saiudelinha":null,"acrescimo":null,"codigoultimaalteracao":null})");
    EXPECT_TRUE(CondicaoDePgto::recordSchema().declaresConstructor());
    EXPECT_TRUE(CondicaoDePgto::recordSchema().hasFromJsonFactory());
}

TEST(CondicaoDePgto, NullCodeReadsAsNull) {
    // The Required rule lets the code be present as null. The member then stays empty, yet
    // getCodField still reports it as 0.
    auto c = CondicaoDePgtoFromJson(Json{{"codcondicoesdepgto", nullptr}});
    EXPECT_FALSE(c->codcondicoesdepgto.has_value());
    EXPECT_EQ(c->getCodField(), MemberValue(0));
    EXPECT_EQ(c->descricao, "");
    EXPECT_EQ(c->codent, 0);
    EXPECT_EQ(c->acrescimo, 0.0);
    EXPECT_FALSE(c->datadecadastro.has_value());
    // getAuxField shows formapgto, so a null there comes out as "".
    EXPECT_EQ(c->getAuxField(), MemberValue(""));
}

TEST(CondicaoDePgto, ReaderFailures) {
    // Only an absent code key gives the missing-keys error, whose message names the key and ends
    // with a period.
    expectThrowWith<MissingRequiredKeysException>([] { CondicaoDePgtoFromJson(Json::object()); },
                                                  "Required keys are missing: codcondicoesdepgto.");
    EXPECT_THROW(CondicaoDePgtoFromJson(Json{{"codcondicoesdepgto", "4"}}), TypeError);
    // The date must arrive as a string. A number raises TypeError, while an unparsable string such
    // as "ontem" raises FormatException instead.
    EXPECT_THROW(CondicaoDePgtoFromJson(Json{{"codcondicoesdepgto", 4}, {"datadecadastro", 5}}),
                 TypeError);
    EXPECT_THROW(
        CondicaoDePgtoFromJson(Json{{"codcondicoesdepgto", 4}, {"datadecadastro", "ontem"}}),
        FormatException);
}

TEST(CondicaoDePgto, ReadOnlyMembersAreNotWrittenOrCopied) {
    // qdedeparcelas 2.9 is truncated to 2. The two unwritten members are still read from the map.
    auto c = CondicaoDePgtoFromJson(Json{{"codcondicoesdepgto", 4},
                                         {"qdedeparcelas", 2.9},
                                         {"datadecadastro", "2024-02-29T10:00:00Z"},
                                         {"formapgto", "B"},
                                         {"codclientes_condicoesdepgto", 8}});
    EXPECT_EQ(c->codcondicoesdepgto, 4);
    EXPECT_EQ(c->qdedeparcelas, 2);
    EXPECT_EQ(c->formapgto, "B");
    EXPECT_EQ(c->codclientes_condicoesdepgto, 8);
    const Json out = c->toJson();
    EXPECT_EQ(out.size(), 10u);
    EXPECT_FALSE(out.contains("formapgto"));
    EXPECT_FALSE(out.contains("codclientes_condicoesdepgto"));
    // The date is written back with milliseconds: "2024-02-29T10:00:00Z" comes out as
    // "2024-02-29T10:00:00.000Z".
    EXPECT_EQ(out["datadecadastro"], "2024-02-29T10:00:00.000Z");
    EXPECT_EQ(out["acrescimo"].dump(), "0.0");

    // The copy has "" and 0 for the two members the writer leaves out, but the date keeps its
    // value.
    auto copy = c->copyRecord();
    EXPECT_EQ(copy->formapgto, "");
    EXPECT_EQ(copy->codclientes_condicoesdepgto, 0);
    EXPECT_EQ(copy->datadecadastro, c->datadecadastro);
}

// A copy of a new record keeps the code and the date null, whereas descricao and acrescimo get
// their defaults.
TEST(CondicaoDePgto, CopyKeepsNullCodeAndDate) {
    CondicaoDePgto c;
    auto copy = c.copyRecord();
    EXPECT_FALSE(copy->codcondicoesdepgto.has_value());
    EXPECT_FALSE(copy->datadecadastro.has_value());
    EXPECT_EQ(copy->descricao, "");
    EXPECT_EQ(copy->acrescimo, 0.0);
}

TEST(CondicaoDePgto, ByNameWrites) {
    CondicaoDePgto c;
    // The int 5 is refused for the double acrescimo, and 5.0 is refused for the int qdedeparcelas.
    // A date string is refused, so a DateTime value is needed. formapgto is never written to JSON,
    // yet it still accepts by-name writes.
    expectWrites(c, {
                        {"acrescimo", MemberValue(5), false},
                        {"acrescimo", MemberValue(5.0), true},
                        {"acrescimo", MemberValue(), true},
                        {"qdedeparcelas", MemberValue(5.0), false},
                        {"qdedeparcelas", MemberValue(5), true},
                        {"datadecadastro", MemberValue("2024-01-01"), false},
                        {"datadecadastro", MemberValue(DateTime::now()), true},
                        {"formapgto", MemberValue("B"), true},
                    });
}

TEST(CondicaoDePgto, PickerAccessors) {
    CondicaoDePgto c;
    c.descricao = "30/60";
    c.formapgto = "B";
    c.codcondicoesdepgto = 4;
    EXPECT_EQ(c.getTitle(), "Condições de Pagamento");
    EXPECT_EQ(c.getCodField(), MemberValue(4));
    EXPECT_EQ(c.getDescField(), MemberValue("30/60"));
    EXPECT_EQ(c.getAuxField(), MemberValue("B"));
    EXPECT_EQ(c.getSecField(), MemberValue(""));
    // filterFields names the code member and then the description member, in that order.
    EXPECT_EQ(c.filterFields(), (std::vector<std::string>{"codcondicoesdepgto", "descricao"}));
}

}  // namespace
}  // namespace morvane
