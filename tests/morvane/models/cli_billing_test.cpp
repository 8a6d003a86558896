/*
 * Checks the computed billing totals of Cli, read both by name through getMember and through their
 * direct getters. The schema declares 28 such accessors, and each gives 0.0 on a new client.
 * Per-client totals come from the client's own prices, count and December percentage. The
 * charge-line sums walk the CobrancaAdicional records in cobrancas in list order. Expected values
 * are exact doubles, so the tests pin the order of the floating-point operations, and totals are
 * recomputed from the current members on each read.
 */
#include <gtest/gtest.h>

#include "commercial_test_support.h"
#include "morvane/models/cli.h"

namespace morvane {
namespace {

// One charge line's inputs. A field left as nullopt stays null on the record, and the sums then
// count the line at its plain valor or add no fee.
struct Line {
    std::optional<double> valor, taxaboleto, novembro, dezembro, janeiro;
};

// Appends a new CobrancaAdicional built from l to c.cobrancas. The order of calls is the list
// order that the running sums follow.
void addLine(Cli& c, const Line& l) {
    auto line = std::make_shared<CobrancaAdicional>();
    line->valor = l.valor;
    line->taxaboleto = l.taxaboleto;
    line->adicionalnovembro = l.novembro;
    line->adicionaldezembro = l.dezembro;
    line->adicionaljaneiro = l.janeiro;
    c.cobrancas->items.emplace_back(RecordPtr(line));
}

// Names of the schema's computed accessors in declaration order, so a test can cover every one and
// check the order.
std::vector<std::string> billingNames() {
    std::vector<std::string> names;
    for (const AccessorSpec& a : Cli::recordSchema().accessors()) names.emplace_back(a.name);
    return names;
}

TEST(CliBilling, NewClientGivesZeroEverywhere) {
    auto c = std::make_shared<Cli>();
    const auto names = billingNames();
    // Pinning the count makes a newly declared accessor fail here until its expectations are added
    // to the tables below.
    ASSERT_EQ(names.size(), 28u);
    for (const auto& n : names) EXPECT_EQ(c->getMember(n), MemberValue(0.0)) << n;
}

// Inputs with inexact binary fractions, so that a different order of the same
// operations shows in the last digits (addezembrokivra, for one, gives 0.021
// when q × percent is formed first).
TEST(CliBilling, EveryTotalFollowsItsOrderOfOperations) {
    auto c = std::make_shared<Cli>();
    // valortotalkivra is valormensal times q, here 0.1 × 3 = 0.30000000000000004, the first value
    // in the table below.
    c->valormensal = 0.1;
    c->valorkivraweb = 0.2;
    c->valortef = 0.3;
    c->valorboleto = 0.1;
    c->percadicionaldezembro = -7.0;  // counts as 7
    c->custotef = 0.1;
    c->qtdeclientesagrupados = 3;
    addLine(*c, {0.1, 0.1, 10.0, -10.0, 7.0});
    addLine(*c, {0.2, 0.2, 0.0, 3.0, std::nullopt});
    addLine(*c, {0.3, 0.3, std::nullopt, std::nullopt, -1.5});
    const std::vector<std::pair<std::string, double>> want = {
        {"valortotalkivra", 0.30000000000000004},
        {"totalboletokivra", 0.4},
        {"addezembrokivra", 0.021000000000000005},
        {"boletodezembrokivra", 0.42100000000000004},
        {"valortotalkivraweb", 0.6000000000000001},
        {"totalboletokivraweb", 0.7000000000000001},
        {"addezembrokivraweb", 0.04200000000000001},
        {"boletodezembrokivraweb", 0.7420000000000001},
        {"valortotaltef", 0.8999999999999999},
        {"totalboletotef", 0.9999999999999999},
        {"addezembrotef", 0.06299999999999999},
        {"boletodezembrotef", 1.063},
        {"valorunitariototal", 0.6000000000000001},
        {"addezembrototal", 0.126},
        {"valortotal", 1.8},
        {"totalboleto", 2.1},
        {"boletodezembrototal", 2.226},
        {"valortotalcustotef", 0.30000000000000004},
        {"lucrotef", 0.5999999999999999},
        {"taxaBoletoTotal", 0.6000000000000001},
        {"valorMensalTotal", 0.6000000000000001},
        {"valorMensalCTaxaTotal", 1.2000000000000002},
        {"valorNovembroTotal", 0.6100000000000001},
        {"valorNovembroCTaxaTotal", 1.2100000000000002},
        {"valorDezembroTotal", 0.5960000000000001},
        {"valorDezembroCTaxaTotal", 1.1960000000000002},
        {"valorJaneiroTotal", 0.6025},
        {"valorJaneiroCTaxaTotal", 1.2025000000000001},
    };
    // Collects the table's names so the final check can compare them, in order, with the schema's
    // accessors.
    std::vector<std::string> names;
    for (const auto& [name, value] : want) {
        names.push_back(name);
        EXPECT_EQ(c->getMember(name), MemberValue(value)) << name;
    }
    // Declared in this order.
    EXPECT_EQ(billingNames(), names);
}

TEST(CliBilling, CasesWhereTheOrderDecidesTheLastDigits) {
    struct Case {
        const char* what;
        std::function<void(Cli&)> set;
        double (Cli::*getter)() const;
        double want;
    };
    const std::vector<Case> cases = {
        {"product of products, not of the difference",
         [](Cli& c) { c.valortef = 0.3, c.custotef = 0.1, c.qtdeclientesagrupados = 3; },
         &Cli::lucrotef, 0.5999999999999999},
        {"cost", [](Cli& c) { c.custotef = 0.1, c.qtdeclientesagrupados = 3; },
         &Cli::valortotalcustotef, 0.30000000000000004},
        {"monthly plus TEF before web",
         [](Cli& c) { c.valormensal = 0.1, c.valortef = 0.2, c.valorkivraweb = 0.35; },
         &Cli::valorunitariototal, 0.65},
        {"Kivra plus web before TEF",
         [](Cli& c) {
             c.valormensal = 0.1, c.valorkivraweb = 0.2, c.valortef = 0.3;
             c.qtdeclientesagrupados = 1;
         },
         &Cli::valortotal, 0.6000000000000001},
        {"fee counted once per line",
         [](Cli& c) {
             c.valormensal = 0.1, c.valorkivraweb = 0.2, c.valortef = 0.3;
             // totalboleto expects 0.9 here. The fee-only case below gives 7.5 for a fee of 2.5,
             // which is the fee three times with everything else null.
             c.valorboleto = 0.1, c.qtdeclientesagrupados = 1;
         },
         &Cli::totalboleto, 0.9},
        {"division last",
         [](Cli& c) {
             c.valormensal = 100.0, c.qtdeclientesagrupados = 1, c.percadicionaldezembro = 7.0;
         },
         &Cli::addezembrokivra, 7.0},
        {"negative percentage raises",
         [](Cli& c) {
             // With valormensal 100, q 2 and a percentage of −10 the result is 20, so the client's
             // December percentage is used without its sign.
             c.valormensal = 100.0, c.qtdeclientesagrupados = 2, c.percadicionaldezembro = -10.0;
         },
         &Cli::addezembrokivra, 20.0},
        {"null percentage",
         [](Cli& c) { c.valormensal = 100.0, c.qtdeclientesagrupados = 2, c.valorboleto = 1.0; },
         &Cli::boletodezembrokivra, 201.0},
        {"fee thrice with nothing else", [](Cli& c) { c.valorboleto = 2.5; }, &Cli::totalboleto,
         7.5},
        {"null q", [](Cli& c) { c.valortef = 9.0, c.valorboleto = 2.5; }, &Cli::totalboletotef,
         2.5},
        {"null q, no total", [](Cli& c) { c.valormensal = 9.0; }, &Cli::valortotalkivra, 0.0},
        {"running sum in list order",
         [](Cli& c) {
             // Lines with only valor set; 0.1 + 0.2 + 0.3 summed left to right is
             // 0.6000000000000001.
             for (double v : {0.1, 0.2, 0.3}) addLine(c, {v, {}, {}, {}, {}});
         },
         &Cli::valorMensalTotal, 0.6000000000000001},
        {"month surcharge of a line",
         [](Cli& c) {
             addLine(c, {100.0, {}, 10.0, {}, {}});
         },
         &Cli::valorNovembroTotal, 110.00000000000001},
        {"negative line surcharge lowers",
         [](Cli& c) {
             // Unlike the client's December percentage, a line's negative surcharge keeps its
             // sign: 100 with −50 gives 50.
             addLine(c, {100.0, {}, -50.0, {}, {}});
         },
         &Cli::valorNovembroTotal, 50.0},
    };
    for (const Case& k : cases) {
        // A new stack Cli per case, so no input carries into the next case; the getter is called
        // through a member-function pointer, bypassing getMember.
        Cli c;
        k.set(c);
        EXPECT_EQ((c.*k.getter)(), k.want) << k.what;
    }
}

// Line one's December surcharge of 10 makes valorDezembroTotal 110 + 50 = 160. Only line one has a
// fee, so the total with fee is 162.5. Months with null surcharges count both lines at face value,
// 150.
TEST(CliBilling, TwoChargeLines) {
    Cli c;
    addLine(c, {100.0, 2.5, {}, 10.0, {}});
    addLine(c, {50.0, {}, {}, {}, {}});
    // Charge-line sums ignore q, the fee and the client's percentage.
    c.qtdeclientesagrupados = 4;
    c.valorboleto = 9.0;
    c.percadicionaldezembro = 50.0;
    EXPECT_EQ(c.valorMensalTotal(), 150.0);
    EXPECT_EQ(c.taxaBoletoTotal(), 2.5);
    EXPECT_EQ(c.valorDezembroTotal(), 160.0);
    EXPECT_EQ(c.valorDezembroCTaxaTotal(), 162.5);
    EXPECT_EQ(c.valorNovembroTotal(), 150.0);
    EXPECT_EQ(c.valorJaneiroTotal(), 150.0);
}

// Each read recomputes, so changing q by name or appending a line shows up in the next read with
// no refresh call.
TEST(CliBilling, TotalsFollowTheCurrentMembers) {
    auto c = std::make_shared<Cli>();
    c->valormensal = 10.0;
    c->qtdeclientesagrupados = 2;
    EXPECT_EQ(c->getMember("valortotalkivra"), MemberValue(20.0));
    c->setMember("qtdeclientesagrupados", MemberValue(3));
    EXPECT_EQ(c->getMember("valortotalkivra"), MemberValue(30.0));
    addLine(*c, {5.0, {}, {}, {}, {}});
    EXPECT_EQ(c->getMember("valorMensalTotal"), MemberValue(5.0));
}

// A cobrancas item that is not a CobrancaAdicional, whether another record type or a plain double,
// makes the line sums throw TypeError.
TEST(CliBilling, ForeignValueInChargeLinesIsATypeError) {
    Cli c;
    c.cobrancas->items.emplace_back(RecordPtr(std::make_shared<CobrancaCliAgr>()));
    EXPECT_THROW(c.valorMensalTotal(), TypeError);
    // Replaces the list contents with a single double.
    c.cobrancas->items.assign(1, MemberValue(1.0));
    EXPECT_THROW(c.taxaBoletoTotal(), TypeError);
    // Per-line values do not read the charge lines.
    EXPECT_EQ(c.valortotal(), 0.0);
}

}  // namespace
}  // namespace morvane
