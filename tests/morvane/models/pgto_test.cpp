/*
 * Checks the Pgto payment record's reader, writer, copy, by-name setter and picker accessors
 * against fixed expectations. A record built without JSON writes only id_oe, id_pg and data.
 * PgtoFromJson needs those three present and non-null, and turns other absent members into zero,
 * empty text or null. Errors from reading or setting card members name the key but never repeat
 * its value.
 */
#include "morvane/models/pgto.h"

#include <gtest/gtest.h>

#include "commercial_test_support.h"

namespace morvane {
namespace {

using testing::expectWrites;
using testing::keysOf;

// Valid timestamp text, reused by every read that needs a well-formed data member.
const char* const kDate = "2025-05-26T14:03:09.120";

// A record built without JSON starts at id_oe -1 and id_pg 1, and the schema reports no declared
// constructor.
TEST(Pgto, NewRecordHoldsItsInitialValues) {
    Pgto p;
    EXPECT_EQ(p.id_oe, -1);
    EXPECT_EQ(p.id_pg, 1);
    EXPECT_FALSE(p.data.isUtc());
    const Json out = p.toJson();
    // The comparison is between ordered vectors, so both the set of keys and their order are
    // pinned.
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id_oe", "id_pg", "data"}));
    EXPECT_FALSE(Pgto::recordSchema().declaresConstructor());
}

TEST(Pgto, MinimalReadKeepsTheThreeNullableMembersNull) {
    auto p = PgtoFromJson(Json{{"id_oe", 5}, {"id_pg", 2}, {"data", kDate}, {"data_pg", nullptr}});
    EXPECT_EQ(p->ent, 0);
    EXPECT_EQ(p->valor_pg, 0.0);
    EXPECT_EQ(p->dep, "");
    EXPECT_FALSE(p->data_pg.has_value());
    EXPECT_FALSE(p->prazo.has_value());
    EXPECT_FALSE(p->entd.has_value());
    // The expected keys are the schema's written names in schema order, minus the three nullable
    // members that stay null and so are not written.
    std::vector<std::string> want;
    for (const auto& n : testing::writtenFieldNames(Pgto::recordSchema()))
        if (n != "data_pg" && n != "prazo" && n != "entd") want.push_back(n);
    EXPECT_EQ(keysOf(p->toJson()), want);
    // Pins the count, so adding or dropping a written member makes this test fail until it is
    // updated.
    EXPECT_EQ(want.size(), 19u);
}

TEST(Pgto, ReaderConversionsAndErrors) {
    auto p = PgtoFromJson(
        Json{{"id_oe", 5}, {"id_pg", 2}, {"data", kDate}, {"prazo", 30.0}, {"valor_pg", 10}});
    // prazo is an integer member, so 30.0 reads as 30. valor_pg is a real, so the integer 10 is
    // taken and written back as 10.0.
    EXPECT_EQ(p->prazo, 30);
    EXPECT_EQ(p->toJson()["valor_pg"].dump(), "10.0");

    // No key checks here: absent and null members are type errors.
    const std::vector<Json> bad = {
        Json{{"id_oe", 5}, {"data", kDate}},
        Json{{"id_oe", nullptr}, {"id_pg", 2}, {"data", kDate}},
        Json{{"id_oe", 5}, {"id_pg", 2}},
        Json{{"id_oe", 5}, {"id_pg", 2}, {"data", nullptr}},
        Json{{"id_oe", 5}, {"id_pg", 2}, {"data", kDate}, {"codfunc", 12}},
    };
    // The cases are: id_pg missing, id_oe null, data missing, data null, and a number given for
    // codfunc. Each must raise TypeError specifically; no exception, or any other exception,
    // counts as a failure.
    for (const Json& m : bad) {
        try {
            PgtoFromJson(m);
            ADD_FAILURE() << m.dump();
        } catch (const TypeError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << m.dump() << ": " << e.what();
        }
    }
    // Text of the right JSON kind that does not parse as a date fails with FormatException instead
    // of TypeError.
    EXPECT_THROW(PgtoFromJson(Json{{"id_oe", 5}, {"id_pg", 2}, {"data", "x"}}), FormatException);
}

// Neither the read error for cartao nor the by-name write error for cartaonsu may contain the
// card-like digits; each must contain the member name.
TEST(Pgto, CardDataNeverShowsInErrors) {
    const std::string card = "4111111111111111";
    const std::string read = testing::messageOf([&] {
        PgtoFromJson(
            Json{{"id_oe", 5}, {"id_pg", 2}, {"data", kDate}, {"cartao", 4111111111111111}});
    });
    EXPECT_NE(read.find("cartao"), std::string::npos);
    EXPECT_EQ(read.find(card), std::string::npos) << read;
    Pgto p;
    const std::string write = testing::messageOf(
        [&] { p.setMember("cartaonsu", MemberValue(int64_t{4111111111111111})); });
    EXPECT_NE(write.find("cartaonsu"), std::string::npos);
    EXPECT_EQ(write.find(card), std::string::npos) << write;
}

// A copy keeps the nulls of prazo, entd and data_pg, the ids and the date. ent and nome come back
// as 0 and empty text.
TEST(Pgto, CopyKeepsNullPrazoAndEntd) {
    Pgto p;
    auto c = p.copyRecord();
    EXPECT_EQ(c->id_oe, -1);
    EXPECT_EQ(c->id_pg, 1);
    EXPECT_EQ(c->data, p.data);
    EXPECT_EQ(c->ent, 0);
    EXPECT_EQ(c->nome, "");
    EXPECT_FALSE(c->prazo.has_value());
    EXPECT_FALSE(c->entd.has_value());
    EXPECT_FALSE(c->data_pg.has_value());
}

// Each row gives member, value and whether the write is accepted. codfunc takes text but not an
// int, valor_pg takes a real but not an int, and prazo takes an int but not a DateTime. id_pg and
// data refuse null, while ent accepts it.
TEST(Pgto, ByNameWrites) {
    Pgto p;
    expectWrites(p, {
                        {"codfunc", MemberValue(5), false},
                        {"codfunc", MemberValue("5"), true},
                        {"valor_pg", MemberValue(10), false},
                        {"valor_pg", MemberValue(10.0), true},
                        {"id_pg", MemberValue(), false},
                        {"data", MemberValue(), false},
                        {"prazo", MemberValue(DateTime::parse(kDate)), false},
                        {"prazo", MemberValue(30), true},
                        {"ent", MemberValue(), true},
                    });
}

// All four picker fields yield empty text, the title is empty and no filter fields are declared.
TEST(Pgto, PickerAccessorsAreEmptyTexts) {
    Pgto p;
    for (const MemberValue& v :
         {p.getCodField(), p.getDescField(), p.getAuxField(), p.getSecField()})
        EXPECT_EQ(v, MemberValue(""));
    EXPECT_EQ(p.getTitle(), "");
    EXPECT_TRUE(p.filterFields().empty());
}

}  // namespace
}  // namespace morvane
