/*
 * Exercises IOE: the constructor's initial values, reading with defaults and its errors, writing
 * back, the computed getvalortotal, copying, by-name writes and the picker accessors. The
 * constructor and the reader give id_item different defaults, so new and read records are checked
 * apart. Reader errors are checked in the order they are raised: missing keys, then null values,
 * then type and format failures.
 */
#include "morvane/models/ioe.h"

#include <gtest/gtest.h>

#include "commercial_test_support.h"

namespace morvane {
namespace {

using testing::expectThrowWith;
using testing::expectWrites;
using testing::keysOf;

// A local time with no zone suffix; it passes unchanged through a read and a write.
const char* const kDate = "2025-05-26T14:03:09.120";

// The constructor stamps data with the current local time, so the test brackets it between two
// now() readings and does not compare it exactly.
TEST(IOE, NewRecordHoldsItsInitialValues) {
    const int64_t before = DateTime::now().micros();
    IOE i;
    const int64_t after = DateTime::now().micros();
    EXPECT_EQ(i.id_oe, -1);
    EXPECT_EQ(i.id_item, 1);
    EXPECT_FALSE(i.data.isUtc());
    EXPECT_GE(i.data.micros(), before);
    EXPECT_LE(i.data.micros(), after);
    const Json out = i.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id_oe", "data", "id_item"}));
    EXPECT_EQ(out["data"], i.data.toIso8601());
    EXPECT_EQ(out["data"].get<std::string>().back() == 'Z', false);
}

TEST(IOE, MinimalReadFillsDefaultsAndWritesAllButDataentr) {
    // 7.9 truncates to id_oe 7.
    auto i = IOEFromJson(Json{{"id_oe", 7.9}, {"data", kDate}});
    EXPECT_EQ(i->id_oe, 7);
    EXPECT_EQ(i->id_item, 0);  // the reader's default, not the constructor's 1
    EXPECT_FALSE(i->dataentr.has_value());
    EXPECT_EQ(i->quant, 0.0);
    EXPECT_EQ(i->produto, "");
    const Json out = i->toJson();
    std::vector<std::string> want = testing::writtenFieldNames(IOE::recordSchema());
    // dataentr was absent, so it stays unset and is written only when set. That leaves 22 of the
    // 23 names.
    want.erase(want.begin() + 2);  // dataentr
    EXPECT_EQ(keysOf(out), want);
    EXPECT_EQ(out.size(), 22u);
    EXPECT_EQ(out["data"], kDate);
    // Zero defaults keep their declared kind: the double writes as 0.0 and the int as 0.
    EXPECT_EQ(out["quant"].dump(), "0.0");
    EXPECT_EQ(out["id_item"].dump(), "0");
}

TEST(IOE, ReaderErrorsInTheirOrder) {
    using Fn = std::function<void()>;
    expectThrowWith<MissingRequiredKeysException>(Fn([] { IOEFromJson(Json::object()); }),
                                                  "Required keys are missing: id_oe.");
    // The key check comes before the null-value check.
    expectThrowWith<MissingRequiredKeysException>(Fn([] {
                                                      IOEFromJson(Json{{"data", nullptr}});
                                                  }),
                                                  "Required keys are missing: id_oe.");
    expectThrowWith<DisallowedNullValueException>(
        Fn([] {
            IOEFromJson(Json{{"id_oe", 1}, {"data", nullptr}});
        }),
        "These keys had `null` values, which is not allowed: [data]");
    // Named in the map's own order.
    expectThrowWith<DisallowedNullValueException>(
        Fn([] {
            IOEFromJson(Json{{"dataentr", nullptr}, {"id_oe", 1}, {"data", nullptr}});
        }),
        "These keys had `null` values, which is not allowed: [dataentr, data]");
    expectThrowWith<DisallowedNullValueException>(
        Fn([] {
            IOEFromJson(Json{{"id_oe", 1}, {"data", kDate}, {"dataentr", nullptr}});
        }),
        "These keys had `null` values, which is not allowed: [dataentr]");

    // A null id_oe gets past the key check but fails as a type. An absent data also fails as a
    // type, not as a missing key.
    EXPECT_THROW(IOEFromJson(Json{{"id_oe", nullptr}, {"data", kDate}}), TypeError);
    EXPECT_THROW(IOEFromJson(Json{{"id_oe", 1}}), TypeError);
    EXPECT_THROW(IOEFromJson(Json{{"id_oe", "7"}, {"data", kDate}}), TypeError);
    // Only ISO 8601 text parses; a day-first date raises FormatException.
    EXPECT_THROW(IOEFromJson(Json{{"id_oe", 1}, {"data", "26/05/2025"}}), FormatException);
}

// getvalortotal multiplies precodevenda by quant with no rounding, so 0.1 × 3 gives
// 0.30000000000000004. An unset factor gives 0, and the stored valor and valortotal of 99 never
// count.
TEST(IOE, GetvalortotalIsNotRounded) {
    struct Case {
        std::optional<double> preco, quant;
        double want;
    };
    const std::vector<Case> cases = {
        {2.5, 3.0, 7.5},          {1.005, 1.0, 1.005},      {0.1, 3.0, 0.30000000000000004},
        {std::nullopt, 3.0, 0.0}, {2.5, std::nullopt, 0.0},
    };
    for (const Case& c : cases) {
        auto i = std::make_shared<IOE>();
        i->precodevenda = c.preco;
        i->quant = c.quant;
        i->valor = 99.0;
        i->valortotal = 99.0;
        EXPECT_EQ(i->getvalortotal(), c.want);
        EXPECT_EQ(i->getMember("getvalortotal"), MemberValue(c.want));
    }
    IOE i;
    // The computed value can be read by name but not written.
    EXPECT_THROW(i.setMember("getvalortotal", MemberValue(1.0)), NoSuchMemberError);
}

// The copy fills reader defaults, so cod, valor and canc come back as 0, 0.0 and "". id_item keeps
// 1 because it is always written.
TEST(IOE, CopyOfNewRecord) {
    IOE i;
    auto c = i.copyRecord();
    EXPECT_EQ(c->id_oe, -1);
    EXPECT_EQ(c->id_item, 1);
    EXPECT_EQ(c->data, i.data);
    EXPECT_EQ(c->cod, 0);
    EXPECT_EQ(c->valor, 0.0);
    EXPECT_EQ(c->canc, "");
    EXPECT_FALSE(c->dataentr.has_value());
}

// Each write must match the declared type exactly: an int is refused for the double quant, and
// text for the int codfunc. id_oe, id_item and data refuse null, and data takes a DateTime but not
// its text.
TEST(IOE, ByNameWrites) {
    IOE i;
    expectWrites(i, {
                        {"quant", MemberValue(2), false},
                        {"quant", MemberValue(2.0), true},
                        {"id_item", MemberValue(), false},
                        {"id_oe", MemberValue(), false},
                        {"id_oe", MemberValue(3.0), false},
                        {"id_oe", MemberValue(3), true},
                        {"data", MemberValue(), false},
                        {"data", MemberValue(kDate), false},
                        {"data", MemberValue(DateTime::parse(kDate)), true},
                        {"dataentr", MemberValue(), true},
                        {"codfunc", MemberValue("12"), false},
                        {"codfunc", MemberValue(12), true},
                        {"produto", MemberValue(), true},
                    });
}

TEST(IOE, PickerAccessors) {
    IOE i;
    EXPECT_EQ(i.getCodField(), MemberValue(0));
    EXPECT_EQ(i.getTitle(), "");
    EXPECT_EQ(i.getDescField(), MemberValue(""));
    EXPECT_EQ(i.getAuxField(), MemberValue(""));
    EXPECT_EQ(i.getSecField(), MemberValue(""));
    EXPECT_TRUE(i.filterFields().empty());
}

}  // namespace
}  // namespace morvane
