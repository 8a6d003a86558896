// The accessor entries: one getter and one setter per member name serving
// every record type that has it, the universal members, bound operations and
// the constructor entries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "morvane/models/cli.h"
#include "morvane/models/ent.h"
#include "morvane/models/ioe.h"
#include "morvane/models/lojas.h"
#include "morvane/models/mesa.h"
#include "morvane/models/prod.h"
#include "morvane/models/produtosprecostabelas.h"
#include "tests/registry/registry_test_support.h"

namespace morvane {
namespace {

using testing::classNamed;
using testing::installedRegistry;
using testing::create;
using testing::make;

// Reads a member by name through the installed registry's view of the record. Unknown names throw,
// as the tests below rely on.
MemberValue get(const RecordPtr& r, std::string_view name) {
    return installedRegistry().viewOf(r).getMember(name);
}
// Writes a member by name and returns the value that was stored. A value of the wrong kind and an
// unknown name each throw their own error.
MemberValue set(const RecordPtr& r, std::string_view name, const MemberValue& v) {
    return installedRegistry().viewOf(r).setMember(name, v);
}

// An empty list tagged only with an element type name. Setters compare that name with the member's
// declared element type, which is how Cli.cobrancas accepts CobrancaAdicional but refuses
// CobrancaCliAgr.
ListPtr listOf(std::string_view element) {
    auto l = std::make_shared<MemberList>();
    l->elementType = TypeId{element};
    return l;
}

// An integer literal stays an integer: no silent real or boolean.
static_assert(!std::is_convertible_v<int, MemberValue>);
static_assert(!std::is_convertible_v<double, MemberValue>);
// Unsigned cannot even be constructed explicitly, so it can never pick an integer or a real kind
// by accident.
static_assert(!std::is_constructible_v<MemberValue, unsigned>);

// A write ends in one of three ways: the value is stored, it is refused for its kind, or the type
// has no such member.
enum class Outcome { Stored, TypeRefused, NoMember };

struct WriteCase {
    const char* type;
    const char* member;
    MemberValue value;
    Outcome outcome;
};

// Shared names whose members differ between record types: the record that
// receives the write decides what it accepts.
TEST(SetterEntries, SharedNamesAreTestedAgainstEachRecordsOwnMember) {
    const DateTime when = DateTime::parse("2024-02-29T10:00:00Z");
    auto someCli = MemberValue(RecordPtr(std::make_shared<Cli>()));
    auto someProd = MemberValue(RecordPtr(std::make_shared<Prod>()));
    // Each name is paired across types whose members differ. precodevendapadrao takes only a real
    // on ProdutosPrecosTabelas but only a string on Lojas, and the integer 5 is refused for a real
    // member rather than widened. Null is stored only where that type's member allows it, and a
    // record must match the member's record type.
    const WriteCase cases[] = {
        {"ProdutosPrecosTabelas", "precodevendapadrao", MemberValue(5), Outcome::TypeRefused},
        {"ProdutosPrecosTabelas", "precodevendapadrao", MemberValue(5.0), Outcome::Stored},
        {"ProdutosPrecosTabelas", "precodevendapadrao", MemberValue("5"), Outcome::TypeRefused},
        {"Lojas", "precodevendapadrao", MemberValue(5), Outcome::TypeRefused},
        {"Lojas", "precodevendapadrao", MemberValue(5.0), Outcome::TypeRefused},
        {"Lojas", "precodevendapadrao", MemberValue("5"), Outcome::Stored},
        {"ProdutosPrecosTabelas", "codprodutosprecostabelas", MemberValue(), Outcome::TypeRefused},
        {"Lojas", "codprodutosprecostabelas", MemberValue(), Outcome::Stored},
        {"Ent", "ent", MemberValue(), Outcome::TypeRefused},
        {"Pgto", "ent", MemberValue(), Outcome::Stored},
        {"Pgto", "codfunc", MemberValue("12"), Outcome::Stored},
        {"IOE", "codfunc", MemberValue("12"), Outcome::TypeRefused},
        {"IOE", "codfunc", MemberValue(12), Outcome::Stored},
        {"Pgto", "codfunc", MemberValue(12), Outcome::TypeRefused},
        {"IOE", "data", MemberValue(), Outcome::TypeRefused},
        {"Pgto", "data", MemberValue(), Outcome::TypeRefused},
        {"Mesa", "data", MemberValue(), Outcome::Stored},
        {"CashbackModel", "prazo", MemberValue(when), Outcome::Stored},
        {"Pgto", "prazo", MemberValue(when), Outcome::TypeRefused},
        {"Pgto", "prazo", MemberValue(3), Outcome::Stored},
        {"CashbackModel", "prazo", MemberValue(3), Outcome::TypeRefused},
        {"CobrancaAdicional", "produto", MemberValue(), Outcome::TypeRefused},
        {"IOE", "produto", MemberValue(), Outcome::Stored},
        {"Prod", "produto", MemberValue(), Outcome::Stored},
        {"IOE", "valortotal", MemberValue(1.5), Outcome::Stored},
        {"Cli", "valortotal", MemberValue(1.5), Outcome::NoMember},  // computed there
        {"Param", "juros", MemberValue(2), Outcome::TypeRefused},
        {"Param", "juros", MemberValue(2.0), Outcome::Stored},
        {"Param", "matr", MemberValue(2.0), Outcome::TypeRefused},
        {"Param", "param", MemberValue(), Outcome::Stored},
        {"Mesa", "cli", someCli, Outcome::Stored},
        {"Mesa", "cli", someProd, Outcome::TypeRefused},
        {"Mesa", "cli", MemberValue("Ana"), Outcome::TypeRefused},
        {"Cli", "cli", MemberValue("Ana"), Outcome::Stored},
        {"CobrancaCliAgr", "cli", someCli, Outcome::TypeRefused},
        {"Cli", "cobrancas", MemberValue(), Outcome::TypeRefused},
        {"Cli", "cobrancas", MemberValue(listOf("CobrancaCliAgr")), Outcome::TypeRefused},
        {"Cli", "cobrancas", MemberValue(listOf("CobrancaAdicional")), Outcome::Stored},
        {"Prod", "estoque", MemberValue(listOf("dynamic")), Outcome::Stored},
        {"Prod", "cgc", MemberValue("x"), Outcome::NoMember},
        {"Lojas", "produto", MemberValue("x"), Outcome::NoMember},
        {"Prod", "obsped", MemberValue("x"), Outcome::NoMember},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.member + " <- " +
                     std::string(MemberValue::kindName(c.value.kind())));
        const RecordPtr r = make(c.type);
        // The prior value is read only when the member exists, since get would throw otherwise. It
        // lets a refused write be checked as leaving the record unchanged.
        const bool readable = c.outcome != Outcome::NoMember;
        const MemberValue before = readable ? get(r, c.member) : MemberValue();
        switch (c.outcome) {
            case Outcome::Stored:
                EXPECT_EQ(set(r, c.member, c.value), c.value);
                EXPECT_EQ(get(r, c.member), c.value);
                break;
            case Outcome::TypeRefused:
                EXPECT_THROW((void)set(r, c.member, c.value), MemberTypeError);
                EXPECT_EQ(get(r, c.member), before);  // unchanged
                break;
            case Outcome::NoMember:
                EXPECT_THROW((void)set(r, c.member, c.value), NoSuchMemberError);
                break;
        }
    }
}

TEST(SetterEntries, MarkupminimoRunsTheProductsSetter) {
    auto prod = create<Prod>();
    prod->pcif = 50.0;
    // Writing markupminimo runs the product's own setter, which derives precominimo from pcif:
    // 50.0 with a markup of 10.0 gives 55.0.
    EXPECT_EQ(set(prod, "markupminimo", MemberValue(10.0)), MemberValue(10.0));
    EXPECT_EQ(prod->precominimo, 55.0);
    for (const MemberValue& bad : {MemberValue(10), MemberValue()}) {
        // The entry named with a trailing '=' refuses an integer and a null, and the derived price
        // stays at 55.0.
        EXPECT_THROW((void)set(prod, "markupminimo=", bad), MemberTypeError);
        EXPECT_EQ(prod->precominimo, 55.0);
    }
    // Lojas has no markupminimo, so the shared setter entry reports a missing member instead of
    // writing.
    EXPECT_THROW((void)set(make("Lojas"), "markupminimo", MemberValue(1.0)), NoSuchMemberError);
}

TEST(GetterEntries, SharedNamesReadEachRecordsOwnMember) {
    auto table = create<ProdutosPrecosTabelas>();
    table->descricao = "Atacado";
    auto terms = make("CondicaoDePgto");
    set(terms, "descricao", MemberValue("30/60"));
    EXPECT_EQ(get(table, "descricao"), MemberValue("Atacado"));
    EXPECT_EQ(get(terms, "descricao"), MemberValue("30/60"));

    auto client = create<Cli>();
    client->cli = "Ana";
    auto mesa = create<Mesa>();
    EXPECT_EQ(get(mesa, "cli"), MemberValue());
    mesa->cli = client;
    EXPECT_EQ(get(mesa, "cli").asRecord(), client);  // the record it holds, not a copy
    EXPECT_EQ(get(client, "cli"), MemberValue("Ana"));
    auto grouped = make("CobrancaCliAgr");
    set(grouped, "cli", MemberValue("Bia"));
    EXPECT_EQ(get(grouped, "cli"), MemberValue("Bia"));

    auto item = create<IOE>();
    item->valortotal = 9.5;
    item->precodevenda = 2.5;
    item->quant = 4.0;
    EXPECT_EQ(get(item, "valortotal"), MemberValue(9.5));
    // getvalortotal computes 2.5 × 4 = 10.0, while the stored valortotal stays 9.5, so the two
    // entries read different things.
    EXPECT_EQ(get(item, "getvalortotal"), MemberValue(10.0));
    client->valormensal = 10.0;
    client->valortef = 5.0;
    client->qtdeclientesagrupados = 2;
    // On a client valortotal is computed, not stored: monthly value 10.0, TEF 5.0 and two grouped
    // clients give 30.0, and lucrotef gives 10.0.
    EXPECT_EQ(get(client, "valortotal"), MemberValue(30.0));
    EXPECT_EQ(get(client, "lucrotef"), MemberValue(10.0));
    EXPECT_THROW((void)get(item, "lucrotef"), NoSuchMemberError);
    EXPECT_THROW((void)get(make("Prod"), "getvalortotal"), NoSuchMemberError);

    auto store = create<Lojas>();
    set(store, "numeroProximanotafiscale", MemberValue(1));
    set(store, "numeroproximanotafiscale", MemberValue(2));
    // Member names are case-sensitive: the two spellings are separate members, and each keeps its
    // own write.
    EXPECT_EQ(get(store, "numeroProximanotafiscale"), MemberValue(1));
    EXPECT_EQ(get(store, "numeroproximanotafiscale"), MemberValue(2));
}

TEST(GetterEntries, ListsAndMapsAreTheRecordsOwn) {
    auto ent = create<Ent>();
    const MemberValue tipos = get(ent, "tipos");
    ASSERT_TRUE(tipos.isMap());
    // The getter returns the record's own map object, not a copy, and a new Ent starts with seven
    // entries.
    EXPECT_EQ(tipos.asMap(), ent->tipos.map());
    EXPECT_EQ(tipos.asMap()->size(), 7u);

    auto client = create<Cli>();
    const ListPtr mine = listOf("CobrancaAdicional");
    set(client, "cobrancas", MemberValue(mine));
    // The list read back is the same object that was written.
    EXPECT_EQ(get(client, "cobrancas").asList(), mine);
}

TEST(GetterEntries, SubgrupoReadsThenGivesNull) {
    EXPECT_EQ(get(make("Grupo"), "subgrupo"), MemberValue());
    EXPECT_THROW((void)get(make("Prod"), "subgrupo"), NoSuchMemberError);
    // Grupo answers null and Prod has no such member; the one shared getter is registered under
    // the name memberGetter_subgrupo.
    EXPECT_EQ(installedRegistry().getters().find("subgrupo")->name(), "memberGetter_subgrupo");
}

TEST(GetterEntries, OperationsComeBoundToTheRecord) {
    struct Case {
        const char* type;
        const char* title;
    };
    for (const Case& c : {Case{"Prod", "Produtos"}, Case{"Lojas", "Lojas"}, Case{"Param", ""},
                          Case{"CondicaoDePgto", "Condições de Pagamento"}}) {
        // getTitle comes back as a callable already bound to its record. Param's title is an empty
        // string.
        const MemberValue getTitle = get(make(c.type), "getTitle");
        ASSERT_TRUE(getTitle.isCallable()) << c.type;
        EXPECT_EQ(getTitle(), MemberValue(c.title)) << c.type;
    }

    auto prod = create<Prod>();
    const MemberValue fromJson = get(prod, "fromJson");
    // The bound fromJson builds a new record from the JSON instead of filling the record it was
    // taken from.
    const MemberValue read = fromJson(MemberValue(std::make_shared<Json>(Json{{"cod", 3}})));
    ASSERT_TRUE(read.isRecord());
    EXPECT_NE(read.asRecord(), prod);
    EXPECT_EQ(static_cast<Prod&>(*read.asRecord()).cod, 3);
    // Arguments the operation does not take.
    EXPECT_THROW((void)get(prod, "getTitle")(MemberValue(1)), NoSuchMemberError);
    EXPECT_THROW((void)fromJson(), NoSuchMemberError);
}

TEST(GetterEntries, GetSimouNaoOnlyOnClients) {
    auto client = create<Cli>();
    const MemberValue simOuNao = get(client, "getSimouNao");
    const MemberValue field("clienteativo");
    // The argument names the field to read. The reply is 'Não' while clienteativo is null or 'N',
    // and 'Sim' once it is 'S'.
    EXPECT_EQ(simOuNao(field), MemberValue("Não"));
    client->clienteativo = "S";
    EXPECT_EQ(simOuNao(field), MemberValue("Sim"));  // bound: sees later changes
    client->clienteativo = "N";
    EXPECT_EQ(simOuNao(field), MemberValue("Não"));
    EXPECT_THROW((void)get(make("Prod"), "getSimouNao"), NoSuchMemberError);
}

TEST(UniversalMembers, EqualsIsIdentity) {
    auto prod = create<Prod>();
    prod->cod = 1;
    const MemberValue eq = get(prod, "==");
    ASSERT_TRUE(eq.isCallable());
    EXPECT_EQ(eq.asCallable()->name(), "memberGetter_equals_bound");
    // == compares identity: the same pointer gives true, and a copy with equal fields gives false.
    // Null or a non-record argument gives false rather than an error, while calling with no
    // argument throws.
    EXPECT_EQ(eq(MemberValue(RecordPtr(prod))), MemberValue(true));
    EXPECT_EQ(eq(MemberValue(prod->copy())), MemberValue(false));
    EXPECT_EQ(eq(MemberValue()), MemberValue(false));
    EXPECT_EQ(eq(MemberValue(1)), MemberValue(false));
    EXPECT_THROW((void)eq(), NoSuchMemberError);
}

TEST(UniversalMembers, HashCodeToStringRuntimeTypeNoSuchMethod) {
    const RecordRegistry& r = installedRegistry();
    auto a = make("Mesa");
    auto b = make("Mesa");
    const MemberValue hash = get(a, "hashCode");
    ASSERT_TRUE(hash.isInt());
    set(a, "pedido", MemberValue(5));  // changes no identity
    EXPECT_EQ(get(a, "hashCode"), hash);
    // Two fresh Mesa records give different hashes here.
    EXPECT_NE(get(b, "hashCode"), hash);

    EXPECT_EQ(get(a, "toString")(), MemberValue("Instance of 'Mesa'"));
    const MemberValue type = get(a, "runtimeType");
    EXPECT_EQ(type, MemberValue(TypeId{"Mesa"}));
    EXPECT_EQ(&r.classOf(type.asType()), &classNamed("Mesa"));

    const MemberValue nsm = get(a, "noSuchMethod");
    // Called with only a name it throws at once. With the three-value call, the message names both
    // the type and the member.
    EXPECT_THROW((void)nsm(MemberValue("voar")), NoSuchMemberError);
    const MemberValue call[] = {MemberValue("voar"), MemberValue("method"), MemberValue(1)};
    try {
        (void)nsm(call);
        FAIL();
    } catch (const NoSuchMemberError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'Mesa'"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'voar'"));
    }
    // Every record has them, and no setter.
    for (const RecordClassInfo& c : r.classes())
        EXPECT_EQ(get(c.create(""), "toString")(),
                  MemberValue("Instance of '" + std::string(c.name()) + "'"));
    // Universal members have getters only. Writing one fails the registry lookup itself, which is
    // a different error from NoSuchMemberError.
    EXPECT_THROW((void)set(a, "hashCode", MemberValue(1)), RegistryLookupError);
}

TEST(ConstructorEntries, NamesAndTheFlag) {
    const RecordConstructorFn& prod = *classNamed("Prod").constructors().find("");
    EXPECT_EQ(prod.name(), "recordFactory_Prod");
    // A creator made with false returns null on every call. One made with true makes a new record
    // of the right type on each call and refuses any argument.
    const RecordCreatorFn dry = prod(false);
    EXPECT_EQ(dry.name(), "recordCreator_Prod");
    EXPECT_EQ(dry(), nullptr);
    EXPECT_EQ(dry(), nullptr);
    const RecordCreatorFn wet = prod(true);
    const RecordPtr a = wet(), b = wet();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->runtimeType(), Prod::recordType());
    EXPECT_THROW((void)wet(std::vector<MemberValue>{MemberValue(1)}), NoSuchMemberError);
}

TEST(ConstructorEntries, FromJsonCreators) {
    // None of these is a JSON object: a list, a string holding '{}', null and a JSON array.
    const MemberValue notMaps[] = {MemberValue(listOf("dynamic")), MemberValue("{}"), MemberValue(),
                                   MemberValue(std::make_shared<Json>(Json::array()))};
    const MemberValue empty(std::make_shared<Json>(Json::object()));
    for (const char* type : {"Mesa", "Cli", "CondicaoDePgto"}) {
        SCOPED_TRACE(type);
        const RecordConstructorFn* f = classNamed(type).constructors().find("fromJson");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->name(), "recordFactory_" + std::string(type) + "_fromJson");
        EXPECT_EQ((*f)(true).name(), "recordCreator_" + std::string(type) + "_fromJson");
        for (const MemberValue& v : notMaps) {
            EXPECT_EQ((*f)(false)(std::span(&v, 1)), nullptr);  // does not look at it
            // The real creator checks the argument and rejects each of these with MemberTypeError.
            EXPECT_THROW((void)(*f)(true)(std::span(&v, 1)), MemberTypeError);
        }
        EXPECT_EQ((*f)(false)(std::span(&empty, 1)), nullptr);
    }
    const RecordCreatorFn cli = (*classNamed("Cli").constructors().find("fromJson"))(true);
    const RecordPtr c = cli(std::span(&empty, 1));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->runtimeType(), Cli::recordType());
    const RecordCreatorFn terms =
        (*classNamed("CondicaoDePgto").constructors().find("fromJson"))(true);
    // An empty object is enough for Cli, but CondicaoDePgto requires keys it does not have.
    EXPECT_THROW((void)terms(std::span(&empty, 1)), MissingRequiredKeysException);
}

// Records made through the empty-name entry hold exactly their type's
// initial values: every field null unless listed here.
TEST(ConstructorEntries, InitialValuesOfEveryType) {
    const RecordRegistry& r = installedRegistry();
    const DateTime before = DateTime::now();
    struct Set {
        const char* type;
        std::vector<std::string> nonNull;
    };
    const Set sets[] = {
        {"Ent", {"tipos", "ent"}},
        {"IOE", {"id_oe", "data", "id_item"}},
        {"Param", {"param"}},
        {"Pgto", {"id_oe", "id_pg", "data"}},
        {"ProdutosPrecosTabelas", {"codprodutosprecostabelas"}},
        {"Cli", {"condicoes", "cobrancas", "cobrancaClientesAgrupados", "cashbackModel"}},
        {"CobrancaAdicional", {"produto"}},
    };
    // Every registered type is checked. A type absent from the table above must have every schema
    // field null.
    for (const RecordClassInfo& c : r.classes()) {
        SCOPED_TRACE(c.name());
        std::vector<std::string> nonNull;
        for (const Set& s : sets)
            if (c.name() == s.type) nonNull = s.nonNull;
        const RecordPtr rec = c.create("");
        for (const FieldSpec& f : rec->schema().fields()) {
            const bool want = std::find(nonNull.begin(), nonNull.end(), f.name) != nonNull.end();
            EXPECT_EQ(!get(rec, f.name).isNull(), want) << f.name;
        }
    }
    EXPECT_EQ(get(make("Ent"), "ent"), MemberValue(1));
    EXPECT_EQ(get(make("Param"), "param"), MemberValue(1));
    EXPECT_EQ(get(make("CobrancaAdicional"), "produto"), MemberValue(""));
    for (const char* type : {"IOE", "Pgto"}) {
        const RecordPtr rec = make(type);
        EXPECT_EQ(get(rec, "id_oe"), MemberValue(-1));
        const DateTime at = get(rec, "data").asDate();
        // The creation date is local, not UTC, and falls between the timestamp taken before the
        // loop and now.
        EXPECT_FALSE(at.isUtc());
        EXPECT_LE(before.micros(), at.micros());
        EXPECT_LE(at.micros(), DateTime::now().micros());
    }
    EXPECT_EQ(get(make("IOE"), "id_item"), MemberValue(1));
    EXPECT_EQ(get(make("Pgto"), "id_pg"), MemberValue(1));

    // Two clients never share a list; each list starts empty.
    const RecordPtr c1 = make("Cli"), c2 = make("Cli");
    for (const char* list : {"condicoes", "cobrancas", "cobrancaClientesAgrupados", "cashbackModel"}) {
        EXPECT_TRUE(get(c1, list).asList()->items.empty()) << list;
        EXPECT_NE(get(c1, list).asList(), get(c2, list).asList()) << list;
    }
    // Each new Ent gets its own map too.
    EXPECT_NE(get(make("Ent"), "tipos").asMap(), get(make("Ent"), "tipos").asMap());
}

}  // namespace
}  // namespace morvane
