/*
 * Checks how Grupo reads from JSON, writes back, copies itself and answers the picker accessors. A
 * null clas stays unset, absent texts take defaults, and writing a new record emits all five keys
 * as null.
 */
#include "morvane/models/grupo.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(Grupo, ANullCodeReadsAndTextsTakeTheirDefaults) {
    auto g = GrupoFromJson(Json::parse(R"({"clas": null, "subgrupo": 5})"));
    EXPECT_FALSE(g->clas.has_value());
    EXPECT_EQ(g->clasd, "");
    EXPECT_EQ(g->garantia, "");
    EXPECT_EQ(g->dispnoecommerce, "F");
    EXPECT_EQ(g->alterarnoecommerce, "F");
    // The unset code reads back as 0. The 5 given for "subgrupo" is not kept, so getMember still
    // reports null for it.
    EXPECT_EQ(g->getCodField(), MemberValue(0));
    EXPECT_EQ(g->getDescField(), MemberValue(""));
    EXPECT_TRUE(g->getMember("subgrupo").isNull());
}

TEST(Grupo, RequiresTheCodeAndConvertsIt) {
    try {
        GrupoFromJson(Json::parse("{}"));
        FAIL();
    } catch (const MissingRequiredKeysException& e) {
        EXPECT_STREQ(e.what(), "Required keys are missing: clas.");
    }
    // A fraction truncates, so 3.7 reads as 3. Text in the code, or a number in a text member,
    // raises TypeError and is not converted.
    EXPECT_EQ(GrupoFromJson(Json::parse(R"({"clas": 3.7})"))->clas, 3);
    EXPECT_THROW(GrupoFromJson(Json::parse(R"({"clas": "3"})")), TypeError);
    EXPECT_THROW(GrupoFromJson(Json::parse(R"({"clas": 1, "garantia": 12})")), TypeError);
}

TEST(Grupo, WritesEveryKeyAndCopiesNullTextsToDefaults) {
    Grupo g;
    EXPECT_EQ(g.toJson().dump(),
              R"({"clas":null,"clasd":null,"garantia":null,"dispnoecommerce":null,)"
              R"("alterarnoecommerce":null})");
    // The copy fills the reader's defaults: clasd becomes "" and dispnoecommerce "F", while clas
    // stays unset.
    auto c = g.copyRecord();
    EXPECT_FALSE(c->clas.has_value());
    EXPECT_EQ(c->clasd, "");
    EXPECT_EQ(c->dispnoecommerce, "F");
    EXPECT_EQ(g.getTitle(), "Grupos");
    const auto a = g.filterFields();
    EXPECT_EQ(a, (std::vector<std::string>{"clas", "clasd"}));
}
