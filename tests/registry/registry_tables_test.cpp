// The tables are derived from the record schemas at start-up; these pin the
// sizes, orders, slot ranges and flags the derivation must produce.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "registry/record_types.h"
#include "tests/registry/registry_test_support.h"

namespace morvane {
namespace {

using testing::classNamed;
using testing::installedRegistry;
using Shape = RecordMemberShape;

// Expected facts for one class, in class-index order: field count, number of declared member
// slots, constructor keys in map order, and inclusive slot ranges of its fields, operations,
// implicit accessors, explicit accessors and constructors.
struct ClassRow {
    const char* name;
    size_t fields;
    size_t declarations;
    std::vector<std::string> constructorKeys;
    // Slot ranges, inclusive; {-1, -1} for none.
    int fieldFirst, fieldLast;
    int opFirst, opLast;
    int implicitFirst, implicitLast;
    int explicitFirst, explicitLast;
    int ctorFirst, ctorLast;
    bool declaresConstructor;
};

// Field slots of all classes come first (0 to 645); then each class has a block of operations,
// implicit accessors, explicit accessors and constructors starting at 646. Slots 671 to 675,
// between Ent's block and Grupo's, hold the common members.
const std::vector<ClassRow>& classRows() {
    static const std::vector<ClassRow> rows = {
        {"Ent", 8, 18, {""}, 0, 7, 646, 654, 655, 669, -1, -1, 670, 670, false},
        {"Grupo", 5, 16, {""}, 8, 12, 676, 684, 685, 694, 695, 695, 696, 696, false},
        {"IOE", 23, 34, {""}, 13, 35, 697, 705, 706, 751, 752, 752, 753, 753, false},
        {"Mesa", 15, 26, {"", "fromJson"}, 36, 50, 754, 762, 763, 792, -1, -1, 793, 794, true},
        {"Param", 179, 189, {""}, 51, 229, 795, 803, 804, 1161, -1, -1, 1162, 1162, true},
        {"Pgto", 22, 32, {""}, 230, 251, 1163, 1171, 1172, 1215, -1, -1, 1216, 1216, false},
        {"Prod", 121, 142, {""}, 252, 372, 1217, 1225, 1226, 1467, 1468, 1478, 1479, 1479, false},
        {"Lojas", 75, 85, {""}, 373, 447, 1480, 1488, 1489, 1638, -1, -1, 1639, 1639, false},
        {"ProdutosPrecos", 19, 30, {""}, 448, 466, 1640, 1648, 1649, 1686, 1687, 1687, 1688, 1688,
         false},
        {"ProdutosPrecosTabelas", 6, 16, {""}, 467, 472, 1689, 1697, 1698, 1709, -1, -1, 1710, 1710,
         false},
        {"Cli", 117, 157, {"", "fromJson"}, 473, 589, 1711, 1720, 1721, 1954, 1955, 1982, 1983,
         1984, true},
        {"CobrancaAdicional", 22, 36, {""}, 590, 611, 1985, 1993, 1994, 2037, 2038, 2041, 2042,
         2042, true},
        {"CobrancaCliAgr", 12, 22, {""}, 612, 623, 2043, 2051, 2052, 2075, -1, -1, 2076, 2076, true},
        {"CashbackModel", 10, 20, {""}, 624, 633, 2077, 2085, 2086, 2105, -1, -1, 2106, 2106, true},
        {"CondicaoDePgto", 12, 23, {"", "fromJson"}, 634, 645, 2107, 2115, 2116, 2139, -1, -1,
         2140, 2141, true},
    };
    return rows;
}

// Inclusive range with an empty result when first is negative, so {-1, -1} means none; range(670,
// 670) gives {670}.
std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int i = first; first >= 0 && i <= last; ++i) out.push_back(i);
    return out;
}

// 15 classes, 2142 member entries, 44 type values, 628 getter keys and 569 setter keys.
TEST(RegistryTables, SizesAndClassCount) {
    const RecordRegistry& r = installedRegistry();
    EXPECT_EQ(r.classCount(), 15);
    EXPECT_EQ(r.classes().size(), 15u);
    EXPECT_EQ(r.members().size(), 2142u);
    EXPECT_EQ(r.types().size(), 44u);
    EXPECT_EQ(r.getters().size(), 628u);
    EXPECT_EQ(r.setters().size(), 569u);
}

// The first 15 type values are the class types in index order, and classOf returns the very
// descriptor stored in classes().
TEST(RegistryTables, ClassDescriptorsInClassIndexOrder) {
    const RecordRegistry& r = installedRegistry();
    const auto& rows = classRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ClassRow& row = rows[i];
        SCOPED_TRACE(row.name);
        const RecordClassInfo& c = r.classes()[i];
        EXPECT_EQ(c.name(), row.name);
        EXPECT_EQ(c.qualifiedName(), std::string(".").append(row.name));
        EXPECT_EQ(c.classIndex(), static_cast<int>(i));
        EXPECT_EQ(r.types()[i], c.type());
        EXPECT_EQ(&r.classOf(TypeId{row.name}), &c);
        EXPECT_EQ(c.memberSlots().size(), row.declarations);

        // Constructor keys come out in map order: "" first, then "fromJson" where present.
        std::vector<std::string> keys;
        for (const auto& e : c.constructors()) keys.push_back(e.key);
        EXPECT_EQ(keys, row.constructorKeys);

        // Fields, then operations, explicit accessors and constructors:
        // every slot of the two ranges except the implicit accessors.
        std::vector<int> expected = range(row.fieldFirst, row.fieldLast);
        for (auto part : {range(row.opFirst, row.opLast), range(row.explicitFirst, row.explicitLast),
                          range(row.ctorFirst, row.ctorLast)})
            expected.insert(expected.end(), part.begin(), part.end());
        EXPECT_EQ(c.memberSlots(), expected);
        EXPECT_EQ(range(row.fieldFirst, row.fieldLast).size(), row.fields);
    }
}

// Walks every slot range of every class, checking owner and shape, and marks each slot covered so
// the final count proves no member entry is left unchecked.
TEST(RegistryTables, MemberShapesAndOwnersFollowTheSlotRanges) {
    const RecordRegistry& r = installedRegistry();
    const auto& m = r.members();
    std::vector<bool> covered(m.size(), false);
    auto expect = [&](int first, int last, int owner, auto&& check) {
        for (int s : range(first, last)) {
            covered[static_cast<size_t>(s)] = true;
            EXPECT_EQ(m[static_cast<size_t>(s)].owner(), owner) << "slot " << s;
            check(m[static_cast<size_t>(s)], s);
        }
    };
    const auto& rows = classRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ClassRow& row = rows[i];
        SCOPED_TRACE(row.name);
        const int owner = static_cast<int>(i);
        expect(row.fieldFirst, row.fieldLast, owner, [](const RecordMemberInfo& e, int) {
            EXPECT_EQ(e.shape(), Shape::field);
            EXPECT_EQ(e.kind(), member_flags::field);
        });
        expect(row.opFirst, row.opLast, owner, [](const RecordMemberInfo& e, int) {
            EXPECT_EQ(e.shape(), Shape::method);
            EXPECT_EQ(e.kind(), member_flags::method);
        });
        // Getter then setter per field; a final field has the getter alone.
        int expectedField = row.fieldFirst;
        bool wantSetter = false;
        expect(row.implicitFirst, row.implicitLast, owner, [&](const RecordMemberInfo& e, int s) {
            const RecordMemberInfo& f = m[static_cast<size_t>(expectedField)];
            ASSERT_EQ(e.fieldSlot(), expectedField) << "slot " << s;
            EXPECT_EQ(e.flags(), 0u);
            if (!wantSetter) {
                EXPECT_EQ(e.shape(), Shape::implicitGetter);
                EXPECT_EQ(e.name(), f.name());
                wantSetter = !(f.flags() & member_flags::isFinal);
                if (!wantSetter) ++expectedField;
            } else {
                EXPECT_EQ(e.shape(), Shape::implicitSetter);
                EXPECT_EQ(e.name(), f.name() + "=");
                wantSetter = false;
                ++expectedField;
            }
        });
        // Every field of the class must have been consumed, no more and no fewer.
        EXPECT_EQ(expectedField, row.fieldLast + 1);
        expect(row.explicitFirst, row.explicitLast, owner, [](const RecordMemberInfo& e, int) {
            EXPECT_EQ(e.shape(), Shape::method);
            EXPECT_TRUE(e.kind() == member_flags::getter || e.kind() == member_flags::setter);
        });
        // The first constructor slot is named after the class and is flagged synthetic only when
        // the class declares no constructor; a second slot is always the fromJson factory.
        // typeIndex equals owner because class types fill the first type positions.
        expect(row.ctorFirst, row.ctorLast, owner, [&](const RecordMemberInfo& e, int s) {
            EXPECT_EQ(e.shape(), Shape::method);
            EXPECT_EQ(e.typeIndex(), owner);
            if (s == row.ctorFirst) {
                EXPECT_EQ(e.name(), row.name);
                EXPECT_EQ(e.flags(), row.declaresConstructor ? 0u : member_flags::synthetic);
            } else {
                EXPECT_EQ(e.name(), std::string(row.name) + ".fromJson");
                EXPECT_EQ(e.flags(), member_flags::factoryConstructor);
            }
        });
    }

    // Common members have no owner and fixed flags and return-type positions; noSuchMethod has no
    // return-type position (-1).
    struct Common {
        int slot;
        const char* name;
        uint32_t flags;
        int returnIndex;
    };
    for (const Common& c : {Common{671, "==", 0x200002, 38}, Common{672, "toString", 0x200002, 33},
                            Common{673, "noSuchMethod", 0x80002, -1},
                            Common{674, "hashCode", 0x200003, 17},
                            Common{675, "runtimeType", 0x200003, 39}}) {
        const RecordMemberInfo& e = m[static_cast<size_t>(c.slot)];
        covered[static_cast<size_t>(c.slot)] = true;
        EXPECT_EQ(e.name(), c.name);
        EXPECT_EQ(e.owner(), -1);
        EXPECT_EQ(e.flags(), c.flags) << c.name;
        EXPECT_EQ(e.typeIndex(), c.returnIndex) << c.name;
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0);
}

TEST(RegistryTables, EntLeadsTheMemberTable) {
    const auto& m = installedRegistry().members();
    EXPECT_EQ(m[0].name(), "tipos");
    EXPECT_EQ(m[655].shape(), Shape::implicitGetter);
    EXPECT_EQ(m[655].fieldSlot(), 0);
    EXPECT_EQ(m[656].name(), "ent");
    EXPECT_EQ(m[656].shape(), Shape::implicitGetter);
    EXPECT_EQ(m[657].name(), "ent=");
    EXPECT_EQ(m[657].shape(), Shape::implicitSetter);
    EXPECT_EQ(m[657].fieldSlot(), 1);

    // 646 implicit getters, one per field, and 645 implicit setters, so across all classes exactly
    // one field, Ent's tipos, is final.
    size_t getters = 0, setters = 0;
    for (const RecordMemberInfo& e : m) {
        getters += e.shape() == Shape::implicitGetter;
        setters += e.shape() == Shape::implicitSetter;
    }
    EXPECT_EQ(getters, 646u);
    EXPECT_EQ(setters, 645u);
}

TEST(RegistryTables, FlagsOfTheEntryKinds) {
    const RecordRegistry& r = installedRegistry();
    struct Case {
        const char* type;
        const char* member;
        uint32_t flags;
        int typeIndex;
    };
    // Flag words and type positions are compared whole; the loop below keeps every typeIndex
    // either -1 or inside the 44-entry type table.
    const Case cases[] = {
        {"Prod", "produto", 0x4020005, 18},           // String?
        {"Ent", "ent", 0x8020005, 17},                // int, never null
        {"Ent", "tipos", 0x9020405, 15},              // final Map<String, String>
        {"IOE", "data", 0x8020005, 20},               // DateTime, never null
        {"Prod", "estoque", 0x5020005, 23},           // List? with type arguments
        {"Cli", "condicoes", 0x9020005, 25},          // List<CondicaoDePgto>
        {"Cli", "cashbackModel", 0x9020005, 31},
        {"Mesa", "cli", 0x4020005, 10},               // Cli?
        {"CobrancaAdicional", "produto", 0x8020005, 33},
        {"Prod", "pvend", 0x4020005, 22},
        {"CashbackModel", "prazo", 0x4020005, 21},
        {"Prod", "toJson", 0x2200002, 34},
        {"Prod", "filterFields", 0x2200002, 36},
        {"Prod", "copy", 0x200002, 6},
        {"Mesa", "copy", 0x200002, 40},
        {"IOE", "getCodField", 0x80002, -1},          // no declared return type
        {"Cli", "getSimouNao", 0x200002, 33},
        {"IOE", "getvalortotal", 0x200003, 22},
        {"Grupo", "subgrupo", 0x80003, -1},
        {"Prod", "markupminimo", 0x200003, 41},
        {"Prod", "markupminimo=", 0x40004, -1},
        {"Prod", "Prod", 0x40, 6},
        {"Mesa", "Mesa", 0x0, 3},
        {"Mesa", "Mesa.fromJson", 0x1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.member);
        const RecordMemberInfo* e = classNamed(c.type).findMember(c.member);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->flags(), c.flags);
        EXPECT_EQ(e->typeIndex(), c.typeIndex);
    }
    for (const RecordMemberInfo& e : r.members())
        EXPECT_TRUE(e.typeIndex() >= -1 && e.typeIndex() < 44) << e.name();
}

TEST(RegistryTables, TypeTableHoldsEqualValuesWhereOnlyNullabilityDiffers) {
    const auto& t = installedRegistry().types();
    // Positions in one group compare equal even though their entries differ only in nullability;
    // for example 18 and 33 are String for Prod's nullable produto and CobrancaAdicional's
    // non-null one.
    const std::vector<std::vector<int>> equalGroups = {
        {18, 33}, {17, 19}, {20, 21}, {22, 41}, {16, 35}, {24, 26, 28, 30, 32, 37}};
    // Every other position is a value of its own.
    std::vector<int> group(t.size());
    // Each position starts in its own group; every member of a listed group is then mapped to the
    // group's first position.
    for (size_t i = 0; i < t.size(); ++i) group[i] = static_cast<int>(i);
    for (const auto& g : equalGroups)
        for (int i : g) group[static_cast<size_t>(i)] = g[0];
    for (size_t i = 0; i < t.size(); ++i) {
        for (size_t j = i + 1; j < t.size(); ++j) {
            EXPECT_EQ(t[i] == t[j], group[i] == group[j]) << i << " vs " << j;
        }
    }
    EXPECT_EQ(t[15], TypeId{"Map<String, String>"});
    EXPECT_EQ(t[34], TypeId{"Map<String, dynamic>"});
    EXPECT_EQ(t[40], TypeId{"Model"});
    EXPECT_EQ(t[43], TypeId{"Invocation"});
}

TEST(RegistryTables, CopyReturnsItsOwnTypeOrModel) {
    const RecordRegistry& r = installedRegistry();
    // copy returns the class's own type except in these four classes, where it returns Model.
    const std::set<std::string> returnsModel = {"Mesa", "Param", "CashbackModel", "CondicaoDePgto"};
    for (const RecordClassInfo& c : r.classes()) {
        const TypeId want = returnsModel.count(std::string(c.name())) ? TypeId{"Model"} : c.type();
        EXPECT_EQ(c.findMember("copy")->returnType(), want) << c.name();
    }
    // int? and int hold one type value.
    EXPECT_EQ(classNamed("Prod").findMember("getCodField")->returnType(),
              classNamed("Ent").findMember("getCodField")->returnType());
}

// Cli's declared slots are all owned by class 10 and have only field or method shapes: 117 fields,
// 10 operations, 28 explicit getters and 2 constructors, adding up to its 157 declarations.
TEST(RegistryTables, CliDeclaresOnlyItsOwnMembers) {
    const RecordRegistry& r = installedRegistry();
    const RecordClassInfo& cli = classNamed("Cli");
    size_t fields = 0, ops = 0, getters = 0, ctors = 0;
    for (int s : cli.memberSlots()) {
        const RecordMemberInfo& e = r.members()[static_cast<size_t>(s)];
        EXPECT_EQ(e.owner(), 10);
        EXPECT_TRUE(e.shape() == Shape::field || e.shape() == Shape::method);
        switch (e.kind()) {
            case member_flags::field: ++fields; break;
            case member_flags::method: ++ops; break;
            case member_flags::getter: ++getters; break;
            default: ++ctors;
        }
    }
    EXPECT_EQ(fields, 117u);
    EXPECT_EQ(ops, 10u);
    EXPECT_EQ(getters, 28u);
    EXPECT_EQ(ctors, 2u);
}

// The class index of the first record type that has `name` as a getter
// (or setter) member; -1 for the members every object has.
int firstOwner(const std::string& name, bool setter) {
    // Scans the registered types in class-index order and asks each schema for the name.
    const auto types = registeredRecordTypes();
    for (size_t c = 0; c < types.size(); ++c) {
        const RecordSchema& s = types[c].schema();
        if (setter ? s.findSetter(name) != nullptr : s.findGetter(name) != nullptr)
            return static_cast<int>(c);
    }
    return -1;
}

// For keys in insertion order, finds the first class that has each one and checks owners never go
// down; counts[c] becomes how many keys were inserted up to the last key first owned by class c.
// Setter keys lose their trailing '=' before the search, and common members (owner -1) must come
// first.
std::vector<size_t> keysAfterEachType(const auto& map, bool setter) {
    std::vector<size_t> counts(15, 0);
    int last = -1;
    size_t n = 0;
    for (const auto& e : map) {
        const std::string name = setter ? e.key.substr(0, e.key.size() - 1) : e.key;
        const int owner = firstOwner(name, setter);
        // Insertion order walks the types in class-index order.
        EXPECT_GE(owner, last) << e.key;
        last = owner;
        ++n;
        if (owner >= 0) counts[static_cast<size_t>(owner)] = n;
    }
    // A class that adds no new key keeps the previous class's count, so the vector never
    // decreases.
    for (size_t c = 1; c < counts.size(); ++c) counts[c] = std::max(counts[c], counts[c - 1]);
    return counts;
}

TEST(RegistryTables, GetterKeysInInsertionOrder) {
    const RecordRegistry& r = installedRegistry();
    const std::vector<std::string> first = {"==",           "toString",    "noSuchMethod",
                                            "hashCode",     "runtimeType", "fromJson"};
    // Ent's 22 getter keys are the 5 common members, its 9 operations from index 5 and its 8
    // fields.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(r.getters().at(i).key, first[i]);
    EXPECT_EQ(r.getters().at(r.getters().size() - 1).key, "codclientes_condicoesdepgto");
    EXPECT_EQ(keysAfterEachType(r.getters(), false),
              (std::vector<size_t>{22, 28, 52, 64, 242, 258, 379, 450, 467, 469, 599, 614, 615,
                                   623, 628}));
    // Ent brings the nine operations in its own block order.
    const std::vector<std::string> ops = {"fromJson",    "copy",         "toJson",
                                          "getTitle",    "getCodField",  "getDescField",
                                          "getAuxField", "getSecField",  "filterFields"};
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(r.getters().at(5 + i).key, ops[i]);
}

TEST(RegistryTables, SetterKeysInInsertionOrder) {
    const RecordRegistry& r = installedRegistry();
    // The first setter key is ent= because tipos, Ent's first field, is final; Ent adds 7 setter
    // keys in all.
    EXPECT_EQ(r.setters().at(0).key, "ent=");
    EXPECT_EQ(r.setters().at(r.setters().size() - 1).key, "codclientes_condicoesdepgto=");
    // Index 352 is the last setter key Prod introduces, matching its count of 353.
    EXPECT_EQ(r.setters().at(352).key, "markupminimo=");  // right after Prod's fields
    EXPECT_EQ(keysAfterEachType(r.setters(), true),
              (std::vector<size_t>{7, 12, 35, 47, 225, 241, 353, 424, 440, 442, 544, 555, 556, 564,
                                   569}));
    for (const auto& e : r.setters()) EXPECT_EQ(e.key.back(), '=');
}

// Getter keys never end in '=' and setter keys always do; methods and common members have no
// setter key, and keys differing only in letter case are distinct entries.
TEST(RegistryTables, KeysThatMustAndMustNotExist) {
    const RecordRegistry& r = installedRegistry();
    EXPECT_TRUE(r.getters().contains("markupminimo"));
    EXPECT_FALSE(r.getters().contains("markupminimo="));
    EXPECT_TRUE(r.setters().contains("markupminimo="));
    EXPECT_FALSE(r.setters().contains("markupminimo"));
    EXPECT_TRUE(r.getters().contains("tipos"));
    EXPECT_FALSE(r.setters().contains("tipos="));
    EXPECT_TRUE(r.getters().contains("numeroProximanotafiscale"));
    EXPECT_TRUE(r.getters().contains("numeroproximanotafiscale"));
    for (const char* key : {"getSimouNao=", "lucrotef=", "toString=", "hashCode=", "getTitle="})
        EXPECT_FALSE(r.setters().contains(key)) << key;
    EXPECT_FALSE(r.getters().contains("Produto"));  // names match case included
}

TEST(RegistryTables, AnEntryServesEveryTypeWithTheName) {
    const RecordRegistry& r = installedRegistry();
    // One getter entry per name serves every class; resolve against a class's schema must find the
    // member for each class that declares produto.
    const RecordGetterFn* produto = r.getters().find("produto");
    ASSERT_NE(produto, nullptr);
    EXPECT_EQ(produto->name(), "memberGetter_produto");
    EXPECT_EQ(r.getters().find("==")->name(), "memberGetter_equals");
    EXPECT_EQ(r.setters().find("markupminimo=")->name(), "memberSetter_markupminimo");
    for (const char* type : {"IOE", "Prod", "CobrancaAdicional"}) {
        const RecordClassInfo& c = classNamed(type);
        const RecordSchema& schema =
            registeredRecordTypes()[static_cast<size_t>(c.classIndex())].schema();
        EXPECT_NE(produto->resolve(schema), nullptr) << type;
    }
}

}  // namespace
}  // namespace morvane
