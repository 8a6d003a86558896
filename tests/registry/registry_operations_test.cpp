// The registry's operations and their failures: type lookup, construction,
// member lookup with declared types, views, and by-name reads and writes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "morvane/models/cli.h"
#include "morvane/models/mesa.h"
#include "morvane/models/prod.h"
#include "morvane/models/produtosprecostabelas.h"
#include "tests/registry/registry_test_support.h"

namespace morvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::classNamed;
using testing::installedRegistry;
using testing::make;

// Runs f and hands back the caught E by value, so a test can inspect its kind, name and message.
// Any other std::exception is recorded as a failure and rethrown, which stops the test instead of
// letting it continue with a made-up E. Exceptions not derived from std::exception pass through
// untouched.
template <class E, class F>
E expectThrows(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "threw another error: " << e.what();
        // A plain rethrow keeps the original exception object, so the test report shows the real
        // error type and text.
        throw;
    }
    ADD_FAILURE() << "did not throw";
    // A function returning E has nothing to return when f finishes normally, so it throws;
    // googletest reports the escaped exception as a second failure of the test.
    throw std::logic_error("no throw");
}

// A record type the registry does not describe.
class Stray final : public Record<Stray> {
public:
    // The schema holds only a type id and a maker, so Stray can be built like any record yet
    // appears in none of the registry's tables; the tests use it to show that classOf, viewOf and
    // createInstance reject unregistered record types.
    static const RecordSchema& recordSchema() {
        static const RecordSchema s = RecordSchema::Builder(TypeId{"Stray"}).maker(&makeEmpty).build();
        return s;
    }
    // Each override returns an empty value; they exist only so Stray is a complete, constructible
    // Record.
    std::string getTitle() const override { return ""; }
    MemberValue getCodField() const override { return MemberValue(); }
    MemberValue getDescField() const override { return MemberValue(); }
    MemberValue getAuxField() const override { return MemberValue(); }
    MemberValue getSecField() const override { return MemberValue(); }
    std::vector<std::string> filterFields() const override { return {}; }
};

// Runs in a process of its own (threadsafe style re-executes the binary with
// this test alone), so no other test has installed the registry yet.
TEST(RegistryBeforeInstallDeathTest, EveryOperationFailsUntilInstalled) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child counts every check that behaves wrongly and exits with that count, so
    // ExitedWithCode(0) means all checks held; the empty pattern accepts any stderr output.
    EXPECT_EXIT(
        {
            int failures = 0;
            auto mustFail = [&failures](auto&& op) {
                // An operation counts as correct only if it throws a StateError whose message
                // holds both phrases; returning normally, throwing any other type, or a StateError
                // with other wording each add one failure.
                try {
                    op();
                    ++failures;
                } catch (const StateError& e) {
                    const std::string msg = e.what();
                    if (msg.find("not been initialised") == std::string::npos ||
                        msg.find("start-up must install it") == std::string::npos)
                        ++failures;
                } catch (...) {
                    ++failures;
                }
            };
            const RecordRegistry& built = buildRecordRegistry();
            const RecordClassInfo& prod = built.classes()[6];
            mustFail([] { (void)RecordRegistry::instance(); });
            mustFail([] { (void)Model::createInstance<Prod>(); });
            mustFail([&] { (void)built.classOf(TypeId{"Prod"}); });
            mustFail([&] { (void)built.viewOf(std::make_shared<Prod>()); });
            mustFail([&] { (void)prod.create(""); });
            mustFail([&] { (void)prod.findMember("produto"); });
            mustFail([&] { (void)built.members()[0].declaredType(); });
            mustFail([&] { (void)built.members()[646].returnType(); });
            if (RecordRegistry::isInstalled()) ++failures;
            initRecordRegistry();
            if (!RecordRegistry::isInstalled() || &RecordRegistry::instance() != &built) ++failures;
            if (!Model::createInstance<Prod>()) ++failures;
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

// buildRecordRegistry yields one shared registry; the support helper's installed registry is that
// same object.
TEST(RegistryBuild, BuildingTwiceGivesTheSameRegistry) {
    EXPECT_EQ(&buildRecordRegistry(), &buildRecordRegistry());
    EXPECT_EQ(&installedRegistry(), &buildRecordRegistry());
}

// classOf maps a type id to a descriptor; record types give one with asClass set, while void,
// dynamic and never give a type info with no class. Unknown ids, including the base Model, String,
// the unregistered Stray and lowercase "prod" (matching is case-sensitive), throw a lookup error
// of kind type whose message quotes the name.
TEST(RegistryClassOf, RecordTypesAndTheThreeSpecialTypes) {
    const RecordRegistry& r = installedRegistry();
    const RecordClassInfo* prod = r.classOf(Prod::recordType()).asClass();
    ASSERT_NE(prod, nullptr);
    EXPECT_EQ(prod->name(), "Prod");
    EXPECT_EQ(prod->qualifiedName(), ".Prod");
    // Index 6 agrees with the row order pinned in registry_tables_test.cpp.
    EXPECT_EQ(prod->classIndex(), 6);
    EXPECT_EQ(classNamed("CondicaoDePgto").classIndex(), 14);

    for (TypeId special : {kVoidType, kDynamicType, kNeverType}) {
        const RecordTypeInfo& t = r.classOf(special);
        EXPECT_EQ(t.asClass(), nullptr) << special.name;
        EXPECT_EQ(t.type(), special);
    }
    for (TypeId other : {TypeId{"Stray"}, TypeId{"Model"}, TypeId{"String"}, TypeId{"prod"}}) {
        auto e = expectThrows<RegistryLookupError>([&] { (void)r.classOf(other); });
        EXPECT_EQ(e.kind(), RegistryLookupKind::type);
        EXPECT_THAT(e.what(), HasSubstr("'" + std::string(other.name) + "'"));
    }
}

TEST(RegistryCreate, TheConstructorWithoutArguments) {
    // The empty key selects the unnamed constructor; this type's constructor sets
    // codprodutosprecostabelas to 1, unlike Prod's, which leaves every field unset.
    const RecordPtr table = classNamed("ProdutosPrecosTabelas").create("");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(static_cast<ProdutosPrecosTabelas&>(*table).codprodutosprecostabelas, 1);
    const RecordPtr a = classNamed("Prod").create("");
    const RecordPtr b = classNamed("Prod").create("");
    // Each create call builds a new record; nothing is cached.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->runtimeType(), Prod::recordType());
    EXPECT_EQ(a->toJson(), Json::object());  // every field null
}

TEST(RegistryCreate, FromJsonFactory) {
    // The factory receives the map as a shared Json inside a MemberValue; its nested "cli" map
    // becomes a Cli record.
    auto map = std::make_shared<Json>(Json{{"pedido", 12}, {"cli", {{"cli", "Ana"}}}});
    const MemberValue arg(map);
    const RecordPtr mesa = classNamed("Mesa").create("fromJson", std::span(&arg, 1));
    ASSERT_EQ(mesa->runtimeType(), Mesa::recordType());
    EXPECT_EQ(static_cast<Mesa&>(*mesa).pedido, 12);
    ASSERT_NE(static_cast<Mesa&>(*mesa).cli, nullptr);
    EXPECT_EQ(static_cast<Mesa&>(*mesa).cli->cli, "Ana");

    // A creator's own failures pass on unchanged.
    const MemberValue text("{}");
    // A string where a map is expected and an empty map missing required keys each raise the
    // creator's own error type, showing the registry does not wrap it.
    EXPECT_THROW((void)classNamed("Mesa").create("fromJson", std::span(&text, 1)), MemberTypeError);
    const MemberValue empty(std::make_shared<Json>(Json::object()));
    EXPECT_THROW((void)classNamed("CondicaoDePgto").create("fromJson", std::span(&empty, 1)),
                 MissingRequiredKeysException);
}

TEST(RegistryCreate, NoSuchConstructor) {
    // The secret travels as a positional or named argument; the message check below shows it never
    // reaches what().
    const MemberValue secret("4111111111111111");
    const MemberValue map(std::make_shared<Json>(Json::object()));
    const NamedArgument named[] = {{"senha", secret}};
    struct Case {
        const char* type;
        const char* ctor;
        std::vector<MemberValue> positional;
        bool withNamed;
    };
    // Each case fails on the key or the argument shape: a wrong count, a named argument no
    // constructor takes, a type without the fromJson factory, or "Cli", which is the class name
    // and not a constructor key (Cli's keys are "" and "fromJson").
    const Case cases[] = {
        {"Prod", "", {secret}, false},       // one argument too many
        {"Prod", "fromJson", {map}, false},  // Prod has no factory
        {"Mesa", "fromJson", {}, false},     // one argument too few
        {"Mesa", "fromJson", {map, map}, false},
        {"Mesa", "fromJson", {map}, true},   // a named argument it lacks
        {"Cli", "", {}, true},
        {"Cli", "Cli", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.ctor + "'");
        auto e = expectThrows<RegistryLookupError>([&] {
            (void)classNamed(c.type).create(c.ctor, c.positional,
                                            c.withNamed ? std::span<const NamedArgument>(named)
                                                        : std::span<const NamedArgument>());
        });
        EXPECT_EQ(e.kind(), RegistryLookupKind::constructor);
        EXPECT_EQ(e.name(), c.ctor);
        EXPECT_EQ(e.targetType(), c.type);
        // With no instance yet, the error's target is the type id wrapped as a MemberValue.
        EXPECT_EQ(e.target(), MemberValue(TypeId{c.type}));
        // The arguments stay on the error object for callers even though the message leaves them
        // out.
        EXPECT_EQ(e.positionalArguments(), c.positional);
        EXPECT_EQ(e.namedArguments().size(), c.withNamed ? 1u : 0u);
        // Kinds and names only: no argument value in the message.
        EXPECT_THAT(e.what(), Not(HasSubstr("4111")));
    }
}

// A constructor entry that records how it is called.
struct Spy {
    // calls records the build flag of each call in order; the two switches make the probe throw or
    // the build step return null.
    static inline std::vector<bool> calls;
    static inline bool nullOnBuild = false;
    static inline bool failProbe = false;
    // create calls the entry first with build false as a probe that must return null, then with
    // build true to make the record.
    static RecordPtr build(const RecordConstructorFn&, bool build, std::span<const MemberValue>) {
        calls.push_back(build);
        if (!build) {
            if (failProbe) throw ArgumentError("probe failed");
            return nullptr;
        }
        return nullOnBuild ? nullptr : std::make_shared<Prod>();
    }
    // A stand-alone descriptor with index 99 and no member slots, outside the registry's tables;
    // its one constructor entry takes zero arguments.
    static RecordClassInfo descriptor() {
        RecordClassInfo::ConstructorMap ctors;
        ctors.insert("", RecordConstructorFn("recordFactory_Spy", "recordCreator_Spy", 0, &build));
        return RecordClassInfo(TypeId{"Spy"}, 99, {}, std::move(ctors));
    }
};

TEST(RegistryCreate, CallsTheEntryWithFalseThenTrue) {
    // Called only for its side effect of installing the registry, since create checks installation
    // first.
    installedRegistry();
    const RecordClassInfo spy = Spy::descriptor();
    Spy::calls.clear();
    // The static switches persist across tests, so each run starts from known values.
    Spy::nullOnBuild = Spy::failProbe = false;
    EXPECT_NE(spy.create(""), nullptr);
    EXPECT_EQ(Spy::calls, (std::vector<bool>{false, true}));

    // Arguments that do not fit: refused before anything is built.
    Spy::calls.clear();
    const MemberValue one(1);
    // The argument count is checked against the entry before the entry is called at all.
    EXPECT_THROW((void)spy.create("", std::span(&one, 1)), RegistryLookupError);
    EXPECT_EQ(Spy::calls, std::vector<bool>{});

    Spy::calls.clear();
    Spy::failProbe = true;
    // A probe failure passes through unchanged and the build step never runs.
    EXPECT_THROW((void)spy.create(""), ArgumentError);
    EXPECT_EQ(Spy::calls, std::vector<bool>{false});

    Spy::calls.clear();
    Spy::failProbe = false;
    Spy::nullOnBuild = true;
    // A null result from the build step is turned into a TypeError.
    EXPECT_THROW((void)spy.create(""), TypeError);
    EXPECT_EQ(Spy::calls, (std::vector<bool>{false, true}));
}

TEST(ModelCreateInstance, MakesAnEmptyRecordOfTheType) {
    installedRegistry();
    std::shared_ptr<Prod> p = Model::createInstance<Prod>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->produto.has_value());
    EXPECT_NE(Model::createInstance<Prod>(), p);
    // The lookup's path: an empty record, then its fromJson.
    RecordPtr read = Model::createInstance<Prod>()->fromJson(Json{{"cod", 7}, {"produto", "Café"}});
    EXPECT_EQ(static_cast<Prod&>(*read).produto, "Café");
}

TEST(ModelCreateInstance, Failures) {
    installedRegistry();
    // The three special types raise ArgumentError with the exact text "Cannot create the instance
    // of the type. " followed by the type name.
    for (TypeId t : {kVoidType, kDynamicType, kNeverType}) {
        auto e = expectThrows<ArgumentError>([&] { (void)Model::createInstance(t); });
        EXPECT_EQ(std::string(e.what()), "Cannot create the instance of the type. " + std::string(t.name));
    }
    // Stray has a schema but no registry entry, so the failure is a type lookup error naming it.
    auto e = expectThrows<RegistryLookupError>([] { (void)Model::createInstance<Stray>(); });
    EXPECT_EQ(e.kind(), RegistryLookupKind::type);
    EXPECT_THAT(e.what(), HasSubstr("Stray"));
}

TEST(RegistryFindMember, DeclarationsOnly) {
    const RecordClassInfo& mesa = classNamed("Mesa");
    struct Case {
        const RecordClassInfo* cls;
        const char* name;
        int kind;  // -1: none
    };
    const RecordClassInfo& prod = classNamed("Prod");
    // findMember matches declared names exactly: "fromJson" is the static method, "Mesa.fromJson"
    // the factory constructor and "Mesa" the generative one. markupminimo= is an explicit setter
    // and is found, while produto= and cli= are implicit and are not; -1 means findMember must
    // return null.
    const Case cases[] = {
        {&mesa, "fromJson", member_flags::method},
        {&mesa, "Mesa.fromJson", member_flags::factoryConstructor},
        {&mesa, "Mesa", member_flags::generativeConstructor},
        {&mesa, "cli", member_flags::field},
        {&mesa, "", -1},
        {&mesa, "cli=", -1},           // implicit setters are no declarations
        {&prod, "produto", member_flags::field},
        {&prod, "produto=", -1},
        {&prod, "markupminimo", member_flags::getter},
        {&prod, "markupminimo=", member_flags::setter},
        {&prod, "loja", -1},           // another type's member
        {&prod, "hashCode", -1},       // common members belong to no type
        {&prod, "Mesa.fromJson", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls->name()) + " " + c.name);
        const RecordMemberInfo* m = c.cls->findMember(c.name);
        if (c.kind < 0) {
            EXPECT_EQ(m, nullptr);
        } else {
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->name(), c.name);
            EXPECT_EQ(static_cast<int>(m->kind()), c.kind);
        }
    }
}

TEST(RegistryDeclaredTypes, FieldsMethodsAndImplicitAccessors) {
    const RecordRegistry& r = installedRegistry();
    const TypeId string = classNamed("Prod").findMember("produto")->declaredType();
    EXPECT_EQ(string, TypeId{"String"});
    // Prod's produto and CobrancaAdicional's produto compare equal as types, so declared types do
    // not carry nullability.
    EXPECT_EQ(classNamed("CobrancaAdicional").findMember("produto")->declaredType(), string);
    EXPECT_EQ(classNamed("Mesa").findMember("cli")->declaredType(), Cli::recordType());
    EXPECT_EQ(classNamed("Cli").findMember("cobrancas")->declaredType(),
              TypeId{"List<CobrancaAdicional>"});
    // A member with no declared return type reports dynamic, an explicit setter reports void, and
    // constructors of both kinds report the owning type.
    EXPECT_EQ(classNamed("IOE").findMember("getCodField")->returnType(), kDynamicType);
    EXPECT_EQ(classNamed("Grupo").findMember("subgrupo")->returnType(), kDynamicType);
    EXPECT_EQ(classNamed("Prod").findMember("markupminimo=")->returnType(), kVoidType);
    EXPECT_EQ(classNamed("Prod").findMember("Prod")->returnType(), Prod::recordType());
    EXPECT_EQ(classNamed("Mesa").findMember("Mesa.fromJson")->returnType(), Mesa::recordType());
    EXPECT_EQ(classNamed("Ent").findMember("toJson")->returnType(), TypeId{"Map<String, dynamic>"});
    // Slots 674 and 675 are common members with no owner; their return types still resolve.
    EXPECT_EQ(r.members()[674].returnType(), TypeId{"int"});   // hashCode
    EXPECT_EQ(r.members()[675].returnType(), TypeId{"Type"});  // runtimeType
    // Implicit accessors answer through their field.
    EXPECT_EQ(r.members()[657].declaredType(), TypeId{"int"});  // ent=

    // A field has no return type and a method no declared type.
    for (const RecordMemberInfo* m :
         {classNamed("Prod").findMember("produto"), &r.members()[657]}) {
        auto e = expectThrows<RegistryLookupError>([&] { (void)m->returnType(); });
        EXPECT_EQ(e.kind(), RegistryLookupKind::declaredType);
    }
    EXPECT_THROW((void)classNamed("Prod").findMember("copy")->declaredType(), RegistryLookupError);
}

// viewOf pairs a record with its class descriptor. Plain values (number, text, bool, list, type
// id) get a view with no class whose reads and writes throw NoSuchMemberError; a callable, a null
// value and an unregistered record are refused outright with kind record.
TEST(RegistryViewOf, RecordsPlainValuesAndStrangers) {
    const RecordRegistry& r = installedRegistry();
    const RecordPtr prod = make("Prod");
    const RecordInstanceView v = r.viewOf(prod);
    EXPECT_EQ(v.classInfo(), &classNamed("Prod"));
    EXPECT_EQ(v.target().asRecord(), prod);  // the record itself, not a copy

    auto tagged = std::make_shared<MemberList>();
    tagged->elementType = TypeId{"CobrancaAdicional"};
    for (const MemberValue& plain : {MemberValue(3), MemberValue("x"), MemberValue(true),
                                     MemberValue(tagged), MemberValue(TypeId{"Prod"})}) {
        const RecordInstanceView pv = r.viewOf(plain);
        EXPECT_EQ(pv.classInfo(), nullptr);
        EXPECT_THROW((void)pv.getMember("produto"), NoSuchMemberError);
        EXPECT_THROW((void)pv.setMember("produto", MemberValue()), NoSuchMemberError);
    }
    // Reading a method by name yields a callable value, used below as something viewOf must
    // refuse.
    const MemberValue callable = r.viewOf(prod).getMember("getTitle");
    for (const MemberValue& stranger :
         {callable, MemberValue(), MemberValue(RecordPtr(std::make_shared<Stray>()))}) {
        auto e = expectThrows<RegistryLookupError>([&] { (void)r.viewOf(stranger); });
        EXPECT_EQ(e.kind(), RegistryLookupKind::record);
    }
}

// A key known to the registry but not declared by Prod (cli, cgc) reaches the record, which throws
// NoSuchMemberError; a key unknown to the registry fails in the registry as a getter lookup
// carrying the record and no arguments.
TEST(RegistryView, GetMemberByName) {
    const RecordRegistry& r = installedRegistry();
    auto prod = Model::createInstance<Prod>();
    prod->produto = "Arroz 5kg";
    const RecordInstanceView v = r.viewOf(prod);
    EXPECT_EQ(v.getMember("produto"), MemberValue("Arroz 5kg"));

    // A key of other types: the record refuses it, not the registry.
    EXPECT_THROW((void)v.getMember("cli"), NoSuchMemberError);
    EXPECT_THROW((void)v.getMember("cgc"), NoSuchMemberError);

    auto e = expectThrows<RegistryLookupError>([&] { (void)v.getMember("nadaDisso"); });
    EXPECT_EQ(e.kind(), RegistryLookupKind::getter);
    EXPECT_EQ(e.name(), "nadaDisso");
    EXPECT_EQ(e.targetType(), "Prod");
    EXPECT_EQ(e.target().asRecord(), prod);
    EXPECT_TRUE(e.positionalArguments().empty());
    EXPECT_TRUE(e.namedArguments().empty());
}

TEST(RegistryView, SetMemberByName) {
    const RecordRegistry& r = installedRegistry();
    auto prod = Model::createInstance<Prod>();
    const RecordInstanceView v = r.viewOf(prod);
    // setMember takes the name with or without the trailing '=' and returns the value it assigned.
    EXPECT_EQ(v.setMember("produto", MemberValue("A")), MemberValue("A"));
    EXPECT_EQ(prod->produto, "A");
    EXPECT_EQ(v.setMember("produto=", MemberValue("B")), MemberValue("B"));
    EXPECT_EQ(prod->produto, "B");

    prod->pcif = 50.0;
    prod->precominimo = 60.0;
    // markupminimo= is an explicit setter; assigning null fails with MemberTypeError and leaves
    // precominimo at its prior value.
    EXPECT_THROW((void)v.setMember("markupminimo", MemberValue()), MemberTypeError);
    EXPECT_EQ(prod->precominimo, 60.0);

    const MemberValue secret("s3nh4-secreta");
    const std::string longName(70, 'x');
    struct Case {
        RecordPtr target;
        std::string name, key;
    };
    // The lookup key is the name plus '=' unless the name already ends in '=' (produto== stays as
    // is). Ent's final tipos, Prod's getter-only lucrotef and the method getTitle have no setter,
    // and the 70-character name checks long keys.
    const Case cases[] = {
        {make("Ent"), "tipos", "tipos="},
        {prod, "produto==", "produto=="},
        {prod, "lucrotef", "lucrotef="},
        {prod, "getTitle", "getTitle="},
        {prod, longName, longName + "="},
    };
    for (const Case& c : cases) {
        // The trace is cut to 12 characters so the long name does not flood the output.
        SCOPED_TRACE(c.name.substr(0, 12));
        auto e = expectThrows<RegistryLookupError>(
            [&] { (void)r.viewOf(c.target).setMember(c.name, secret); });
        EXPECT_EQ(e.kind(), RegistryLookupKind::setter);
        EXPECT_EQ(e.name(), c.key);
        // The value is kept on the error as its single positional argument while the message omits
        // it.
        EXPECT_EQ(e.positionalArguments(), std::vector<MemberValue>{secret});
        EXPECT_THAT(e.what(), Not(HasSubstr("s3nh4")));
    }
    // Another type's member: the record refuses it and keeps its values.
    EXPECT_THROW((void)v.setMember("cgc", secret), NoSuchMemberError);
}

TEST(RegistryView, ErrorsOfTheRecordNameTypesNotValues) {
    const RecordRegistry& r = installedRegistry();
    auto cli = Model::createInstance<Cli>();
    const RecordInstanceView v = r.viewOf(cli);
    try {
        (void)v.setMember("senhanoecommerce", MemberValue(123456789));
        FAIL() << "a whole number is no text";
    } catch (const MemberTypeError& e) {
        EXPECT_THAT(e.what(), Not(HasSubstr("123456789")));
    }
}

}  // namespace
}  // namespace morvane
