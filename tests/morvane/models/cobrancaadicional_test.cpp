/*
 * Checks CobrancaAdicional's JSON form and computed values. A new record writes its 18
 * always-written keys as null, and the two dates appear only once set. Reading fills zeros and
 * empty strings, refusing disallowed nulls before converting any member, and copyRecord keeps only
 * what that form carries, so produto and meseano are lost. The month values and commission are
 * computed from valor and a percentage without rounding, and the picker accessors expose codigo,
 * historico and valor.
 */
#include <gtest/gtest.h>

#include "commercial_test_support.h"
#include "morvane/models/cli.h"

namespace morvane {
namespace {

using testing::expectThrowWith;
using testing::expectWrites;
using testing::keysOf;

// The keys of every written record, in output order. The dates go between
// adicionar_cobranca_ao_transferi and adicionaljaneiro only when set, and meseano and produto
// never appear.
const std::vector<std::string> kAlwaysKeys = {"codigo",
                                              "codcli",
                                              "ano",
                                              "mes",
                                              "historico",
                                              "valor",
                                              "codproduto",
                                              "precodecusto",
                                              "adicionalnovembro",
                                              "adicionaldezembro",
                                              "taxaboleto",
                                              "diadevencimento",
                                              "adicionar_cobranca_ao_transferi",
                                              "adicionaljaneiro",
                                              "tipo_cobranca",
                                              "diasemana",
                                              "codfunc",
                                              "comissao"};

TEST(CobrancaAdicional, NewRecordWrites18NullKeys) {
    CobrancaAdicional c;
    EXPECT_EQ(c.produto, "");
    EXPECT_EQ(c.getMember("produto"), MemberValue(""));
    EXPECT_TRUE(c.getMember("meseano").isNull());
    const Json out = c.toJson();
    EXPECT_EQ(keysOf(out), kAlwaysKeys);
    // Unset members are written as null, although reading an absent key gives 0 or an empty
    // string.
    for (const auto& [k, v] : out.items()) EXPECT_TRUE(v.is_null()) << k;
}

TEST(CobrancaAdicional, DatesSitBetweenTheFlagAndJanuary) {
    CobrancaAdicional c;
    c.datainicial = DateTime::parse("2025-01-01");
    // datafinal keeps its microseconds when written, as the last check shows.
    c.datafinal = DateTime::parse("2025-12-31T23:59:59.000001");
    const Json out = c.toJson();
    ASSERT_EQ(out.size(), 20u);
    const auto keys = keysOf(out);
    EXPECT_EQ(keys[12], "adicionar_cobranca_ao_transferi");
    EXPECT_EQ(keys[13], "datainicial");
    EXPECT_EQ(keys[14], "datafinal");
    EXPECT_EQ(keys[15], "adicionaljaneiro");
    EXPECT_EQ(out["datafinal"], "2025-12-31T23:59:59.000001");
}

TEST(CobrancaAdicional, EmptyMapReadsDefaults) {
    // meseano and produto are not read, so this map behaves as an empty one.
    auto c = CobrancaAdicionalFromJson(Json{{"meseano", "01/2025"}, {"produto", "x"}});
    EXPECT_EQ(c->codigo, 0);
    EXPECT_EQ(c->diasemana, 0);
    EXPECT_EQ(c->valor, 0.0);
    EXPECT_EQ(c->comissao, 0.0);
    EXPECT_EQ(c->historico, "");
    EXPECT_EQ(c->tipo_cobranca, "");
    EXPECT_FALSE(c->datainicial.has_value());
    EXPECT_FALSE(c->datafinal.has_value());
    // Outside the JSON form.
    EXPECT_FALSE(c->meseano.has_value());
    EXPECT_EQ(c->produto, "");
    EXPECT_EQ(c->toJson()["valor"].dump(), "0.0");
}

TEST(CobrancaAdicional, ReaderErrors) {
    using Fn = std::function<void()>;
    // The message lists the null-valued keys in brackets, separated by a comma and a space.
    expectThrowWith<DisallowedNullValueException>(
        Fn([] {
            CobrancaAdicionalFromJson(Json{{"valor", 1.0}, {"datafinal", nullptr}});
        }),
        "These keys had `null` values, which is not allowed: [datafinal]");
    expectThrowWith<DisallowedNullValueException>(
        Fn([] {
            CobrancaAdicionalFromJson(Json{{"datafinal", nullptr}, {"datainicial", nullptr}});
        }),
        "These keys had `null` values, which is not allowed: [datafinal, datainicial]");
    // The null-value test comes before any member is read.
    EXPECT_THROW(CobrancaAdicionalFromJson(Json{{"codigo", "x"}, {"datainicial", nullptr}}),
                 DisallowedNullValueException);
    // With no null to refuse, codigo given as a string reaches conversion and fails with
    // TypeError.
    EXPECT_THROW(CobrancaAdicionalFromJson(Json{{"codigo", "x"}}), TypeError);
    EXPECT_THROW(CobrancaAdicionalFromJson(Json{{"datainicial", "1º de maio"}}), FormatException);
    // A double for an int is truncated toward zero: 12.9 to 12 and −12.9 to −12.
    EXPECT_EQ(CobrancaAdicionalFromJson(Json{{"codigo", 12.9}})->codigo, 12);
    EXPECT_EQ(CobrancaAdicionalFromJson(Json{{"codigo", -12.9}})->codigo, -12);
}

TEST(CobrancaAdicional, CopyLosesWhatTheJsonFormDoesNotCarry) {
    CobrancaAdicional c;
    c.produto = "Suporte";
    c.meseano = "01/2025";
    // The copy drops produto and meseano and shows the reader's defaults for unset members, such
    // as codigo 0 where c has codigo null.
    auto copy = c.copyRecord();
    EXPECT_EQ(copy->produto, "");
    EXPECT_FALSE(copy->meseano.has_value());
    EXPECT_EQ(copy->codigo, 0);
    EXPECT_EQ(copy->valor, 0.0);
    EXPECT_EQ(copy->historico, "");
    EXPECT_FALSE(copy->datainicial.has_value());
}

TEST(CobrancaAdicional, ComputedValuesAreNotRounded) {
    struct Case {
        std::optional<double> valor, percent;
        double (CobrancaAdicional::*getter)() const;
        double want;
    };
    const std::vector<Case> cases = {
        {100.0, 10.0, &CobrancaAdicional::valornovembro, 110.00000000000001},
        {100.0, 7.0, &CobrancaAdicional::comissaoreais, 7.000000000000001},
        {100.0, -10.0, &CobrancaAdicional::valordezembro, 90.0},
        {100.0, std::nullopt, &CobrancaAdicional::valorjaneiro, 100.0},
        {100.0, std::nullopt, &CobrancaAdicional::comissaoreais, 0.0},
        {std::nullopt, 10.0, &CobrancaAdicional::valornovembro, 0.0},
    };
    for (const Case& k : cases) {
        CobrancaAdicional c;
        c.valor = k.valor;
        // One percentage fills all four percentage members, so each case only picks the getter.
        // 100 with 10 gives 110.00000000000001, 100 with −10 gives 90, and a null valor gives 0.
        c.adicionalnovembro = c.adicionaldezembro = c.adicionaljaneiro = c.comissao = k.percent;
        EXPECT_EQ((c.*k.getter)(), k.want);
    }
    auto c = std::make_shared<CobrancaAdicional>();
    c->valor = 100.0;
    c->adicionalnovembro = 10.0;
    EXPECT_EQ(c->getMember("valornovembro"), MemberValue(110.00000000000001));
    // A computed value can be read by name but not written.
    EXPECT_THROW(c->setMember("valornovembro", MemberValue(1.0)), NoSuchMemberError);
}

TEST(CobrancaAdicional, ByNameWrites) {
    CobrancaAdicional c;
    // produto is a plain String, so null is refused. meseano is never in the JSON form but can
    // still be written by name.
    expectWrites(c, {
                        {"valor", MemberValue(5), false},
                        {"valor", MemberValue(5.0), true},
                        {"produto", MemberValue(), false},
                        {"produto", MemberValue(1), false},
                        {"produto", MemberValue("Suporte"), true},
                        {"meseano", MemberValue("01/2025"), true},
                        {"datainicial", MemberValue(), true},
                        {"codigo", MemberValue(1.0), false},
                    });
}

TEST(CobrancaAdicional, PickerAccessors) {
    CobrancaAdicional c;
    EXPECT_EQ(c.getTitle(), "Cobranças");
    // With everything unset, the auxiliary field reads valor as 0.0 and the code field reads
    // codigo as 0.
    EXPECT_EQ(c.getAuxField(), MemberValue(0.0));
    EXPECT_EQ(c.getCodField(), MemberValue(0));
    EXPECT_EQ(c.getDescField(), MemberValue(""));
    c.valor = 12.5;
    c.codigo = 4;
    c.historico = "Extra";
    EXPECT_EQ(c.getAuxField(), MemberValue(12.5));
    EXPECT_EQ(c.getCodField(), MemberValue(4));
    EXPECT_EQ(c.getDescField(), MemberValue("Extra"));
    EXPECT_EQ(c.getSecField(), MemberValue(""));
    EXPECT_TRUE(c.filterFields().empty());
}

}  // namespace
}  // namespace morvane
