/*
 * Checks the Prod product record: its 121-field schema, how ProdFromJson fills defaults and
 * converts values by field kind, which members the writer and the copy leave out, the picker
 * accessors, and the computed markup, margin and minimum-markup values. Only a missing cod key
 * gives MissingRequiredKeysException. Wrong JSON kinds give TypeError, and unparsable date text
 * gives FormatException.
 */
#include "morvane/models/prod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvane;

namespace {

Json parse(const char* text) { return Json::parse(text); }

// Tallies the schema fields whose value, read through the field's getter on p, satisfies pred;
// used to count defaults by kind.
size_t countWhere(const Prod& p, bool (*pred)(const MemberValue&)) {
    size_t n = 0;
    for (const auto& f : Prod::recordSchema().fields())
        if (pred(f.get(p))) ++n;
    return n;
}

}  // namespace

TEST(ProdSchema, HasTheDeclaredFieldCounts) {
    const auto& fields = Prod::recordSchema().fields();
    // The kind counts below add up to the total: 12 + 57 + 47 + 4 + 1 = 121, and every field is
    // nullable.
    ASSERT_EQ(fields.size(), 121u);
    int ints = 0, reals = 0, texts = 0, dates = 0, lists = 0;
    for (const auto& f : fields) {
        ints += f.typeName == "int";
        reals += f.typeName == "double";
        texts += f.typeName == "String";
        dates += f.typeName == "DateTime";
        lists += f.typeName == "List";
        EXPECT_TRUE(f.nullable) << f.name;
    }
    EXPECT_EQ(ints, 12);
    EXPECT_EQ(reals, 57);
    EXPECT_EQ(texts, 47);
    EXPECT_EQ(dates, 4);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(fields.front().name, "cod");
    EXPECT_EQ(fields.back().name, "estoque");
}

TEST(ProdFromJson, AMapWithOnlyTheCodeFillsEveryDefault) {
    auto p = ProdFromJson(parse(R"({"cod": 7})"));
    EXPECT_EQ(p->cod, 7);
    // Trace of the 121 fields: cod holds 7, 11 ints read 0, all 57 reals read 0.0, and texts split
    // into 16 "F" and 29 empty. The remaining 7 stay null: 4 dates, estoque, figura and foto. That
    // gives 1 + 11 + 57 + 16 + 29 + 7 = 121.
    EXPECT_EQ(countWhere(*p, [](const MemberValue& v) { return v.isInt() && v.asInt() == 0; }), 11u);
    EXPECT_EQ(countWhere(*p, [](const MemberValue& v) { return v.isReal() && v.asReal() == 0.0; }),
              57u);
    EXPECT_EQ(countWhere(*p, [](const MemberValue& v) { return v.isText() && v.asText() == "F"; }),
              16u);
    EXPECT_EQ(countWhere(*p, [](const MemberValue& v) { return v.isText() && v.asText().empty(); }),
              29u);
    EXPECT_EQ(countWhere(*p, [](const MemberValue& v) { return v.isNull(); }), 7u);
    EXPECT_FALSE(p->figura || p->foto || p->estoque || p->dtalteracaopvend);
    EXPECT_EQ(p->ncmdescricao, "");

    const Json out = ProdToJson(*p);
    // 8 of the 121 fields are not written. Null members such as dtalteracaopvend are left out, and
    // ncmdescricao is left out even when it holds text.
    EXPECT_EQ(out.size(), 113u);
    EXPECT_EQ(out.begin().key(), "cod");
    EXPECT_EQ(out.back().dump(), R"("")");  // tipo
    EXPECT_FALSE(out.contains("dtalteracaopvend"));
    EXPECT_FALSE(out.contains("ncmdescricao"));
    EXPECT_EQ(out["permitirquantidadefracionada"], "F");
    // Written in declaration order.
    size_t i = 0;
    const auto& fields = Prod::recordSchema().fields();
    for (const auto& [key, value] : out.items()) {
        while (fields[i].name != key) ++i;
        ASSERT_LT(i, fields.size()) << key;
    }
}

// A null cod is kept as null rather than failing, while null texts take their defaults: empty for
// produto and "F" for neg. The picker code field then reads null and the description field reads
// empty text.
TEST(ProdFromJson, ANullCodeIsKeptAndNullTextsTakeTheirDefaults) {
    auto p = ProdFromJson(parse(R"({"cod": null, "produto": null, "neg": null})"));
    EXPECT_FALSE(p->cod.has_value());
    EXPECT_EQ(p->produto, "");
    EXPECT_EQ(p->neg, "F");
    EXPECT_EQ(p->getDescField(), MemberValue(""));
    EXPECT_TRUE(p->getCodField().isNull());
}

// Int fields truncate reals toward zero (7.9 to 7, -2.9 to -2). The real field pvend given 7
// writes 7.0. Date-only text reads as midnight, a trailing Z is kept on write, foto and figura are
// never taken from JSON, and unknown keys are ignored.
TEST(ProdFromJson, ConvertsNumbersByTheFieldKind) {
    auto p = ProdFromJson(parse(
        R"({"cod": 12.0, "pvend": 7, "marca": 7.9, "clas": -2.9, "dtalteracaopvend": "2024-02-29",
            "datadoultimopedido": "2024-02-29T10:00:00Z", "ncmdescricao": "x", "foto": "ignored",
            "figura": "ignored", "unknown": [1, 2]})"));
    EXPECT_EQ(p->cod, 12);
    EXPECT_EQ(ProdToJson(*p)["pvend"].dump(), "7.0");
    EXPECT_EQ(p->marca, 7);
    EXPECT_EQ(p->clas, -2);
    EXPECT_EQ(p->dtalteracaopvend->toIso8601(), "2024-02-29T00:00:00.000");
    EXPECT_EQ(ProdToJson(*p)["datadoultimopedido"], "2024-02-29T10:00:00.000Z");
    EXPECT_EQ(p->ncmdescricao, "x");
    EXPECT_FALSE(p->foto || p->figura);
    // Read-only and outside-the-form members do not survive a copy.
    auto c = p->copyRecord();
    EXPECT_EQ(c->ncmdescricao, "");
}

// Only an empty map or a wrong-case key gives the missing-keys exception. Text for a number, a
// number for text, booleans, a number for a date, integers past int64 range and a top-level array
// all give TypeError.
TEST(ProdFromJson, FailsOnMissingCodeAndOnWrongKinds) {
    const struct {
        const char* json;
        bool typeError;  // else the required-keys exception
    } cases[] = {
        {R"({})", false},
        {R"({"COD": 1})", false},
        {R"({"cod": "7"})", true},
        {R"({"cod": 1, "pvend": "7.5"})", true},
        {R"({"cod": 1, "produto": 5})", true},
        {R"({"cod": 1, "pcif": true})", true},
        {R"({"cod": true})", true},
        {R"({"cod": 1, "dtalteracaopvend": 20240229})", true},
        {R"({"cod": 18446744073709551615})", true},
        {R"({"cod": 1e300})", true},
        {R"({"cod": 9223372036854775808.0})", true},
        {R"([{"cod": 1}])", true},
    };
    for (const auto& c : cases) {
        const Json in = parse(c.json);
        if (c.typeError) {
            EXPECT_THROW(ProdFromJson(in), TypeError) << c.json;
        } else {
            try {
                ProdFromJson(in);
                ADD_FAILURE() << c.json;
            } catch (const MissingRequiredKeysException& e) {
                EXPECT_STREQ(e.what(), "Required keys are missing: cod.");
            }
        }
    }
    EXPECT_THROW(ProdFromJson(parse(R"({"cod": 1, "datadoultimopedido": "29/02/2024"})")),
                 FormatException);
}

// The reader takes the map by const reference and must not alter it, including the null pvend
// entry.
TEST(ProdFromJson, LeavesTheMapUnchanged) {
    const Json in = parse(R"({"cod": 1, "pvend": null})");
    const std::string before = in.dump();
    ProdFromJson(in);
    EXPECT_EQ(in.dump(), before);
}

// A fresh product has every field null, so nothing is written. The copy then fails with the same
// missing-cod error the reader gives.
TEST(ProdCopy, AFreshProductCannotBeCopiedBecauseItsCodeIsNotWritten) {
    Prod fresh;
    EXPECT_EQ(fresh.toJson().dump(), "{}");
    EXPECT_THROW(fresh.copy(), MissingRequiredKeysException);
}

TEST(ProdCopy, NullFieldsComeBackAtTheirDefaults) {
    Prod p;
    p.cod = 3;
    p.produto = "Café";
    auto c = p.copyRecord();
    EXPECT_EQ(c->cod, 3);
    EXPECT_EQ(c->pvend, 0.0);
    EXPECT_EQ(c->produto, "Café");
    EXPECT_EQ(c->sel, "F");
    EXPECT_FALSE(c->dataultimaalteracao.has_value());
}

TEST(ProdAccessors, PickerValues) {
    Prod p;
    EXPECT_EQ(p.getTitle(), "Produtos");
    EXPECT_EQ(p.getSecField(), MemberValue(""));
    EXPECT_EQ(p.filterFields(), (std::vector<std::string>{"cod", "produto"}));
    // getAuxField formats pvend, so a null pvend throws. The cases below show Brazilian currency:
    // a non-breaking space after the symbol, dot thousands, comma decimals and the minus sign
    // before the symbol.
    EXPECT_THROW(p.getAuxField(), NullValueError);
    const struct {
        double pvend;
        const char* text;
    } cases[] = {{1234.5, "R$\u00A01.234,50"}, {-0.5, "-R$\u00A00,50"}, {0.0, "R$\u00A00,00"}};
    for (const auto& c : cases) {
        p.pvend = c.pvend;
        EXPECT_EQ(p.getAuxField(), MemberValue(c.text));
    }
}

TEST(ProdComputed, MarkupsAndMarginsFollowTheirFormulas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        NReal pcif, precominimo, pvend, pvend2;
        double markup, margem, markup2, margem2;
    };
    // Worked row: pcif 10 and pvend 15 give markup 50 and margin 33.33. With zero cost the markup
    // is 1500 and the margin 100. A null pcif zeroes all four values, and a null precominimo
    // zeroes only the margins. A zero price gives a -inf margin, and all zeros give a NaN margin.
    const Case cases[] = {
        {10.0, 1.0, 15.0, std::nullopt, 50.0, 33.33, 0.0, 0.0},
        {12.5, 1.0, std::nullopt, 19.99, 0.0, 0.0, 59.92, 37.47},
        {0.0, 1.0, 15.0, std::nullopt, 1500.0, 100.0, 0.0, 0.0},
        {std::nullopt, 1.0, 15.0, 2.0, 0.0, 0.0, 0.0, 0.0},
        {10.0, std::nullopt, 15.0, 20.0, 50.0, 0.0, 100.0, 0.0},
        {10.0, 1.0, 0.0, std::nullopt, -100.0, -inf, 0.0, 0.0},
        {0.0, 0.0, 0.0, 0.0, 0.0, nan, 0.0, nan},
    };
    for (const auto& c : cases) {
        Prod p;
        p.pcif = c.pcif;
        p.precominimo = c.precominimo;
        p.pvend = c.pvend;
        p.pvend2 = c.pvend2;
        // NaN never equals itself, so an expected NaN matches any NaN result.
        const auto same = [](double a, double b) { return std::isnan(b) ? std::isnan(a) : a == b; };
        EXPECT_PRED2(same, p.resultadomarkup(), c.markup);
        EXPECT_PRED2(same, p.resultadomargem(), c.margem);
        EXPECT_PRED2(same, p.resultadomarkup2(), c.markup2);
        EXPECT_PRED2(same, p.resultadomargem2(), c.margem2);
    }
}

TEST(ProdComputed, MarkupminimoReadsAndWritesThroughTheMinimumPrice) {
    Prod p;
    p.pcif = 10.0;
    // 25 percent over pcif 10 stores precominimo 12.5. Reading markupminimo derives 25 back from
    // that price, and pfob3 reads the same value.
    p.setMember("markupminimo", MemberValue(25.0));
    EXPECT_EQ(p.precominimo, 12.5);
    EXPECT_EQ(p.getMember("markupminimo"), MemberValue(25.0));
    EXPECT_EQ(p.getMember("pfob3"), MemberValue(25.0));

    Prod noCost;
    // With pcif unset, the setter leaves precominimo at 0.0 and the markup reads 0.
    noCost.setMember("markupminimo", MemberValue(20.0));
    EXPECT_EQ(noCost.precominimo, 0.0);
    EXPECT_EQ(noCost.markupminimo(), 0.0);

    // Only a real is taken, and nothing changes on refusal.
    for (const MemberValue& bad : {MemberValue(), MemberValue(10), MemberValue("10")}) {
        // Null, int and text values are refused with MemberTypeError.
        EXPECT_THROW(p.setMember("markupminimo", bad), MemberTypeError);
        EXPECT_EQ(p.precominimo, 12.5);
    }
}
