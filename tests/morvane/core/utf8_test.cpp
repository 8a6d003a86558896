#include "morvane/core/utf8.h"

#include <gtest/gtest.h>

#include "morvane/models/mesa.h"
#include "morvane/models/prod.h"

namespace morvane {
namespace {

constexpr const char* kFffd = "\xEF\xBF\xBD";

std::string fffd(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kFffd;
    return s;
}

TEST(Utf8, WellFormedTextIsKeptByteForByte) {
    for (const char* ok : {"", "Café", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF" /* U+10FFFF */,
                           "\xED\x9F\xBF" /* U+D7FF */, "\xEE\x80\x80" /* U+E000 */,
                           "\xEF\xBF\xBD"}) {
        EXPECT_TRUE(isValidUtf8(ok)) << ok;
        EXPECT_EQ(toValidUtf8(ok), ok);
    }
}

// One U+FFFD per maximal ill-formed subpart: a cut sequence is one
// character, a byte that can start nothing is one each.
TEST(Utf8, EachIllFormedPartBecomesOneReplacementCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"Caf\xC3", "Caf" + fffd(1)},
        {"\xC3" "Caf", fffd(1) + "Caf"},
        {"a\x80z", "a" + fffd(1) + "z"},
        {"\xFF\xFE", fffd(2)},
        {"\xC0\xAF", fffd(2)},          // overlong "/"
        {"\xE0\x80\xAF", fffd(3)},      // overlong, three bytes
        {"\xED\xA0\x80", fffd(3)},      // a surrogate
        {"\xF4\x90\x80\x80", fffd(4)},  // above U+10FFFF
        {"\xF5\x80", fffd(2)},
        {"\xE2\x82" "x", fffd(1) + "x"},
        {"\xF0\x9F\x98!", fffd(1) + "!"},
        {"\xF0\x9F\x98", fffd(1)},
        {"\xE2\x82\xAC\xE2\x82", "\xE2\x82\xAC" + fffd(1)},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_FALSE(isValidUtf8(in)) << out;
        EXPECT_EQ(toValidUtf8(in), out);
        EXPECT_TRUE(isValidUtf8(toValidUtf8(in)));
    }
}

// A record's texts are whatever bytes code stored; the JSON form always
// dumps.
TEST(RecordJsonText, IllFormedUtf8IsWrittenAsReplacementCharacters) {
    Prod p;
    p.cod = 1;
    p.produto = "Caf\xC3";                     // set directly
    p.setMember("obs", MemberValue("x\xFFy"));  // and by name
    p.codind = "Café";
    Json j;
    std::string text;
    ASSERT_NO_THROW(j = p.toJson());
    ASSERT_NO_THROW(text = j.dump());
    EXPECT_EQ(j["produto"], "Caf" + fffd(1));
    EXPECT_EQ(j["obs"], "x" + fffd(1) + "y");
    EXPECT_EQ(j["codind"], "Café");
    EXPECT_EQ(p.produto, "Caf\xC3") << "the record keeps what it was given";
    EXPECT_EQ(p.copyRecord()->produto, "Caf" + fffd(1));
    EXPECT_EQ(Json::parse(text), j);

    // A nested record's texts as well.
    auto cli = std::make_shared<Cli>();
    cli->cli = "\xE2\x82";
    Mesa m;
    m.garcom = "Rui";
    m.cli = cli;
    ASSERT_NO_THROW(text = m.toJson().dump());
    EXPECT_EQ(text, R"({"cli":{"cli":")" + fffd(1) + R"("},"garcom":"Rui"})");
}

}  // namespace
}  // namespace morvane
