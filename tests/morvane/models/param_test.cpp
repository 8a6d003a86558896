/*
 * Checks Param, a record of 179 nullable members in which only param is required on read. A new
 * record holds param = 1 and leaves every other member null. The reader and copy instead fill each
 * absent member with 0, 0.0 or "" by its declared type. Reading truncates fractional numbers,
 * refuses mistyped or out-of-range values, and checks members in declaration order.
 */
#include "morvane/models/param.h"

#include <gtest/gtest.h>

#include "commercial_test_support.h"

namespace morvane {
namespace {

using testing::expectThrowWith;
using testing::expectWrites;
using testing::keysOf;
using testing::WriteCase;

TEST(Param, NewRecordHoldsOnlyParamOne) {
    Param p;
    EXPECT_EQ(p.toJson().dump(), R"({"param":1})");
    for (const FieldSpec& f : Param::recordSchema().fields()) {
        if (f.name == "param") continue;
        EXPECT_TRUE(p.getMember(f.name).isNull()) << f.name;
    }
}

TEST(Param, FieldTableHasItsDeclaredKinds) {
    const RecordSchema& s = Param::recordSchema();
    // 179 = 26 int + 21 double + 132 String, so the three counts cover every field, and none is
    // final.
    ASSERT_EQ(s.fields().size(), 179u);
    int ints = 0, reals = 0, texts = 0;
    for (const FieldSpec& f : s.fields()) {
        EXPECT_TRUE(f.nullable) << f.name;
        EXPECT_FALSE(f.isFinal) << f.name;
        ints += f.typeName == "int";
        reals += f.typeName == "double";
        texts += f.typeName == "String";
    }
    EXPECT_EQ(ints, 26);
    EXPECT_EQ(reals, 21);
    EXPECT_EQ(texts, 132);
    EXPECT_EQ(s.fields().front().name, "param");
    EXPECT_EQ(s.fields().back().name, "obsped");
    EXPECT_TRUE(s.declaresConstructor());
    EXPECT_FALSE(s.hasFromJsonFactory());
}

TEST(Param, ReadOfParamAloneFillsEveryDefaultAndWritesAllKeysInOrder) {
    auto p = ParamFromJson(Json{{"param", 1}});
    const Json out = ParamToJson(*p);
    const RecordSchema& s = Param::recordSchema();
    ASSERT_EQ(out.size(), 179u);
    std::vector<std::string> names;
    for (const FieldSpec& f : s.fields()) names.emplace_back(f.name);
    EXPECT_EQ(keysOf(out), names);
    // The written kind follows the declared type: 0 for int, 0.0 for double.
    for (const FieldSpec& f : s.fields()) {
        const Json& v = out[std::string(f.name)];
        // param keeps the 1 it was read with; every other key holds its type's zero.
        if (f.name == "param") {
            EXPECT_EQ(v.dump(), "1");
        } else if (f.typeName == "int") {
            EXPECT_EQ(v.dump(), "0") << f.name;
        } else if (f.typeName == "double") {
            EXPECT_EQ(v.dump(), "0.0") << f.name;
        } else {
            EXPECT_EQ(v.dump(), R"("")") << f.name;
        }
    }
}

TEST(Param, ReaderConversionsAndFailures) {
    // Truncation goes toward zero, so 7.9 becomes 7 and -3.9 becomes -3. The integer 2 given for
    // the double juros reads back as 2.0.
    auto p = ParamFromJson(Json{{"param", 7.9}, {"matr", -3.9}, {"juros", 2}});
    EXPECT_EQ(p->param, 7);
    EXPECT_EQ(p->matr, -3);
    EXPECT_EQ(p->getMember("juros"), MemberValue(2.0));

    expectThrowWith<MissingRequiredKeysException>([] { ParamFromJson(Json::object()); },
                                                  "Required keys are missing: param.");
    EXPECT_THROW(ParamFromJson(Json{{"param", 1}, {"apcife", 5}}), TypeError);
    EXPECT_THROW(ParamFromJson(Json{{"param", 1}, {"matr", "5"}}), TypeError);
    EXPECT_THROW(ParamFromJson(Json{{"param", 1}, {"matr", true}}), TypeError);
    // 1e20 lies outside the int range, so it is refused instead of truncated.
    EXPECT_THROW(ParamFromJson(Json{{"param", 1}, {"matr", 1e20}}), TypeError);
    // The first wrong member in declaration order decides, not in map order.
    const std::string msg = testing::messageOf([] {
        ParamFromJson(Json{{"param", 1}, {"obsped", 1}, {"apcife", 2}});
    });
    EXPECT_NE(msg.find("'apcife'"), std::string::npos) << msg;
}

// A null param reads as unset and is omitted on write, leaving 178 keys. copy then fails because
// param is required.
TEST(Param, NullParamStaysNullAndItsCopyFails) {
    auto p = ParamFromJson(Json{{"param", nullptr}});
    EXPECT_FALSE(p->param.has_value());
    const Json out = p->toJson();
    EXPECT_FALSE(out.contains("param"));
    EXPECT_EQ(out.size(), 178u);
    expectThrowWith<MissingRequiredKeysException>([&] { p->copy(); },
                                                  "Required keys are missing: param.");
}

// The copy holds defaults the original lacks: c->matr is 0 while p.matr stays unset.
TEST(Param, CopyOfNewRecordGetsReaderDefaults) {
    Param p;
    auto c = p.copyRecord();
    EXPECT_EQ(c->param, 1);
    EXPECT_EQ(c->matr, 0);
    EXPECT_EQ(c->juros, 0.0);
    EXPECT_EQ(c->obsped, "");
    EXPECT_FALSE(p.matr.has_value());
}

TEST(Param, ByNameWritesTestTheDeclaredType) {
    Param p;
    // Each write must match the declared type: no int for a double, no double or text for an int,
    // no bool for a text. Null is taken by every member, param included.
    expectWrites(p, {
                        {"juros", MemberValue(2), false},
                        {"juros", MemberValue(2.0), true},
                        {"matr", MemberValue(2.0), false},
                        {"matr", MemberValue("2"), false},
                        {"matr", MemberValue(2), true},
                        {"apcife", MemberValue(true), false},
                        {"apcife", MemberValue("S"), true},
                        {"param", MemberValue(), true},
                        {"juros", MemberValue(), true},
                    });
    // Only declared fields are reachable by name, so a method name or another record's member
    // raises NoSuchMemberError.
    EXPECT_THROW(p.setMember("getTitle", MemberValue("x")), NoSuchMemberError);
    EXPECT_THROW(p.getMember("precodevendapadrao"), NoSuchMemberError);
}

TEST(Param, PickerAccessors) {
    Param p;
    EXPECT_EQ(p.getCodField(), MemberValue(0));
    EXPECT_EQ(p.getTitle(), "");
    EXPECT_EQ(p.getDescField(), MemberValue(""));
    EXPECT_EQ(p.getSecField(), MemberValue(""));
    EXPECT_EQ(p.getAuxField(), MemberValue(""));
    // filterFields hands back its own list, so pushing onto it leaves the next call empty.
    auto list = p.filterFields();
    EXPECT_TRUE(list.empty());
    list.push_back("x");
    EXPECT_TRUE(p.filterFields().empty());
}

}  // namespace
}  // namespace morvane
