#pragma once
// Member kinds beyond the scalars: never-null lists of one record type, the
// final text map, and a nullable nested record whose JSON form nests under
// the member's key.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <memory>
#include <string_view>

#include "morvane/core/field_table.h"

namespace morvane {

class Model;

// A type name usable as a template argument ("CondicaoDePgto"); the object
// has static storage, so views into it can serve as TypeId names.
template <size_t N>
struct FixedName {
    char value[N]{};
    constexpr FixedName(const char (&s)[N]) { std::copy_n(s, N, value); }
    constexpr std::string_view view() const { return {value, N - 1}; }
};

// A never-null list whose declared element type is the record type `E`. Every
// value starts as a new, empty list of its own.
template <FixedName E>
struct ListOf {
    static constexpr TypeId elementType() { return TypeId{E.view()}; }

    ListOf() : list(std::make_shared<MemberList>(MemberList{elementType(), {}})) {}

    MemberList* operator->() const { return list.get(); }
    MemberList& operator*() const { return *list; }

    ListPtr list;
};

template <FixedName E>
struct FieldTraits<ListOf<E>> {
private:
    static constexpr size_t kLen = sizeof("List<") - 1 + E.view().size() + 1;
    static constexpr std::array<char, kLen> kName = [] {
        std::array<char, kLen> a{};
        constexpr std::string_view head = "List<";
        std::copy(head.begin(), head.end(), a.begin());
        std::copy(E.view().begin(), E.view().end(), a.begin() + head.size());
        a[kLen - 1] = '>';
        return a;
    }();

public:
    static constexpr bool nullable = false;
    static constexpr bool hasTypeArgs = true;
    static constexpr std::string_view typeName{kName.data(), kLen};
    static bool isNull(const ListOf<E>&) { return false; }
    static MemberValue get(const ListOf<E>& f) { return MemberValue(f.list); }
    // Only a list declared for the same element type; never null.
    static bool accepts(const MemberValue& v) {
        return v.isList() && v.asList()->elementType == ListOf<E>::elementType();
    }
    static void assign(ListOf<E>& f, const MemberValue& v) { f.list = v.asList(); }
    static void read(ListOf<E>&, const Json*, In, std::string_view key) {
        throw StateError("list field '" + std::string(key) + "' has no JSON form");
    }
    static Json write(const ListOf<E>&) { return Json(); }
};

// A never-null map of texts by text key, shared so that a by-name read hands
// out the record's own map. Keeps its insertion order. A record type may give
// its starting entries as a prototype with static storage; the record's own
// map, a copy of them, is made the first time the map itself is asked for,
// so a record that never shows its map costs no map.
class TextMap {
public:
    TextMap() = default;
    explicit TextMap(const Json* prototype) : prototype_(prototype) {}
    // A copy of a record shares its map, as copying the pointer always did.
    TextMap(const TextMap& other) : prototype_(other.prototype_), map_(other.map()) {}
    TextMap& operator=(const TextMap& other) {
        prototype_ = other.prototype_;
        map_ = other.map();
        return *this;
    }
    TextMap(TextMap&&) noexcept = default;
    TextMap& operator=(TextMap&&) noexcept = default;

    // The record's own map (made now if it was not yet).
    const MapPtr& map() const {
        if (!map_) map_ = std::make_shared<Json>(prototype_ ? *prototype_ : Json::object());
        return map_;
    }
    void assign(MapPtr map) { map_ = std::move(map); }

    // The text under `key`; nullptr when absent or not a text.
    const std::string* find(std::string_view key) const {
        const Json& m = map_ ? *map_ : prototype_ ? *prototype_ : emptyObject();
        auto it = m.find(key);
        return it != m.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    }

private:
    static const Json& emptyObject() {
        static const Json empty = Json::object();
        return empty;
    }
    const Json* prototype_ = nullptr;
    mutable MapPtr map_;
};

template <>
struct FieldTraits<TextMap> {
    static constexpr bool nullable = false;
    static constexpr bool hasTypeArgs = true;
    static constexpr std::string_view typeName = "Map<String, String>";
    static bool isNull(const TextMap&) { return false; }
    static MemberValue get(const TextMap& f) { return MemberValue(f.map()); }
    static bool accepts(const MemberValue& v) {
        if (!v.isMap() || !v.asMap()->is_object()) return false;
        const Json& m = *v.asMap();
        return std::all_of(m.begin(), m.end(), [](const Json& e) { return e.is_string(); });
    }
    static void assign(TextMap& f, const MemberValue& v) { f.assign(v.asMap()); }
    static void read(TextMap&, const Json*, In, std::string_view key) {
        throw StateError("map field '" + std::string(key) + "' has no JSON form");
    }
    static Json write(const TextMap& f) { return *f.map(); }
};

// A nullable nested record of type R (which names itself in R::kTypeName);
// its JSON form is R's own, nested as an object under the member's key.
template <class R>
using NRecord = std::shared_ptr<R>;

template <class R>
requires std::derived_from<R, Model>
struct FieldTraits<std::shared_ptr<R>> {
    static constexpr bool nullable = true;
    static constexpr bool hasTypeArgs = false;
    static constexpr std::string_view typeName = R::kTypeName;
    static bool isNull(const std::shared_ptr<R>& f) { return !f; }
    static MemberValue get(const std::shared_ptr<R>& f) { return MemberValue(RecordPtr(f)); }
    // A record of exactly R or null; a JSON map is no record.
    static bool accepts(const MemberValue& v) {
        return v.isNull() || (v.isRecord() && dynamic_cast<const R*>(v.asRecord().get()));
    }
    static void assign(std::shared_ptr<R>& f, const MemberValue& v) {
        if (v.isNull())
            f.reset();
        else
            f = std::static_pointer_cast<R>(v.asRecord());
    }
    static void read(std::shared_ptr<R>& f, const Json* v, In in, std::string_view key) {
        if (v) {
            if (!v->is_object()) json_read::wrongKind(key, "Map<String, dynamic>", *v);
            f = R::read(*v);
        } else if (in == In::Fail) {
            json_read::missing(key, typeName);
        } else {
            f.reset();
        }
    }
    static Json write(const std::shared_ptr<R>& f) { return f->toJson(); }
};

}  // namespace morvane

// Enters a final field (no by-name write) of a field list in a schema
// builder `b` of record R.
#define MORVANE_SCHEMA_FINAL_FIELD(T, name, in, out) \
    b.field<&RecordT::name>(#name, ::morvane::In::in, ::morvane::Out::out, true);
