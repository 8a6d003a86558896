// By-name reads and writes of the catalogue records, with the type test.
#include <gtest/gtest.h>

#include "morvane/models/grupo.h"
#include "morvane/models/lojas.h"
#include "morvane/models/prod.h"
#include "morvane/models/produtosprecos.h"
#include "morvane/models/produtosprecostabelas.h"

using namespace morvane;

namespace {

// One by-name write to try: the record type handed to make, the member, the value, and whether
// setMember must keep it (it then reads back equal) or throw MemberTypeError.
struct WriteCase {
    const char* type;
    const char* member;
    MemberValue value;
    bool accepted;
};

// Builds an empty record of the named type. Any name other than the four tested first falls
// through to Grupo, so a misspelled type would quietly test Grupo.
RecordPtr make(std::string_view type) {
    if (type == "Prod") return Prod::makeEmpty();
    if (type == "Lojas") return Lojas::makeEmpty();
    if (type == "ProdutosPrecos") return ProdutosPrecos::makeEmpty();
    if (type == "ProdutosPrecosTabelas") return ProdutosPrecosTabelas::makeEmpty();
    return Grupo::makeEmpty();
}

}  // namespace

// The check is by exact kind. An int 5 is refused where a double is declared, and 5.0 is refused
// where an int is. The same member name takes a string on Lojas but a double on
// ProdutosPrecosTabelas. An empty MemberValue is taken for Prod.pvend but refused for
// ProdutosPrecosTabelas.codprodutosprecostabelas.
TEST(CatalogueByName, WritesAreTestedAgainstTheDeclaredType) {
    // One list serves every case, since each case writes into its own new record.
    auto list = std::make_shared<MemberList>();
    const WriteCase cases[] = {
        {"Prod", "pvend", MemberValue(5), false},
        {"Prod", "pvend", MemberValue(5.0), true},
        {"Prod", "pvend", MemberValue(), true},
        {"Prod", "cod", MemberValue(5.0), false},
        {"Prod", "cod", MemberValue(true), false},
        {"Prod", "produto", MemberValue("x"), true},
        {"Prod", "produto", MemberValue(1), false},
        {"Prod", "dtalteracaopvend", MemberValue(DateTime::now()), true},
        {"Prod", "dtalteracaopvend", MemberValue("2024-01-01"), false},
        {"Prod", "estoque", MemberValue(list), true},
        {"Prod", "estoque", MemberValue("x"), false},
        {"Lojas", "percentualpis", MemberValue(5), false},
        {"Lojas", "percentualpis", MemberValue(5.0), true},
        {"Lojas", "precodevendapadrao", MemberValue("5"), true},
        {"Lojas", "precodevendapadrao", MemberValue(5.0), false},
        {"Lojas", "codprodutosprecostabelas", MemberValue(), true},
        {"ProdutosPrecosTabelas", "precodevendapadrao", MemberValue(5), false},
        {"ProdutosPrecosTabelas", "precodevendapadrao", MemberValue(5.0), true},
        {"ProdutosPrecosTabelas", "precodevendapadrao", MemberValue("5"), false},
        {"ProdutosPrecosTabelas", "codprodutosprecostabelas", MemberValue(), false},
        {"ProdutosPrecosTabelas", "codprodutosprecostabelas", MemberValue(4), true},
        {"ProdutosPrecos", "precodecusto", MemberValue(5), false},
        {"ProdutosPrecos", "precodecusto", MemberValue(5.0), true},
        {"Grupo", "clas", MemberValue(3), true},
        {"Grupo", "clasd", MemberValue(DateTime::now()), false},
    };
    for (const auto& c : cases) {
        // A fresh record per case keeps an accepted write from changing what a later case reads as
        // its starting value.
        auto r = make(c.type);
        const MemberValue before = r->getMember(c.member);
        if (c.accepted) {
            r->setMember(c.member, c.value);
            EXPECT_EQ(r->getMember(c.member), c.value) << c.type << "." << c.member;
        } else {
            EXPECT_THROW(r->setMember(c.member, c.value), MemberTypeError)
                << c.type << "." << c.member;
            // A refused write must leave the member exactly as it was before the attempt.
            EXPECT_EQ(r->getMember(c.member), before) << c.type << "." << c.member;
        }
    }
}

// Pointer equality shows that setMember stores the shared list itself, so later changes made
// through list are seen through the record.
TEST(CatalogueByName, ListsTravelAsTheSameObject) {
    auto p = Prod::makeEmpty();
    auto list = std::make_shared<MemberList>();
    p->setMember("estoque", MemberValue(list));
    EXPECT_EQ(p->getMember("estoque").asList().get(), list.get());
}

// Lookups match names exactly: Produto fails where produto exists, and resultadomarkup can be read
// (see the last test) but not written. Lojas declares two members whose names differ only in case,
// and each by-name write lands in its own field.
TEST(CatalogueByName, UnknownMembersFailWithoutChangingTheRecord) {
    auto p = Prod::makeEmpty();
    EXPECT_THROW(p->getMember("cgc"), NoSuchMemberError);
    EXPECT_THROW(p->setMember("cgc", MemberValue("1")), NoSuchMemberError);
    EXPECT_THROW(p->getMember("Produto"), NoSuchMemberError);  // case matters
    EXPECT_THROW(p->setMember("resultadomarkup", MemberValue(1.0)), NoSuchMemberError);
    auto l = Lojas::makeEmpty();
    EXPECT_THROW(l->getMember("produto"), NoSuchMemberError);
    l->setMember("numeroProximanotafiscale", MemberValue(10));
    l->setMember("numeroproximanotafiscale", MemberValue(20));
    EXPECT_EQ(std::static_pointer_cast<Lojas>(l)->numeroProximanotafiscale, 10);
    EXPECT_EQ(std::static_pointer_cast<Lojas>(l)->numeroproximanotafiscale, 20);
}

// Reading a method's name yields a callable bound to the record. On Grupo, fromJson takes one Json
// argument and returns a new record, not g, with 3.7 read into clas as 3.
TEST(CatalogueByName, MethodsAreBoundToTheRecord) {
    auto l = Lojas::makeEmpty();
    EXPECT_EQ(l->getMember("getTitle")(), MemberValue("Lojas"));
    EXPECT_EQ(l->getMember("getDescField")(), MemberValue("-"));
    EXPECT_EQ(l->getMember("getCodField")(), MemberValue("null"));

    auto g = Grupo::makeEmpty();
    const MemberValue fromJson = g->getMember("fromJson");
    auto arg = std::make_shared<Json>(Json::parse(R"({"clas": 3.7})"));
    const MemberValue read = fromJson(MemberValue(arg));
    ASSERT_TRUE(read.isRecord());
    EXPECT_EQ(read.asRecord()->getMember("clas"), MemberValue(3));
    EXPECT_NE(read.asRecord().get(), g.get());

    const MemberValue fields = g->getMember("filterFields")();
    ASSERT_TRUE(fields.isList());
    EXPECT_EQ(fields.asList()->elementType, TypeId{"String"});
    ASSERT_EQ(fields.asList()->items.size(), 2u);
    EXPECT_EQ(fields.asList()->items[1], MemberValue("clasd"));
    // Each filterFields call builds a new list, so changing one result cannot alter the next.
    EXPECT_NE(g->getMember("filterFields")().asList().get(), fields.asList().get());

    // A wrong argument count gives NoSuchMemberError. The right count with a wrong argument type
    // gives TypeError, as the next two lines show.
    EXPECT_THROW(g->getMember("getTitle")(MemberValue(1)), NoSuchMemberError);
    EXPECT_THROW(fromJson(), NoSuchMemberError);
    EXPECT_THROW(fromJson(MemberValue(1)), TypeError);
    EXPECT_TRUE(g->getMember("subgrupo").isNull());
}

// Computed members follow the current fields: precopromocionaltotal is null until its inputs are
// set and then reads 3.3. On an empty Prod, resultadomarkup reads 0.0 while the list member
// estoque starts null.
TEST(CatalogueByName, ComputedMembersAreReadOnlyValues) {
    auto pp = std::make_shared<ProdutosPrecos>();
    EXPECT_TRUE(pp->getMember("precopromocionaltotal").isNull());
    pp->precopromocional = 1.1;
    pp->quantidade = 3;
    EXPECT_EQ(pp->getMember("precopromocionaltotal"), MemberValue(3.3));
    auto p = Prod::makeEmpty();
    EXPECT_EQ(p->getMember("resultadomarkup"), MemberValue(0.0));
    EXPECT_TRUE(p->getMember("estoque").isNull());
}
