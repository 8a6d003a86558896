#pragma once
// Checks a record's whole JSON contract against a hand-written field table,
// one row per field in declaration order: first the declaration itself
// (name, declared type, reader and writer rule, required and non-null keys),
// then what the generated reader and writer really do with each field.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commercial_test_support.h"
#include "morvane/core/date_time.h"
#include "morvane/core/errors.h"
#include "morvane/core/field_table.h"
#include "morvane/core/json.h"
#include "morvane/models/model.h"

namespace morvane::testing {

// What the reader makes of a key that is absent or holds null.
enum class Reads : uint8_t {
    Null,              // null
    Zero,              // 0 or 0.0, by the declared type
    Empty,             // ""
    F,                 // "F"
    N,                 // "N"
    NotRead,           // the key is ignored: the member keeps its initial value
    Fails,             // absent or null: a type error
    Required,          // the key must be present; null stays null
    RequiredNonNull,   // the key must be present; null is a type error
    FailsNullRefused,  // absent: a type error; null: the null-value error
    NullRefused,       // absent: null; null: the null-value error
};

// When the writer writes the key.
enum class Writes : uint8_t {
    Always,  // null as JSON null
    IfSet,   // left out while null
    Never,
};

struct FieldRow {
    std::string_view name;
    // As declared: "int", "double?", "List<CondicaoDePgto>"; "?" admits null;
    // "final " has no by-name write.
    std::string_view type;
    Reads reads;
    Writes writes;
};

// A value of a declared type, as a by-name write gives it and as the JSON
// form spells it.
struct Sample {
    MemberValue value;
    Json json;
};
// Samples of declared types beyond the scalars (a nested record), by type
// name without "?".
using ExtraSamples = std::map<std::string, std::function<Sample()>, std::less<>>;

namespace field_table_detail {

inline std::string_view baseType(std::string_view declared) {
    if (declared.starts_with("final ")) declared.remove_prefix(6);
    if (declared.ends_with('?')) declared.remove_suffix(1);
    return declared;
}

inline bool admitsNull(std::string_view declared) { return declared.ends_with('?'); }

inline std::optional<Sample> sampleOf(std::string_view declared, const ExtraSamples& extra) {
    const std::string_view t = baseType(declared);
    if (t == "int") return Sample{MemberValue(int64_t{7}), Json(7)};
    if (t == "double") return Sample{MemberValue(2.5), Json(2.5)};
    if (t == "String") return Sample{MemberValue("x"), Json("x")};
    if (t == "DateTime") {
        const char* text = "2024-02-29T10:00:00.000Z";
        return Sample{MemberValue(DateTime::parse(text)), Json(text)};
    }
    if (auto it = extra.find(t); it != extra.end()) return it->second();
    return std::nullopt;
}

inline In declaredIn(Reads r) {
    switch (r) {
        case Reads::Null:
        case Reads::Required:
        case Reads::NullRefused: return In::Null;
        case Reads::Zero: return In::Zero;
        case Reads::Empty: return In::Empty;
        case Reads::F: return In::F;
        case Reads::N: return In::N;
        case Reads::NotRead: return In::NotRead;
        case Reads::Fails:
        case Reads::RequiredNonNull:
        case Reads::FailsNullRefused: return In::Fail;
    }
    return In::Null;
}

inline Out declaredOut(Writes w) {
    switch (w) {
        case Writes::Always: return Out::Always;
        case Writes::IfSet: return Out::IfSet;
        case Writes::Never: return Out::Never;
    }
    return Out::Never;
}

inline bool isRequired(Reads r) { return r == Reads::Required || r == Reads::RequiredNonNull; }
inline bool refusesNull(Reads r) {
    return r == Reads::FailsNullRefused || r == Reads::NullRefused;
}

inline std::string declaredTypeOf(const FieldSpec& f) {
    return (f.isFinal ? "final " : "") + std::string(f.typeName) + (f.nullable ? "?" : "");
}

// Records by type, lists by element type and size, maps by content: what a
// fresh record and a record read back can share.
inline bool sameValue(const MemberValue& got, const MemberValue& want) {
    if (want.isRecord())
        return got.isRecord() && got.asRecord()->runtimeType() == want.asRecord()->runtimeType();
    if (want.isList())
        return got.isList() && got.asList()->elementType == want.asList()->elementType &&
               got.asList()->items.size() == want.asList()->items.size();
    if (want.isMap()) return got.isMap() && *got.asMap() == *want.asMap();
    return got == want;
}

enum class Failure { None, Type, MissingKeys, NullValue, Other };

struct Outcome {
    Failure failure = Failure::None;
    std::string message;
    RecordPtr record;
};

inline std::string_view failureName(Failure f) {
    switch (f) {
        case Failure::None: return "no failure";
        case Failure::Type: return "type error";
        case Failure::MissingKeys: return "missing-keys error";
        case Failure::NullValue: return "null-value error";
        case Failure::Other: return "other failure";
    }
    return "";
}

inline Outcome readWith(const RecordSchema& s, const Json& map) {
    Outcome o;
    try {
        RecordPtr r = s.make();
        s.readInto(*r, map);
        o.record = std::move(r);
    } catch (const MissingRequiredKeysException& e) {
        o = {Failure::MissingKeys, e.what(), nullptr};
    } catch (const DisallowedNullValueException& e) {
        o = {Failure::NullValue, e.what(), nullptr};
    } catch (const TypeError& e) {
        o = {Failure::Type, e.what(), nullptr};
    } catch (const std::exception& e) {
        o = {Failure::Other, e.what(), nullptr};
    }
    return o;
}

inline Json with(Json map, std::string_view key, Json value) {
    map[std::string(key)] = std::move(value);
    return map;
}

inline Json without(Json map, std::string_view key) {
    map.erase(std::string(key));
    return map;
}

inline MemberValue defaultOf(const FieldRow& row) {
    switch (row.reads) {
        case Reads::Zero:
            return baseType(row.type) == "double" ? MemberValue(0.0) : MemberValue(int64_t{0});
        case Reads::Empty: return MemberValue("");
        case Reads::F: return MemberValue("F");
        case Reads::N: return MemberValue("N");
        default: return MemberValue();
    }
}

inline void expectFailure(const Outcome& o, Failure want, const std::string& message = "") {
    EXPECT_EQ(failureName(o.failure), failureName(want)) << o.message;
    if (!message.empty() && o.failure == want) {
        EXPECT_EQ(o.message, message);
    }
}

inline void expectReads(const Outcome& o, std::string_view name, const MemberValue& want,
                        std::string_view what) {
    if (o.failure != Failure::None) {
        ADD_FAILURE() << what << ": " << failureName(o.failure) << ": " << o.message;
        return;
    }
    EXPECT_TRUE(sameValue(o.record->getMember(name), want)) << what;
}

}  // namespace field_table_detail

inline void expectFieldTable(const RecordSchema& s, std::span<const FieldRow> rows,
                             const ExtraSamples& extra = {}) {
    using namespace field_table_detail;
    const auto& fields = s.fields();
    ASSERT_EQ(fields.size(), rows.size()) << "number of fields";

    // The declaration.
    std::vector<std::string_view> required, nonNull;
    bool namesAgree = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FieldRow& row = rows[i];
        const FieldSpec& f = fields[i];
        SCOPED_TRACE(::testing::Message() << "field " << i + 1 << " " << row.name);
        EXPECT_EQ(f.name, row.name);
        namesAgree = namesAgree && f.name == row.name;
        EXPECT_EQ(declaredTypeOf(f), row.type);
        EXPECT_EQ(static_cast<int>(f.in), static_cast<int>(declaredIn(row.reads))) << "reader rule";
        EXPECT_EQ(static_cast<int>(f.out), static_cast<int>(declaredOut(row.writes)))
            << "writer rule";
        if (isRequired(row.reads)) required.push_back(row.name);
        if (refusesNull(row.reads)) nonNull.push_back(row.name);
    }
    EXPECT_EQ(s.requiredKeys(), required) << "required keys";
    std::vector<std::string_view> declaredNonNull = s.nonNullKeys();
    std::sort(declaredNonNull.begin(), declaredNonNull.end());
    std::sort(nonNull.begin(), nonNull.end());
    EXPECT_EQ(declaredNonNull, nonNull) << "keys that must not hold null";
    if (!namesAgree) return;  // the rows cannot be matched to the fields

    // The reader. The base map holds what the fields without a default need.
    Json base = Json::object();
    for (const FieldRow& row : rows) {
        if (row.reads == Reads::Required) base[std::string(row.name)] = nullptr;
        if (row.reads == Reads::Fails || row.reads == Reads::RequiredNonNull ||
            row.reads == Reads::FailsNullRefused) {
            auto sample = sampleOf(row.type, extra);
            ASSERT_TRUE(sample) << "no sample of " << row.type;
            base[std::string(row.name)] = sample->json;
        }
    }
    const RecordPtr fresh = s.make();
    const Outcome fromBase = readWith(s, base);
    ASSERT_EQ(failureName(fromBase.failure), failureName(Failure::None))
        << "base map " << base.dump() << ": " << fromBase.message;
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << "reading " << row.name);
        const std::string key(row.name);
        const auto sample = sampleOf(row.type, extra);
        const std::string missing = "Required keys are missing: " + key + ".";
        const std::string nullRefused =
            "These keys had `null` values, which is not allowed: [" + key + "]";
        switch (row.reads) {
            case Reads::Null:
            case Reads::Zero:
            case Reads::Empty:
            case Reads::F:
            case Reads::N:
                expectReads(fromBase, row.name, defaultOf(row), "absent");
                expectReads(readWith(s, with(base, key, nullptr)), row.name, defaultOf(row),
                            "null");
                break;
            case Reads::NotRead: {
                // Even a value of the member's own kind is ignored.
                const Json given = sample ? sample->json : Json::array({Json::object()});
                expectReads(fromBase, row.name, fresh->getMember(row.name), "absent");
                expectReads(readWith(s, with(base, key, given)), row.name,
                            fresh->getMember(row.name), "given");
                break;
            }
            case Reads::Fails:
                expectFailure(readWith(s, without(base, key)), Failure::Type);
                expectFailure(readWith(s, with(base, key, nullptr)), Failure::Type);
                break;
            case Reads::Required:
                expectReads(fromBase, row.name, MemberValue(), "null");
                expectFailure(readWith(s, without(base, key)), Failure::MissingKeys, missing);
                break;
            case Reads::RequiredNonNull:
                expectFailure(readWith(s, without(base, key)), Failure::MissingKeys, missing);
                expectFailure(readWith(s, with(base, key, nullptr)), Failure::Type);
                break;
            case Reads::FailsNullRefused:
                expectFailure(readWith(s, without(base, key)), Failure::Type);
                expectFailure(readWith(s, with(base, key, nullptr)), Failure::NullValue,
                              nullRefused);
                break;
            case Reads::NullRefused:
                expectReads(fromBase, row.name, MemberValue(), "absent");
                expectFailure(readWith(s, with(base, key, nullptr)), Failure::NullValue,
                              nullRefused);
                break;
        }
        // A value of the declared type is read under the member's own name.
        if (sample && row.reads != Reads::NotRead)
            expectReads(readWith(s, with(base, key, sample->json)), row.name, sample->value,
                        "given");
    }

    // The writer: first with every member that admits null set to null, then
    // with every member set to a value.
    RecordPtr w = s.make();
    for (const FieldRow& row : rows) {
        if (admitsNull(row.type) && !row.type.starts_with("final ")) {
            EXPECT_NO_THROW(w->setMember(row.name, MemberValue())) << row.name;
        }
    }
    const Json nulls = s.write(*w);
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << "writing " << row.name);
        const std::string key(row.name);
        const bool present = nulls.contains(key);
        if (row.writes == Writes::Never) {
            EXPECT_FALSE(present) << "written";
        } else if (admitsNull(row.type)) {
            EXPECT_EQ(present, row.writes == Writes::Always) << nulls.dump();
            if (present) {
                EXPECT_TRUE(nulls[key].is_null());
            }
        } else {
            EXPECT_TRUE(present) << "not written";
        }
    }
    std::vector<std::string> written;
    for (const FieldRow& row : rows) {
        if (row.writes != Writes::Never) written.emplace_back(row.name);
        if (row.type.starts_with("final ")) continue;
        if (auto sample = sampleOf(row.type, extra)) {
            EXPECT_NO_THROW(w->setMember(row.name, sample->value)) << row.name;
        }
    }
    const Json set = s.write(*w);
    EXPECT_EQ(keysOf(set), written) << "keys written, in order";
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << "writing " << row.name);
        const std::string key(row.name);
        const auto sample = sampleOf(row.type, extra);
        if (row.writes == Writes::Never || !sample || !set.contains(key)) continue;
        EXPECT_EQ(set[key].dump(), sample->json.dump());
    }
}

}  // namespace morvane::testing
