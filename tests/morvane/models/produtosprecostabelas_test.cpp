/*
 * Checks ProdutosPrecosTabelas. The reader requires a non-null codprodutosprecostabelas and leaves
 * every other absent member null. The writer emits all six keys, nulls included. The copy keeps
 * those nulls, and the picker accessors return fixed member names rather than values.
 */
#include "morvane/models/produtosprecostabelas.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(ProdutosPrecosTabelas, ReadsOnlyTheCodeAndWritesEveryKey) {
    // The int code truncates 7.9 to 7.
    auto t = ProdutosPrecosTabelasFromJson(Json::parse(R"({"codprodutosprecostabelas": 7.9})"));
    EXPECT_EQ(t->codprodutosprecostabelas, 7);
    EXPECT_FALSE(t->descricao || t->usuario || t->precodevendapadrao || t->datadecadastro ||
                 t->excluido);
    EXPECT_EQ(t->toJson().dump(),
              R"({"codprodutosprecostabelas":7,"descricao":null,"usuario":null,)"
              R"("precodevendapadrao":null,"datadecadastro":null,"excluido":null})");
    // A record built without JSON starts with code 1 and writes the same six keys.
    EXPECT_EQ(ProdutosPrecosTabelas().toJson().dump(),
              R"({"codprodutosprecostabelas":1,"descricao":null,"usuario":null,)"
              R"("precodevendapadrao":null,"datadecadastro":null,"excluido":null})");
}

// An absent code key gives MissingRequiredKeysException naming it. A null or text code, text for a
// double and a number for a date give TypeError.
TEST(ProdutosPrecosTabelas, TheCodeIsRequiredAndNeverNull) {
    try {
        ProdutosPrecosTabelasFromJson(Json::parse(R"({"descricao": "x"})"));
        FAIL();
    } catch (const MissingRequiredKeysException& e) {
        EXPECT_STREQ(e.what(), "Required keys are missing: codprodutosprecostabelas.");
    }
    for (const char* text : {R"({"codprodutosprecostabelas": null})",
                             R"({"codprodutosprecostabelas": "1"})",
                             R"({"codprodutosprecostabelas": 1, "precodevendapadrao": "2"})",
                             R"({"codprodutosprecostabelas": 1, "datadecadastro": 5})"})
        EXPECT_THROW(ProdutosPrecosTabelasFromJson(Json::parse(text)), TypeError) << text;
}

TEST(ProdutosPrecosTabelas, CopyKeepsTheNullsAndAccessorsAreConstant) {
    ProdutosPrecosTabelas t;
    t.codprodutosprecostabelas = 3;
    t.descricao = "Atacado";
    t.precodevendapadrao = 2.0;
    auto c = t.copyRecord();
    EXPECT_EQ(c->toJson().dump(), t.toJson().dump());
    EXPECT_FALSE(c->usuario.has_value());
    // An integer is accepted for the double precodevendapadrao and reads as 2.0.
    EXPECT_EQ(ProdutosPrecosTabelasFromJson(
                  Json::parse(R"({"codprodutosprecostabelas": 1, "precodevendapadrao": 2})"))
                  ->precodevendapadrao,
              2.0);
    EXPECT_EQ(t.getTitle(), "Tabela de Preço");
    // The code and description fields return the member names as text, not the members' values.
    EXPECT_EQ(t.getCodField(), MemberValue("codprodutosprecostabelas"));
    EXPECT_EQ(t.getDescField(), MemberValue("descricao"));
    EXPECT_EQ(t.getAuxField(), MemberValue(""));
    EXPECT_EQ(t.getSecField(), MemberValue(""));
}
