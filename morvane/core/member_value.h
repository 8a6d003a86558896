#pragma once
// The dynamic value that passes through by-name reads and writes. Every
// constructor is explicit and exact: an integer never turns into a real or a
// boolean, a C string never into a boolean.

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "morvane/core/date_time.h"
#include "morvane/core/json.h"

namespace morvane {

class Model;
class MemberValue;
class BoundCallable;

// A type value: compared by name, named in messages. Names are static text.
struct TypeId {
    std::string_view name;
    friend bool operator==(TypeId a, TypeId b) { return a.name == b.name; }
};

// A list as records hold it: shared, so a by-name read hands out the same
// list object the record keeps. The element type is what a write is tested
// against ("dynamic" takes any list).
struct MemberList {
    TypeId elementType{"dynamic"};
    std::vector<MemberValue> items;
};

using RecordPtr = std::shared_ptr<Model>;
using ListPtr = std::shared_ptr<MemberList>;
using MapPtr = std::shared_ptr<Json>;
using CallablePtr = std::shared_ptr<const BoundCallable>;

enum class ValueKind { Null, Bool, Int, Real, Text, Date, List, Map, Record, Callable, Type };

class MemberValue {
public:
    MemberValue() = default;
    explicit MemberValue(std::nullptr_t) {}
    template <std::same_as<bool> B>
    explicit MemberValue(B b) : v_(b) {}
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char> && std::is_signed_v<I>)
    explicit MemberValue(I i) : v_(static_cast<int64_t>(i)) {}
    template <std::floating_point F>
    explicit MemberValue(F d) : v_(static_cast<double>(d)) {}
    explicit MemberValue(std::string s) : v_(std::move(s)) {}
    explicit MemberValue(std::string_view s) : v_(std::string(s)) {}
    explicit MemberValue(const char* s) : v_(std::string(s)) {}
    explicit MemberValue(DateTime d) : v_(d) {}
    explicit MemberValue(ListPtr l);
    explicit MemberValue(MapPtr m);
    explicit MemberValue(RecordPtr r);
    explicit MemberValue(CallablePtr c);
    explicit MemberValue(TypeId t) : v_(t) {}

    // Wraps an optional field value: nullopt becomes null.
    template <class T>
    static MemberValue of(const std::optional<T>& o) {
        return o ? MemberValue(*o) : MemberValue();
    }

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isNull() const { return kind() == ValueKind::Null; }
    bool isBool() const { return kind() == ValueKind::Bool; }
    bool isInt() const { return kind() == ValueKind::Int; }
    bool isReal() const { return kind() == ValueKind::Real; }
    bool isText() const { return kind() == ValueKind::Text; }
    bool isDate() const { return kind() == ValueKind::Date; }
    bool isList() const { return kind() == ValueKind::List; }
    bool isMap() const { return kind() == ValueKind::Map; }
    bool isRecord() const { return kind() == ValueKind::Record; }
    bool isCallable() const { return kind() == ValueKind::Callable; }
    bool isType() const { return kind() == ValueKind::Type; }

    // Accessors throw TypeError on the wrong kind.
    bool asBool() const;
    int64_t asInt() const;
    double asReal() const;
    const std::string& asText() const;
    const DateTime& asDate() const;
    const ListPtr& asList() const;
    const MapPtr& asMap() const;
    const RecordPtr& asRecord() const;
    const CallablePtr& asCallable() const;
    TypeId asType() const;

    // Calls a callable value; TypeError if this is not one.
    MemberValue operator()(std::span<const MemberValue> args = {}) const;
    MemberValue operator()(const MemberValue& arg) const { return (*this)(std::span(&arg, 1)); }

    // Same kind and same value; lists, maps, records and callables by identity.
    friend bool operator==(const MemberValue& a, const MemberValue& b);

    static std::string_view kindName(ValueKind k);

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, DateTime, ListPtr, MapPtr,
                 RecordPtr, CallablePtr, TypeId>
        v_;
};

// A member operation bound to a record; calling it runs the operation.
class BoundCallable {
public:
    virtual ~BoundCallable() = default;
    virtual std::string_view name() const = 0;
    virtual MemberValue call(std::span<const MemberValue> args) const = 0;
};

}  // namespace morvane
