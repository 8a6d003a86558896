/*
 * Checks Mesa, whose members are all nullable, read as null when absent and written only when set,
 * including a nested Cli record. The client is read by Cli's own reader and written in Cli's own
 * JSON form, so its defaults and reader failures pass through. A copy builds a new client instead
 * of sharing the old one.
 */
#include "morvane/models/mesa.h"

#include <gtest/gtest.h>

#include "commercial_test_support.h"

namespace morvane {
namespace {

using testing::expectWrites;
using testing::keysOf;

TEST(Mesa, EmptyMapReadsAllNullAndWritesEmpty) {
    auto m = MesaFromJson(Json::object());
    for (const FieldSpec& f : Mesa::recordSchema().fields())
        EXPECT_TRUE(m->getMember(f.name).isNull()) << f.name;
    EXPECT_EQ(m->toJson().dump(), "{}");
    EXPECT_EQ(Mesa().toJson().dump(), "{}");
}

TEST(Mesa, WritesOnlySetMembers) {
    Mesa m;
    m.garcom = "Rui";
    m.total = 12.5;
    // Keys come out in declaration order, not in the order they were set, so total precedes
    // garcom.
    EXPECT_EQ(m.toJson().dump(), R"({"total":12.5,"garcom":"Rui"})");
}

TEST(Mesa, ReaderConversionsAndErrors) {
    auto m = MesaFromJson(Json{{"total", 10}, {"pedido", 4.9}, {"data", "2024-02-29"}});
    // The integer total widens to 10.0, 4.9 truncates to pedido 4, and the date-only text gains
    // midnight and milliseconds when written.
    EXPECT_EQ(m->toJson().dump(), R"({"pedido":4,"data":"2024-02-29T00:00:00.000","total":10.0})");
    // The client must be a JSON object: text, a list or a number is refused, as are mistyped plain
    // members.
    for (const Json& bad : {Json{{"cli", "Ana"}}, Json{{"cli", Json::array()}}, Json{{"cli", 3}},
                            Json{{"garcom", 1}}, Json{{"pedido", "4"}}}) {
        EXPECT_THROW(MesaFromJson(bad), TypeError) << bad.dump();
    }
    EXPECT_THROW(MesaFromJson(Json{{"data", "amanhã"}}), FormatException);
    // The client's own reader failures pass through.
    EXPECT_THROW(MesaFromJson(Json{{"cli", {{"codcli", "12"}}}}), TypeError);
}

TEST(Mesa, ClientNestsInItsOwnJsonForm) {
    auto m =
        MesaFromJson(Json{{"codcli", 3}, {"cli", {{"codcli", 3}, {"cli", "Ana"}}}, {"obs", "x"}});
    ASSERT_TRUE(m->cli);
    EXPECT_EQ(m->cli->codcli, 3);
    EXPECT_EQ(m->cli->cli, "Ana");
    EXPECT_EQ(m->cli->loj, 0);  // read by the client's reader, defaults included
    const Json out = m->toJson();
    // The client's map matches CliToJson exactly and sits in place, after codcli and before obs.
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"codcli", "cli", "obs"}));
    EXPECT_EQ(out["cli"].dump(), CliToJson(*m->cli).dump());
    EXPECT_EQ(out.dump().rfind(R"({"codcli":3,"cli":{"codcli":3,"cli":"Ana",)", 0), 0u)
        << out.dump();
}

// The copied client is a different object, with the same JSON as the client's own copy. Its
// cobrancas list comes back empty although the original held an item, and a Mesa without a client
// copies to one without.
TEST(Mesa, CopyHoldsANewClientReadBack) {
    Mesa m;
    m.cli = std::make_shared<Cli>();
    m.cli->cli = "Ana";
    m.cli->cobrancas->items.emplace_back(RecordPtr(std::make_shared<CobrancaAdicional>()));
    auto c = m.copyRecord();
    ASSERT_TRUE(c->cli);
    EXPECT_NE(c->cli, m.cli);
    EXPECT_EQ(c->cli->cli, "Ana");
    EXPECT_EQ(c->cli->toJson().dump(), m.cli->copyRecord()->toJson().dump());
    EXPECT_TRUE(c->cli->cobrancas->items.empty());
    EXPECT_FALSE(Mesa().copyRecord()->cli);
}

TEST(Mesa, ByNameWrites) {
    Mesa m;
    auto client = std::make_shared<Cli>();
    // cli takes only a Cli record or null: a raw JSON map, another record type or text are
    // refused. total refuses an int.
    expectWrites(m, {
                        {"cli", MemberValue(std::make_shared<Json>(Json{{"cli", "Ana"}})), false},
                        {"cli", MemberValue(RecordPtr(std::make_shared<CondicaoDePgto>())), false},
                        {"cli", MemberValue("Ana"), false},
                        {"cli", MemberValue(RecordPtr(client)), true},
                        {"cli", MemberValue(), true},
                        {"total", MemberValue(12), false},
                        {"total", MemberValue(12.0), true},
                        {"data", MemberValue(), true},
                        {"pedido", MemberValue(), true},
                    });
    m.setMember("cli", MemberValue(RecordPtr(client)));
    // The same object, not a copy.
    EXPECT_EQ(m.getMember("cli").asRecord(), client);
    // cli is the tenth declared field, typed Cli, nullable and without type arguments.
    const FieldSpec& f = Mesa::recordSchema().fields()[9];
    EXPECT_EQ(f.name, "cli");
    EXPECT_EQ(f.typeName, "Cli");
    EXPECT_TRUE(f.nullable);
    EXPECT_FALSE(f.hasTypeArgs);
}

TEST(Mesa, PickerAccessorsAreEmptyTexts) {
    Mesa m;
    for (const MemberValue& v :
         {m.getCodField(), m.getDescField(), m.getAuxField(), m.getSecField()})
        EXPECT_EQ(v, MemberValue(""));
    EXPECT_EQ(m.getTitle(), "");
    EXPECT_TRUE(m.filterFields().empty());
}

}  // namespace
}  // namespace morvane
