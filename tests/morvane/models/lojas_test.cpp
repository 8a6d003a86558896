/*
 * Checks reading, writing, copying and the picker accessors of Lojas. A read of the store number
 * alone fills each other member with its default, except the two that stay null. Members of a
 * fresh record, by contrast, all stay unset.
 */
#include "morvane/models/lojas.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(LojasFromJson, AMapWithOnlyTheStoreNumber) {
    auto l = LojasFromJson(Json::parse(R"({"loja": 5})"));
    EXPECT_EQ(l->loja, 5);
    EXPECT_EQ(l->codprodutosprecostabelas, 0);
    EXPECT_EQ(l->percentualpis, 0.0);
    EXPECT_EQ(l->lojad, "");
    EXPECT_FALSE(l->descontomaximo.has_value());
    EXPECT_FALSE(l->tipodocertificadodigital.has_value());
    const Json out = LojasToJson(*l);
    EXPECT_EQ(out.size(), 73u);
    EXPECT_FALSE(out.contains("descontomaximo"));
    EXPECT_FALSE(out.contains("tipodocertificadodigital"));
    EXPECT_EQ(out.begin().key(), "loja");
    EXPECT_EQ(out.back(), "");  // socios
}

// A null loja reads without error, and getCodField renders it as the text "null". copy still
// requires loja and fails with the reader's missing-key message.
TEST(LojasFromJson, ANullStoreNumberReadsButCannotBeCopied) {
    auto l = LojasFromJson(Json::parse(R"({"loja": null})"));
    EXPECT_EQ(l->getCodField(), MemberValue("null"));
    EXPECT_EQ(l->getDescField(), MemberValue(""));
    EXPECT_EQ(l->getAuxField(), MemberValue(""));
    try {
        l->copy();
        FAIL();
    } catch (const MissingRequiredKeysException& e) {
        EXPECT_STREQ(e.what(), "Required keys are missing: loja.");
    }
}

TEST(LojasFromJson, FailuresAndConversions) {
    // Keys match case-sensitively, so "LOJA" does not supply loja.
    for (const char* text : {R"({})", R"({"LOJA": 1})"})
        EXPECT_THROW(LojasFromJson(Json::parse(text)), MissingRequiredKeysException) << text;
    // Mismatched kinds are refused, not coerced: a number for text, a list or bool for a number,
    // or an object for text.
    for (const char* text : {R"({"loja": 1, "cgc": 1})", R"({"loja": 1, "ponto": [1]})",
                             R"({"loja": 1, "regiao": false})", R"({"loja": 1, "uf": {}})"})
        EXPECT_THROW(LojasFromJson(Json::parse(text)), TypeError) << text;
    // 3.7 truncates to 3, and the integer 2 writes back as 2.0. The two keys that differ by case
    // hold 10 and 20 independently. tipodocertificadodigital is dropped on read, and again on copy
    // even after it is set.
    auto l = LojasFromJson(Json::parse(
        R"({"loja": 1, "codprodutosprecostabelas": 3.7, "percentualpis": 2,
            "numeroProximanotafiscale": 10, "numeroproximanotafiscale": 20,
            "tipodocertificadodigital": "A1"})"));
    EXPECT_EQ(l->codprodutosprecostabelas, 3);
    EXPECT_EQ(LojasToJson(*l)["percentualpis"].dump(), "2.0");
    EXPECT_EQ(l->numeroProximanotafiscale, 10);
    EXPECT_EQ(l->numeroproximanotafiscale, 20);
    EXPECT_FALSE(l->tipodocertificadodigital.has_value());
    l->tipodocertificadodigital = "A3";
    EXPECT_FALSE(l->copyRecord()->tipodocertificadodigital.has_value());
    const Json out = LojasToJson(*l);
    EXPECT_EQ(out["numeroProximanotafiscale"], 10);
    EXPECT_EQ(out["numeroproximanotafiscale"], 20);
}

// Every member of a fresh record is unset, so it writes "{}". Its desc and aux accessors fall back
// to "-", while after a read they gave "".
TEST(LojasAccessors, FreshRecord) {
    Lojas l;
    EXPECT_EQ(l.getTitle(), "Lojas");
    EXPECT_EQ(l.getCodField(), MemberValue("null"));
    EXPECT_EQ(l.getDescField(), MemberValue("-"));
    EXPECT_EQ(l.getAuxField(), MemberValue("-"));
    EXPECT_EQ(l.getSecField(), MemberValue(""));
    EXPECT_TRUE(l.filterFields().empty());
    EXPECT_EQ(l.toJson().dump(), "{}");
    l.loja = -12;
    EXPECT_EQ(l.getCodField(), MemberValue("-12"));
}
