/*
 * Checks the Cli record from several sides. A new record owns four separate empty typed lists, and
 * its schema declares 117 fields with those lists last. Reading JSON fills defaults, converts
 * numbers and refuses wrong kinds. The lists and qtdeclientesagrupados are neither read nor
 * written, so copyRecord loses them. Further tests cover error messages that leave out member
 * values, getSimouNao both direct and as a bound callable, by-name writes checked against list
 * element types, and the picker accessors.
 */
#include "morvane/models/cli.h"

#include <gtest/gtest.h>

#include "commercial_test_support.h"

namespace morvane {
namespace {

using testing::expectWrites;
using testing::keysOf;

// Wraps a new empty list with the given element type, used to check that list writes are tested
// against the declared element type.
MemberValue listOf(TypeId element) {
    auto l = std::make_shared<MemberList>();
    l->elementType = element;
    return MemberValue(l);
}

// A default-constructed Cli writes an empty object, while one read from an empty map writes 103
// keys, as a later test shows.
TEST(Cli, NewRecordHasFourOwnEmptyListsAndWritesNothing) {
    Cli a, b;
    EXPECT_EQ(a.toJson().dump(), "{}");
    for (const char* name :
         {"condicoes", "cobrancas", "cobrancaClientesAgrupados", "cashbackModel"}) {
        const MemberValue la = a.getMember(name), lb = b.getMember(name);
        ASSERT_TRUE(la.isList()) << name;
        EXPECT_TRUE(la.asList()->items.empty());
        // Each record must get its own list objects; a shared default would let one client's lists
        // show up in another.
        EXPECT_NE(la.asList(), lb.asList()) << name;
    }
    EXPECT_EQ(a.condicoes->elementType, TypeId{"CondicaoDePgto"});
    EXPECT_EQ(a.cobrancas->elementType, TypeId{"CobrancaAdicional"});
    EXPECT_EQ(a.cobrancaClientesAgrupados->elementType, TypeId{"CobrancaCliAgr"});
    EXPECT_EQ(a.cashbackModel->elementType, TypeId{"CashbackModel"});
    EXPECT_TRUE(a.getMember("qtdeclientesagrupados").isNull());
}

TEST(Cli, ListMembersAreDeclaredWithTheirElementTypes) {
    const RecordSchema& s = Cli::recordSchema();
    // With 117 fields, the four list fields sit at indexes 113 to 116, the last of the schema, in
    // the order of want.
    ASSERT_EQ(s.fields().size(), 117u);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"condicoes", "List<CondicaoDePgto>"},
        {"cobrancas", "List<CobrancaAdicional>"},
        {"cobrancaClientesAgrupados", "List<CobrancaCliAgr>"},
        {"cashbackModel", "List<CashbackModel>"}};
    for (size_t i = 0; i < want.size(); ++i) {
        const FieldSpec& f = s.fields()[113 + i];
        EXPECT_EQ(f.name, want[i].first);
        EXPECT_EQ(f.typeName, want[i].second);
        EXPECT_FALSE(f.nullable);
        EXPECT_TRUE(f.hasTypeArgs);
        // NotRead and Never keep the lists out of both the JSON reader and the JSON writer, which
        // a later test exercises.
        EXPECT_EQ(f.in, In::NotRead);
        EXPECT_EQ(f.out, Out::Never);
    }
    EXPECT_TRUE(s.declaresConstructor());
    EXPECT_TRUE(s.hasFromJsonFactory());
}

TEST(Cli, EmptyMapReadsDefaultsAndWrites103Keys) {
    auto c = CliFromJson(Json::object());
    // Tallies how each declared type defaults when its key is absent, over the fields that can be
    // written.
    int nullInts = 0, zeroInts = 0, zeroReals = 0, emptyTexts = 0, nullDates = 0;
    for (const FieldSpec& f : Cli::recordSchema().fields()) {
        if (f.out == Out::Never) continue;
        const MemberValue v = c->getMember(f.name);
        if (f.typeName == "int") {
            nullInts += v.isNull();
            zeroInts += v == MemberValue(0);
        }
        if (f.typeName == "double") zeroReals += v == MemberValue(0.0);
        if (f.typeName == "String") emptyTexts += v == MemberValue("");
        if (f.typeName == "DateTime") nullDates += v.isNull();
    }
    EXPECT_EQ(nullInts, 4);
    EXPECT_EQ(zeroInts, 23);
    EXPECT_EQ(zeroReals, 15);
    EXPECT_EQ(emptyTexts, 64);
    // imprimirienanfe is a String whose default is N rather than empty.
    EXPECT_EQ(c->imprimirienanfe, "N");
    EXPECT_EQ(nullDates, 5);
    for (auto* m : {&c->codcli, &c->grupo, &c->matr, &c->codfunc}) EXPECT_FALSE(m->has_value());
    EXPECT_FALSE(c->qtdeclientesagrupados.has_value());
    // getCodField answers 0 even though codcli is unset, and the description and auxiliary fields
    // answer empty strings.
    EXPECT_EQ(c->getCodField(), MemberValue(0));
    EXPECT_EQ(c->getDescField(), MemberValue(""));
    EXPECT_EQ(c->getAuxField(), MemberValue(""));

    const Json out = c->toJson();
    // codcli and exp are absent from the output, leaving 103 keys. cli comes first, doubles are
    // written with a decimal point and ints without one.
    EXPECT_EQ(out.size(), 103u);
    EXPECT_EQ(out.begin().key(), "cli");
    EXPECT_FALSE(out.contains("codcli"));
    EXPECT_FALSE(out.contains("exp"));
    EXPECT_FALSE(out.contains("cobrancas"));
    EXPECT_EQ(out["sal"].dump(), "0.0");
    EXPECT_EQ(out["loj"].dump(), "0");
}

// Keys for the lists and the count are skipped whatever their JSON type, so values such as 5 or
// "x", which would be type errors elsewhere, pass without effect.
TEST(Cli, ListsAndCountAreOutsideTheJsonForm) {
    auto c = CliFromJson(Json{{"cobrancas", Json::array({{{"valor", 1.0}}})},
                              {"condicoes", 5},
                              {"cobrancaClientesAgrupados", "x"},
                              {"cashbackModel", nullptr},
                              {"qtdeclientesagrupados", 3}});
    EXPECT_TRUE(c->cobrancas->items.empty());
    EXPECT_TRUE(c->condicoes->items.empty());
    EXPECT_TRUE(c->cobrancaClientesAgrupados->items.empty());
    EXPECT_TRUE(c->cashbackModel->items.empty());
    EXPECT_FALSE(c->qtdeclientesagrupados.has_value());
}

TEST(Cli, ReaderConversionsAndErrors) {
    // A number for an int field is truncated toward zero, 3.7 to 3 and −3.7 to −3, and null leaves
    // the field unset.
    EXPECT_EQ(CliFromJson(Json{{"grupo", 3.7}})->grupo, 3);
    EXPECT_EQ(CliFromJson(Json{{"grupo", -3.7}})->grupo, -3);
    EXPECT_FALSE(CliFromJson(Json{{"grupo", nullptr}})->grupo.has_value());
    auto d = CliFromJson(Json{{"nas", "1990-04-01T08:30:00Z"}, {"valormensal", 100}});
    // The date read with a trailing Z is written back with milliseconds, and the int 100 read into
    // a double is written as 100.0.
    EXPECT_EQ(d->toJson()["nas"], "1990-04-01T08:30:00.000Z");
    EXPECT_EQ(d->toJson()["valormensal"].dump(), "100.0");

    // Each map gives a value of the wrong JSON kind for its field, and the reader refuses it with
    // TypeError rather than converting it.
    for (const Json& bad : {Json{{"codcli", "12"}}, Json{{"cli", 12}}, Json{{"loj", true}},
                            Json{{"exp", 20240101}}}) {
        EXPECT_THROW(CliFromJson(bad), TypeError) << bad.dump();
    }
    // A string the date parser cannot read fails with FormatException instead.
    EXPECT_THROW(CliFromJson(Json{{"clid", "01/02/2024"}}), FormatException);
}

// For numerodocartao and senhanoecommerce, a failed read or by-name write names the member in its
// message but leaves out the value offered.
TEST(Cli, SecretsNeverShowInErrors) {
    const std::string pw = "hunter2-secret";
    const std::string readMsg = testing::messageOf([] {
        CliFromJson(Json{{"numerodocartao", "4111111111111111"}});
    });
    EXPECT_NE(readMsg.find("numerodocartao"), std::string::npos);
    EXPECT_EQ(readMsg.find("4111"), std::string::npos) << readMsg;
    Cli c;
    const std::string writeMsg =
        testing::messageOf([&] { c.setMember("numerodocartao", MemberValue(pw)); });
    EXPECT_NE(writeMsg.find("numerodocartao"), std::string::npos);
    EXPECT_EQ(writeMsg.find(pw), std::string::npos) << writeMsg;
    const std::string pwMsg = testing::messageOf([&] {
        CliFromJson(Json{{"senhanoecommerce", Json::array({pw})}});
    });
    EXPECT_NE(pwMsg.find("senhanoecommerce"), std::string::npos);
    EXPECT_EQ(pwMsg.find(pw), std::string::npos) << pwMsg;
}

// Only the exact string S gives Sim. Lower case, longer text, a leading space, a non-string
// member, a list, a computed member, an empty name or a name in the wrong case all give Não rather
// than an error.
TEST(Cli, GetSimouNao) {
    struct Case {
        Json map;
        std::string field;
        std::string want;
    };
    const std::vector<Case> cases = {
        {Json{{"imprimirienanfe", "S"}}, "imprimirienanfe", "Sim"},
        {Json::object(), "imprimirienanfe", "Não"},  // read as "N"
        {Json{{"clienteativo", "s"}}, "clienteativo", "Não"},
        {Json{{"clienteativo", "SIM"}}, "clienteativo", "Não"},
        {Json{{"clienteativo", " S"}}, "clienteativo", "Não"},
        {Json{{"loj", 1}}, "loj", "Não"},
        {Json{{"clienteativo", "S"}}, "cobrancas", "Não"},
        {Json{{"clienteativo", "S"}}, "", "Não"},
        {Json{{"clienteativo", "S"}}, "Clienteativo", "Não"},
        {Json{{"clienteativo", "S"}}, "valortotal", "Não"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CliFromJson(c.map)->getSimouNao(c.field), c.want)
            << c.map.dump() << " " << c.field;
    }
    Cli fresh;
    EXPECT_EQ(fresh.getSimouNao("clienteativo"), "Não");
    // Answers from the current members, not from what was read.
    fresh.clienteativo = "S";
    EXPECT_EQ(fresh.getSimouNao("clienteativo"), "Sim");
}

// As a callable it takes exactly one string. No argument, a number, or two arguments throw
// NoSuchMemberError, even though the direct method answers Não for any unknown name.
TEST(Cli, GetSimouNaoAsABoundOperation) {
    auto c = std::make_shared<Cli>();
    c->clienteativo = "S";
    const MemberValue fn = c->getMember("getSimouNao");
    ASSERT_TRUE(fn.isCallable());
    EXPECT_EQ(fn(MemberValue("clienteativo")), MemberValue("Sim"));
    EXPECT_EQ(fn(MemberValue("clientebloqueado")), MemberValue("Não"));
    EXPECT_THROW(fn(), NoSuchMemberError);
    EXPECT_THROW(fn(MemberValue(1)), NoSuchMemberError);
    const std::vector<MemberValue> two = {MemberValue("a"), MemberValue("b")};
    EXPECT_THROW(fn(two), NoSuchMemberError);
    // The other operations still answer through the base.
    EXPECT_EQ(c->getMember("getTitle")(), MemberValue("Lista de Clientes"));
    // The operation's name is not a writable member.
    EXPECT_THROW(c->setMember("getSimouNao", MemberValue("x")), NoSuchMemberError);
}

// copyRecord keeps what the JSON form carries, so cli survives and unset members take the reader's
// defaults. The list comes back as a new empty list and the count as unset, while the original
// keeps both.
TEST(Cli, CopyDropsListsAndCount) {
    Cli c;
    c.cli = "Ana";
    c.qtdeclientesagrupados = 3;
    c.cobrancas->items.emplace_back(RecordPtr(std::make_shared<CobrancaAdicional>()));
    c.cobrancas->items.emplace_back(RecordPtr(std::make_shared<CobrancaAdicional>()));
    auto copy = c.copyRecord();
    EXPECT_EQ(copy->cli, "Ana");
    EXPECT_EQ(copy->imprimirienanfe, "N");
    EXPECT_EQ(copy->loj, 0);
    EXPECT_FALSE(copy->codcli.has_value());
    EXPECT_TRUE(copy->cobrancas->items.empty());
    EXPECT_NE(copy->cobrancas.list, c.cobrancas.list);
    EXPECT_FALSE(copy->qtdeclientesagrupados.has_value());
    EXPECT_EQ(c.cobrancas->items.size(), 2u);
    EXPECT_EQ(c.qtdeclientesagrupados, 3);
}

// Element types must match exactly, so a list of another record type, a dynamic list, a JSON array
// or null is refused for cobrancas, while codcli accepts null. The count is outside the JSON form
// but is still writable by name.
TEST(Cli, ByNameWrites) {
    Cli c;
    const MemberValue charges = listOf(TypeId{"CobrancaAdicional"});
    expectWrites(c, {
                        {"valormensal", MemberValue(5), false},
                        {"valormensal", MemberValue(5.0), true},
                        {"loj", MemberValue(5.0), false},
                        {"codcli", MemberValue(), true},
                        {"nas", MemberValue("1990-01-01"), false},
                        {"cobrancas", MemberValue(), false},
                        {"cobrancas", listOf(TypeId{"CobrancaCliAgr"}), false},
                        {"cobrancas", listOf(TypeId{"dynamic"}), false},
                        {"cobrancas", MemberValue(std::make_shared<Json>(Json::array())), false},
                        {"cobrancas", charges, true},
                        {"condicoes", listOf(TypeId{"CondicaoDePgto"}), true},
                        {"qtdeclientesagrupados", MemberValue(2), true},
                    });
    // The very list that was written.
    EXPECT_EQ(c.getMember("cobrancas").asList(), charges.asList());
    // The typed member's underlying list is that same object as well.
    EXPECT_EQ(c.cobrancas.list, charges.asList());
    // Computed totals have no setter, so writing them by name is an unknown-member error.
    EXPECT_THROW(c.setMember("valortotal", MemberValue(1.0)), NoSuchMemberError);
    EXPECT_THROW(c.setMember("lucrotef", MemberValue(1.0)), NoSuchMemberError);
}

TEST(Cli, PickerAccessors) {
    Cli c;
    c.codcli = 12;
    c.cli = "Ana";
    c.cpf = "123";
    EXPECT_EQ(c.getTitle(), "Lista de Clientes");
    EXPECT_EQ(c.getCodField(), MemberValue(12));
    EXPECT_EQ(c.getDescField(), MemberValue("Ana"));
    EXPECT_EQ(c.getAuxField(), MemberValue("123"));
    EXPECT_EQ(c.getSecField(), MemberValue(""));
    // filterFields returns a copy, so appending to the result leaves later calls at three names.
    auto f = c.filterFields();
    EXPECT_EQ(f, (std::vector<std::string>{"codcli", "cli", "cpf"}));
    f.push_back("x");
    EXPECT_EQ(c.filterFields().size(), 3u);
}

}  // namespace
}  // namespace morvane
