#pragma once
// The machinery every record's JSON form and by-name access is generated
// from: one declaration per field (type, name, reader rule, writer rule) in an
// X-macro list, expanded once into the record's members and once into its
// schema, whose function pointers are instantiated per field from templates.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "morvane/core/errors.h"
#include "morvane/core/json.h"
#include "morvane/core/member_value.h"
#include "morvane/core/utf8.h"

namespace morvane {

// What the reader stores for a key that is absent or null.
enum class In : uint8_t {
    Null,     // null
    Zero,     // 0 or 0.0
    Empty,    // ""
    F,        // "F"
    N,        // "N"
    Fail,     // nothing: the read fails with a type error
    NotRead,  // the key is not read; the member keeps its initial value
};

// When the writer writes the key.
enum class Out : uint8_t { Always, IfSet, Never };

// Field value types as records declare them; a std::optional admits null.
using NInt = std::optional<int64_t>;
using NReal = std::optional<double>;
using NText = std::optional<std::string>;
using NDate = std::optional<DateTime>;
using Int = int64_t;
using Real = double;
using Text = std::string;
using Date = DateTime;
using AnyList = ListPtr;  // nullable list of any values

// ---- JSON conversions shared by the field kinds --------------------------

namespace json_read {
[[noreturn]] void wrongKind(std::string_view key, std::string_view want, const Json& got);
[[noreturn]] void missing(std::string_view key, std::string_view want);
int64_t toInt(const Json& v, std::string_view key);
double toReal(const Json& v, std::string_view key);
const std::string& toText(const Json& v, std::string_view key);
DateTime toDate(const Json& v, std::string_view key);
}  // namespace json_read

[[noreturn]] void refuseMemberValue(std::string_view member, std::string_view declared,
                                    bool nullable, const MemberValue& given);

// ---- Field traits ---------------------------------------------------------

template <class T>
struct ScalarTraits;

template <>
struct ScalarTraits<int64_t> {
    static constexpr std::string_view typeName = "int";
    static constexpr ValueKind kind = ValueKind::Int;
    static int64_t fromJson(const Json& v, std::string_view k) { return json_read::toInt(v, k); }
    static Json toJson(int64_t v) { return Json(v); }
    static int64_t fromValue(const MemberValue& v) { return v.asInt(); }
    static std::optional<int64_t> dflt(In in) {
        return in == In::Zero ? std::optional<int64_t>(0) : std::nullopt;
    }
};

template <>
struct ScalarTraits<double> {
    static constexpr std::string_view typeName = "double";
    static constexpr ValueKind kind = ValueKind::Real;
    static double fromJson(const Json& v, std::string_view k) { return json_read::toReal(v, k); }
    static Json toJson(double v) { return Json(v); }
    static double fromValue(const MemberValue& v) { return v.asReal(); }
    static std::optional<double> dflt(In in) {
        return in == In::Zero ? std::optional<double>(0.0) : std::nullopt;
    }
};

template <>
struct ScalarTraits<std::string> {
    static constexpr std::string_view typeName = "String";
    static constexpr ValueKind kind = ValueKind::Text;
    static const std::string& fromJson(const Json& v, std::string_view k) {
        return json_read::toText(v, k);
    }
    // Code can store any bytes in a text; the JSON form holds UTF-8 only, so
    // what is ill-formed is written as U+FFFD rather than left to fail the
    // writer's dump().
    static Json toJson(const std::string& v) {
        return isValidUtf8(v) ? Json(v) : Json(toValidUtf8(v));
    }
    static const std::string& fromValue(const MemberValue& v) { return v.asText(); }
    static std::optional<std::string> dflt(In in) {
        switch (in) {
            case In::Empty: return std::string();
            case In::F: return std::string("F");
            case In::N: return std::string("N");
            default: return std::nullopt;
        }
    }
};

template <>
struct ScalarTraits<DateTime> {
    static constexpr std::string_view typeName = "DateTime";
    static constexpr ValueKind kind = ValueKind::Date;
    static DateTime fromJson(const Json& v, std::string_view k) { return json_read::toDate(v, k); }
    static Json toJson(const DateTime& v) { return Json(v.toIso8601()); }
    static const DateTime& fromValue(const MemberValue& v) { return v.asDate(); }
    static std::optional<DateTime> dflt(In) { return std::nullopt; }
};

// Primary template: a never-null scalar.
template <class T>
struct FieldTraits {
    using S = ScalarTraits<T>;
    static constexpr bool nullable = false;
    static constexpr bool hasTypeArgs = false;
    static constexpr std::string_view typeName = S::typeName;
    static bool isNull(const T&) { return false; }
    static MemberValue get(const T& v) { return MemberValue(v); }
    static bool accepts(const MemberValue& v) { return v.kind() == S::kind; }
    static void assign(T& f, const MemberValue& v) { f = S::fromValue(v); }
    static void read(T& f, const Json* v, In in, std::string_view key) {
        if (v) {
            f = S::fromJson(*v, key);
        } else if (auto d = S::dflt(in)) {
            f = *d;
        } else {
            json_read::missing(key, typeName);
        }
    }
    static Json write(const T& f) { return S::toJson(f); }
};

template <class T>
struct FieldTraits<std::optional<T>> {
    using S = ScalarTraits<T>;
    static constexpr bool nullable = true;
    static constexpr bool hasTypeArgs = false;
    static constexpr std::string_view typeName = S::typeName;
    static bool isNull(const std::optional<T>& f) { return !f.has_value(); }
    static MemberValue get(const std::optional<T>& f) {
        return f ? MemberValue(*f) : MemberValue();
    }
    static bool accepts(const MemberValue& v) { return v.isNull() || v.kind() == S::kind; }
    static void assign(std::optional<T>& f, const MemberValue& v) {
        if (v.isNull()) f.reset();
        else f = S::fromValue(v);
    }
    static void read(std::optional<T>& f, const Json* v, In in, std::string_view key) {
        if (v) {
            f = S::fromJson(*v, key);
        } else if (in == In::Fail) {
            json_read::missing(key, typeName);
        } else {
            f = S::dflt(in);
        }
    }
    static Json write(const std::optional<T>& f) { return S::toJson(*f); }
};

// A nullable list of any values; outside every JSON form that has one.
template <>
struct FieldTraits<ListPtr> {
    static constexpr bool nullable = true;
    static constexpr bool hasTypeArgs = true;
    static constexpr std::string_view typeName = "List";
    static bool isNull(const ListPtr& f) { return !f; }
    static MemberValue get(const ListPtr& f) { return MemberValue(f); }
    static bool accepts(const MemberValue& v) { return v.isNull() || v.isList(); }
    static void assign(ListPtr& f, const MemberValue& v) {
        if (v.isNull()) f.reset();
        else f = v.asList();
    }
    static void read(ListPtr&, const Json*, In, std::string_view key) {
        throw StateError("list field '" + std::string(key) + "' has no JSON form");
    }
    static Json write(const ListPtr&) { return Json(); }
};

// ---- Schema ---------------------------------------------------------------

class Model;

struct FieldSpec {
    std::string_view name;
    In in;
    Out out;
    bool nullable;
    bool isFinal;
    bool hasTypeArgs;
    std::string_view typeName;  // declared type without its "?"
    bool (*isNull)(const Model&);
    MemberValue (*get)(const Model&);
    // Tests the value's type first; nullptr for a final field.
    void (*set)(Model&, const MemberValue&, std::string_view name);
    void (*read)(Model&, const Json* valueOrNull, In, std::string_view key);
    Json (*write)(const Model&);  // called only for a non-null value
};

template <class>
struct MemberPointer;
template <class R, class T>
struct MemberPointer<T R::*> {
    using Record = R;
    using Type = T;
};

template <auto M>
struct FieldOps {
    using R = typename MemberPointer<decltype(M)>::Record;
    using T = typename MemberPointer<decltype(M)>::Type;
    using Tr = FieldTraits<T>;
    static bool isNull(const Model& m) { return Tr::isNull(static_cast<const R&>(m).*M); }
    static MemberValue get(const Model& m) { return Tr::get(static_cast<const R&>(m).*M); }
    static void read(Model& m, const Json* v, In in, std::string_view key) {
        Tr::read(static_cast<R&>(m).*M, v, in, key);
    }
    static Json write(const Model& m) { return Tr::write(static_cast<const R&>(m).*M); }
};

// The nine operations of every record, and the client's extra one.
enum class Op : uint8_t {
    fromJson,
    toJson,
    copy,
    getTitle,
    getCodField,
    getDescField,
    getAuxField,
    getSecField,
    filterFields,
    getSimouNao,
};
std::string_view opName(Op op);

struct OperationSpec {
    Op op;
    std::string_view returnType;  // empty: not declared
};

// Explicit getters and setters (computed members), in declaration order.
struct AccessorSpec {
    std::string_view name;  // a setter's name without "="
    bool isSetter;
    std::string_view type;  // a getter's return type; empty: not declared
    MemberValue (*get)(const Model&);
    void (*set)(Model&, const MemberValue&);
};

class RecordSchema {
public:
    struct Member {
        enum Kind : uint8_t { Field, Accessor, Operation } kind;
        uint16_t index;  // into fields(), accessors() or operations()
    };

    class Builder;

    TypeId type() const { return type_; }
    const std::vector<FieldSpec>& fields() const { return fields_; }
    const std::vector<OperationSpec>& operations() const { return operations_; }
    const std::vector<AccessorSpec>& accessors() const { return accessors_; }
    const std::vector<std::string_view>& requiredKeys() const { return required_; }
    const std::vector<std::string_view>& nonNullKeys() const { return nonNull_; }
    bool declaresConstructor() const { return declaresConstructor_; }
    bool hasFromJsonFactory() const { return hasFromJsonFactory_; }
    RecordPtr make() const { return make_(); }

    // By-name lookups; nullptr when the type has no such member.
    const Member* findGetter(std::string_view name) const;
    const Member* findSetter(std::string_view nameWithoutEquals) const;
    int fieldIndex(std::string_view key) const;

    // The generated JSON reader and writer.
    void readInto(Model& record, const Json& map) const;
    Json write(const Model& record) const;

private:
    TypeId type_;
    std::vector<FieldSpec> fields_;
    std::vector<OperationSpec> operations_;
    std::vector<AccessorSpec> accessors_;
    std::vector<std::string_view> required_, nonNull_;
    std::vector<bool> fieldIsNonNullKey_;
    std::vector<int> requiredIndex_;
    bool declaresConstructor_ = false;
    bool hasFromJsonFactory_ = false;
    RecordPtr (*make_)() = nullptr;
    std::unordered_map<std::string_view, Member> getters_, setters_;
    std::unordered_map<std::string_view, int> fieldIndex_;
};

class RecordSchema::Builder {
public:
    explicit Builder(TypeId type) { s_.type_ = type; }

    template <auto M>
    Builder& field(std::string_view name, In in, Out out, bool isFinal = false) {
        using Ops = FieldOps<M>;
        using Tr = typename Ops::Tr;
        s_.fields_.push_back(FieldSpec{name, in, out, Tr::nullable, isFinal, Tr::hasTypeArgs,
                                       Tr::typeName, &Ops::isNull, &Ops::get,
                                       isFinal ? nullptr : &setField<M>, &Ops::read, &Ops::write});
        return *this;
    }
    Builder& operations(std::initializer_list<OperationSpec> ops) {
        s_.operations_.assign(ops);
        return *this;
    }
    Builder& getter(std::string_view name, std::string_view type, MemberValue (*fn)(const Model&)) {
        s_.accessors_.push_back(AccessorSpec{name, false, type, fn, nullptr});
        return *this;
    }
    // A computed member read through a const member function of the record;
    // a std::optional result reads as null when empty.
    template <auto Fn>
    Builder& getter(std::string_view name, std::string_view type) {
        return getter(name, type, &callGetter<Fn>);
    }
    Builder& setter(std::string_view name, std::string_view type,
                    void (*fn)(Model&, const MemberValue&)) {
        s_.accessors_.push_back(AccessorSpec{name, true, type, nullptr, fn});
        return *this;
    }
    Builder& required(std::initializer_list<std::string_view> keys) {
        s_.required_.assign(keys);
        return *this;
    }
    Builder& nonNull(std::initializer_list<std::string_view> keys) {
        s_.nonNull_.assign(keys);
        return *this;
    }
    // The record type declares its constructor without arguments itself
    // (otherwise it is implicit).
    Builder& declaredConstructor() {
        s_.declaresConstructor_ = true;
        return *this;
    }
    Builder& fromJsonFactory() {
        s_.hasFromJsonFactory_ = true;
        return *this;
    }
    Builder& maker(RecordPtr (*make)()) {
        s_.make_ = make;
        return *this;
    }
    RecordSchema build();

private:
    template <class>
    struct ConstGetter;
    template <class R, class T>
    struct ConstGetter<T (R::*)() const> {
        using Record = R;
    };
    template <auto Fn>
    static MemberValue callGetter(const Model& m) {
        using R = typename ConstGetter<decltype(Fn)>::Record;
        const auto value = (static_cast<const R&>(m).*Fn)();
        if constexpr (requires { value.has_value(); }) return MemberValue::of(value);
        else return MemberValue(value);
    }

    template <auto M>
    static void setField(Model& m, const MemberValue& v, std::string_view name) {
        using Ops = FieldOps<M>;
        using Tr = typename Ops::Tr;
        if (!Tr::accepts(v)) refuseMemberValue(name, Tr::typeName, Tr::nullable, v);
        Tr::assign(static_cast<typename Ops::R&>(m).*M, v);
    }
    RecordSchema s_;
};

}  // namespace morvane
