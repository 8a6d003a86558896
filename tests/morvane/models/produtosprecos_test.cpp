/*
 * Checks ProdutosPrecos reading, writing, copying and precopromocionaltotal. That total multiplies
 * precopromocional by quantidade and rounds to two decimals, with halves going away from zero:
 * 0.125 gives 0.13 and -0.125 gives -0.13. The double nearest 2.675 lies just below it, so it
 * gives 2.67.
 */
#include "morvane/models/produtosprecos.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvane;

TEST(ProdutosPrecosFromJson, AnEmptyMapGivesTheDefaults) {
    auto r = ProdutosPrecosFromJson(Json::parse("{}"));
    EXPECT_EQ(r->quantidade, 0);
    EXPECT_EQ(r->precopromocional, 0.0);
    EXPECT_EQ(r->usuario, "");
    EXPECT_FALSE(r->datainicial.has_value());
    EXPECT_EQ(r->precopromocionaltotal(), 0.0);
    const Json out = ProdutosPrecosToJson(*r);
    // 15 of the 19 members are written; the four DateTime members read as null and are left out.
    EXPECT_EQ(out.size(), 15u);
    EXPECT_EQ(out.dump(),
              R"({"codcliente":0,"codigoultimaalteracao":0,"codproduto":0,"codprodutosprecos":0,)"
              R"("tabelaprecodescricao":"","usuario":"","loja":0,"lojas":"","precodecusto":0.0,)"
              R"("diasdasemana":0,"quantidade":0,"excluido":"","precodevenda":0.0,)"
              R"("codprodutoprecostabelas":0,"precopromocional":0.0})");
}

TEST(ProdutosPrecosFromJson, ConversionsAndFailures) {
    // A real read into the int quantidade truncates 2.9 to 2, and a null usuario reads as empty
    // text.
    auto r = ProdutosPrecosFromJson(Json::parse(R"({"quantidade": 2.9, "usuario": null})"));
    EXPECT_EQ(r->quantidade, 2);
    EXPECT_EQ(r->usuario, "");
    EXPECT_THROW(ProdutosPrecosFromJson(Json::parse(R"({"quantidade": "2"})")), TypeError);
    EXPECT_THROW(ProdutosPrecosFromJson(Json::parse(R"({"datafinal": 3})")), TypeError);
    EXPECT_THROW(ProdutosPrecosFromJson(Json::parse(R"({"datafinal": "ontem"})")),
                 FormatException);
}

TEST(ProdutosPrecosFresh, WritesNothingAndCopiesToDefaults) {
    ProdutosPrecos r;
    // A record built without JSON has every member null, so nothing is written and the total is
    // null. The copy comes back with the reader's defaults.
    EXPECT_EQ(r.toJson().dump(), "{}");
    EXPECT_FALSE(r.precopromocionaltotal().has_value());
    auto c = r.copyRecord();
    EXPECT_EQ(c->codproduto, 0);
    EXPECT_EQ(c->precodevenda, 0.0);
    EXPECT_EQ(c->lojas, "");
    EXPECT_FALSE(c->dataultimaalteracao.has_value());
}

TEST(ProdutosPrecosTotal, RoundsTheProductThroughTwoDecimals) {
    const struct {
        NReal price;
        NInt quantity;
        std::optional<double> total;
    } cases[] = {
        {1.1, 3, 3.3},   {0.125, 1, 0.13}, {2.675, 1, 2.67},           {-0.125, 1, -0.13},
        {5.0, 0, 0.0},   {5.0, std::nullopt, std::nullopt}, {std::nullopt, 2, std::nullopt},
        {19.99, 3, 59.97},
    };
    for (const auto& c : cases) {
        ProdutosPrecos r;
        r.precopromocional = c.price;
        r.quantidade = c.quantity;
        // A null price or quantity gives a null total, while a zero quantity gives 0.0.
        EXPECT_EQ(r.precopromocionaltotal(), c.total);
    }
    EXPECT_NE(1.1 * 3, 3.3);  // the raw product lies above
}
