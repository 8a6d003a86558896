/*
 * Tests Ent. Its final tipos member holds a map from one-letter kind codes to names, and
 * getAuxField looks tipo up in that map. Each new record, and each result of copyRecord, gets its
 * own seven-entry map. A plain C++ copy of the object shares the original's map. The reader
 * requires a non-null ent and ignores any tipos key. The writer never writes tipos.
 */
#include "morvane/models/ent.h"

#include <gtest/gtest.h>

#include "commercial_test_support.h"

namespace morvane {
namespace {

using testing::expectThrowWith;
using testing::expectWrites;
using testing::keysOf;

TEST(Ent, NewRecordWritesEveryKeyButTheKindsMap) {
    Ent e;
    // A new Ent starts with ent set to 1, not null, so both getCodField and the writer show 1.
    EXPECT_EQ(e.getCodField(), MemberValue(1));
    // tipos is never written, so the JSON holds seven keys starting at ent, and each nullable
    // member prints as null.
    EXPECT_EQ(e.toJson().dump(),
              R"({"ent":1,"entd":null,"tipo":null,"ativartefelginpay":null,"bol_emite":null,)"
              R"("prazoinicial":null,"prazoentreparcelas":null})");
}

TEST(Ent, EachRecordHasItsOwnKindsMapInOrder) {
    Ent a, b;
    // The maps are compared by pointer, which shows that two records never share one map.
    EXPECT_NE(a.tipos.map(), b.tipos.map());
    // The seven kind codes come out in this fixed order.
    EXPECT_EQ(keysOf(*a.tipos.map()), (std::vector<std::string>{"D", "P", "C", "H", "N", "V", "O"}));
    // A by-name read hands out the record's own map.
    EXPECT_EQ(a.getMember("tipos").asMap(), a.tipos.map());
}

TEST(Ent, KindsMapChangedThroughOneRecordStaysThatRecords) {
    const auto before = std::make_shared<Ent>();
    Ent e;
    e.tipo = "D";
    EXPECT_EQ(e.getAuxField(), MemberValue("Dinheiro"));
    // getMember hands out the record's own map pointer, so writing through it changes what this
    // record's getAuxField reports: "Dinheiro" becomes "Espécie".
    const MapPtr map = e.getMember("tipos").asMap();
    (*map)["D"] = "Espécie";
    EXPECT_EQ(e.getAuxField(), MemberValue("Espécie"));
    EXPECT_EQ(e.getMember("tipos").asMap(), map);
    // Records made before or after, and a copy through the JSON form, keep
    // the fixed names.
    for (const std::shared_ptr<Ent>& other : {before, std::make_shared<Ent>(), e.copyRecord()}) {
        // Records made before this one, made after it, or made by copyRecord still report
        // "Dinheiro", because none of them holds the changed map.
        other->tipo = "D";
        EXPECT_EQ(other->getAuxField(), MemberValue("Dinheiro"));
        EXPECT_NE(other->tipos.map(), map);
    }
    // A plain copy of the object shares its map, asked for before or not.
    for (bool askedFirst : {false, true}) {
        Ent original;
        // Touching tipos.map() before the copy makes no difference: the copy holds the same map
        // pointer either way.
        if (askedFirst) (void)original.tipos.map();
        const Ent same = original;
        EXPECT_EQ(same.tipos.map(), original.tipos.map()) << askedFirst;
    }
}

TEST(Ent, KindsMapIsFinal) {
    // tipos is the first declared field. It is final, non-nullable, has type arguments and has no
    // setter, so writing it by name raises NoSuchMemberError rather than MemberTypeError.
    const FieldSpec& f = Ent::recordSchema().fields().front();
    EXPECT_EQ(f.name, "tipos");
    EXPECT_EQ(f.typeName, "Map<String, String>");
    EXPECT_TRUE(f.isFinal);
    EXPECT_TRUE(f.hasTypeArgs);
    EXPECT_FALSE(f.nullable);
    EXPECT_EQ(f.set, nullptr);
    Ent e;
    auto replacement = std::make_shared<Json>(Json{{"D", "x"}});
    EXPECT_THROW(e.setMember("tipos", MemberValue(replacement)), NoSuchMemberError);
}

TEST(Ent, AuxFieldNamesTheKind) {
    struct Case {
        std::optional<std::string> tipo;
        std::string name;
    };
    // The lookup is case sensitive: "p" gives "". An unknown code, an empty tipo and a null tipo
    // also give "".
    const std::vector<Case> cases = {{"P", "Pix"},      {"V", "Vale Troca"}, {"C", "Cartão"},
                                     {"p", ""},         {"X", ""},           {"", ""},
                                     {std::nullopt, ""}};
    for (const Case& c : cases) {
        Ent e;
        e.tipo = c.tipo;
        EXPECT_EQ(e.getAuxField(), MemberValue(c.name)) << c.tipo.value_or("null");
    }
}

TEST(Ent, Reader) {
    // 3.7 becomes 3, the other members take their defaults, and tipos still holds all seven
    // entries.
    auto e = EntFromJson(Json{{"ent", 3.7}});
    EXPECT_EQ(e->ent, 3);
    EXPECT_EQ(e->entd, "");
    EXPECT_EQ(e->bol_emite, "");
    EXPECT_EQ(e->prazoinicial, 0);
    EXPECT_EQ(e->getAuxField(), MemberValue(""));
    EXPECT_EQ(e->tipos.map()->size(), 7u);

    expectThrowWith<MissingRequiredKeysException>([] { EntFromJson(Json::object()); },
                                                  "Required keys are missing: ent.");
    // Present but null: a type error, not the missing-keys error.
    EXPECT_THROW(EntFromJson(Json{{"ent", nullptr}}), TypeError);
    // The string "3" is refused for ent, and a number is refused for the string tipo.
    EXPECT_THROW(EntFromJson(Json{{"ent", "3"}}), TypeError);
    EXPECT_THROW(EntFromJson(Json{{"ent", 3}, {"tipo", 1}}), TypeError);
    // The map of the JSON form under "tipos" is not read.
    auto f = EntFromJson(Json{{"ent", 3}, {"tipos", {{"D", "x"}}}});
    // find returns a pointer or null. "D" still maps to "Dinheiro" because the given tipos map was
    // never read.
    EXPECT_EQ(f->tipos.find("D") ? *f->tipos.find("D") : "", "Dinheiro");
}

TEST(Ent, CopyFillsDefaultsAndGetsAFreshKindsMap) {
    Ent e;
    e.ent = 9;
    (*e.tipos.map())["P"] = "changed";
    // The copy keeps ent 9, fills defaults and gets a fresh map, so "P" there is still "Pix"
    // despite the change made on the original.
    auto c = e.copyRecord();
    EXPECT_EQ(c->ent, 9);
    EXPECT_EQ(c->entd, "");
    EXPECT_EQ(c->prazoentreparcelas, 0);
    EXPECT_NE(c->tipos.map(), e.tipos.map());
    EXPECT_EQ(*c->tipos.find("P"), "Pix");
}

TEST(Ent, ByNameWrites) {
    Ent e;
    // ent is a non-nullable int, so null and 2.0 are refused and 2 is taken. The nullable
    // prazoinicial takes null but refuses 30.0. entd refuses a number.
    expectWrites(e, {
                        {"ent", MemberValue(), false},
                        {"ent", MemberValue(2.0), false},
                        {"ent", MemberValue(2), true},
                        {"prazoinicial", MemberValue(30.0), false},
                        {"prazoinicial", MemberValue(), true},
                        {"entd", MemberValue(5), false},
                        {"entd", MemberValue("Dinheiro"), true},
                    });
}

TEST(Ent, PickerAccessors) {
    Ent e;
    e.entd = "Pix";
    EXPECT_EQ(e.getTitle(), "Formas de Pagamento");
    EXPECT_EQ(e.getDescField(), MemberValue("Pix"));
    EXPECT_EQ(e.getSecField(), MemberValue(""));
    EXPECT_EQ(e.filterFields(), (std::vector<std::string>{"ent", "entd"}));
    // Once entd is reset to null, getDescField reports "".
    e.entd.reset();
    EXPECT_EQ(e.getDescField(), MemberValue(""));
}

}  // namespace
}  // namespace morvane
