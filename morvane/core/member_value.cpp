/*
 * Implements MemberValue's out-of-line parts: the pointer constructors, the typed accessors,
 * calling, equality and kind names. Each accessor goes through get, which throws a TypeError
 * naming both the wanted and the held kind, so callers never see a bad variant access.
 */
#include "morvane/core/member_value.h"

#include "morvane/core/errors.h"

namespace morvane {
namespace {

[[noreturn]] void wrongKind(ValueKind want, ValueKind got) {
    throw TypeError(std::string("Expected a value of kind ") +
                    std::string(MemberValue::kindName(want)) + ", got " +
                    std::string(MemberValue::kindName(got)));
}

template <class T, ValueKind K, class V>
const T& get(const V& v) {
    // ValueKind lists its kinds in the same order as v_'s alternatives, so v.index() cast to
    // ValueKind names the held kind. wrongKind never returns, so control cannot fall off the end.
    if (auto* p = std::get_if<T>(&v)) return *p;
    wrongKind(K, static_cast<ValueKind>(v.index()));
}

}  // namespace

// A null pointer leaves v_ as monostate, so an empty list, map, record or callable reads as Null,
// not as its own kind.
MemberValue::MemberValue(ListPtr l) {
    if (l) v_ = std::move(l);
}
MemberValue::MemberValue(MapPtr m) {
    if (m) v_ = std::move(m);
}
MemberValue::MemberValue(RecordPtr r) {
    if (r) v_ = std::move(r);
}
MemberValue::MemberValue(CallablePtr c) {
    if (c) v_ = std::move(c);
}

bool MemberValue::asBool() const { return get<bool, ValueKind::Bool>(v_); }
int64_t MemberValue::asInt() const { return get<int64_t, ValueKind::Int>(v_); }
double MemberValue::asReal() const { return get<double, ValueKind::Real>(v_); }
const std::string& MemberValue::asText() const { return get<std::string, ValueKind::Text>(v_); }
const DateTime& MemberValue::asDate() const { return get<DateTime, ValueKind::Date>(v_); }
const ListPtr& MemberValue::asList() const { return get<ListPtr, ValueKind::List>(v_); }
const MapPtr& MemberValue::asMap() const { return get<MapPtr, ValueKind::Map>(v_); }
const RecordPtr& MemberValue::asRecord() const { return get<RecordPtr, ValueKind::Record>(v_); }
const CallablePtr& MemberValue::asCallable() const {
    return get<CallablePtr, ValueKind::Callable>(v_);
}
TypeId MemberValue::asType() const { return get<TypeId, ValueKind::Type>(v_); }

// A value that is not a callable throws a TypeError from asCallable before any call.
MemberValue MemberValue::operator()(std::span<const MemberValue> args) const {
    return asCallable()->call(args);
}

// Variant equality compares the held kind first; shared_ptr alternatives then compare by pointer,
// giving identity.
bool operator==(const MemberValue& a, const MemberValue& b) { return a.v_ == b.v_; }

std::string_view MemberValue::kindName(ValueKind k) {
    switch (k) {
        case ValueKind::Null: return "null";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Real: return "double";
        case ValueKind::Text: return "String";
        case ValueKind::Date: return "DateTime";
        case ValueKind::List: return "List";
        case ValueKind::Map: return "Map";
        case ValueKind::Record: return "record";
        case ValueKind::Callable: return "Function";
        case ValueKind::Type: return "Type";
    }
    return "?";
}

}  // namespace morvane
