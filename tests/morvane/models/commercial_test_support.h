#pragma once
// Small helpers shared by the record tests of this folder.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "morvane/core/errors.h"
#include "morvane/core/json.h"
#include "morvane/models/model.h"

namespace morvane::testing {

inline std::vector<std::string> keysOf(const Json& map) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : map.items()) keys.push_back(k);
    return keys;
}

// The declared field names in declaration order, minus those never written.
inline std::vector<std::string> writtenFieldNames(const RecordSchema& s) {
    std::vector<std::string> names;
    for (const FieldSpec& f : s.fields())
        if (f.out != Out::Never) names.emplace_back(f.name);
    return names;
}

// Runs `fn` and checks that it throws E with exactly `message`.
template <class E>
void expectThrowWith(const std::function<void()>& fn, const std::string& message) {
    try {
        fn();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.what(), message);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "wrong exception kind: " << e.what();
    }
}

// A by-name write and whether the member takes it. A refused write must
// raise MemberTypeError and leave the member as it was.
struct WriteCase {
    std::string name;
    MemberValue value;
    bool accepted;
};

inline void expectWrites(Model& record, const std::vector<WriteCase>& cases) {
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MemberValue before = record.getMember(c.name);
        if (c.accepted) {
            EXPECT_NO_THROW(record.setMember(c.name, c.value));
            EXPECT_EQ(record.getMember(c.name), c.value);
        } else {
            EXPECT_THROW(record.setMember(c.name, c.value), MemberTypeError);
            EXPECT_EQ(record.getMember(c.name), before);
        }
    }
}

inline std::string messageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace morvane::testing
