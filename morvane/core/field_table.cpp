/*
 * Reads records from ordered JSON and writes them back through a RecordSchema of field specs, and
 * raises the typed errors for bad JSON values and by-name member writes. Builder::build indexes
 * fields, operations and accessors by name into getter and setter maps, and resolves the non-null
 * and required key lists to field indexes. readInto gathers the map's values per field in one
 * pass, reports missing required keys and then disallowed nulls, and only then calls each field's
 * read. write emits the fields in declaration order according to their Out setting. The json_read
 * helpers convert values to integers, reals, text and dates.
 */
#include "morvane/core/field_table.h"

#include <cmath>
#include <cstdint>

#include "morvane/models/model.h"

namespace morvane {

namespace json_read {
namespace {
std::string_view jsonKindName(const Json& v) {
    if (v.is_number_integer()) return "int";
    if (v.is_number_float()) return "double";
    if (v.is_string()) return "String";
    if (v.is_boolean()) return "bool";
    if (v.is_array()) return "List";
    if (v.is_object()) return "Map";
    if (v.is_null()) return "Null";
    return v.type_name();
}
}  // namespace

// Always throws TypeError. A string given for a number reads "type 'String' is not a subtype of
// type 'num' for key 'id'".
void wrongKind(std::string_view key, std::string_view want, const Json& got) {
    throw TypeError("type '" + std::string(jsonKindName(got)) + "' is not a subtype of type '" +
                    std::string(want) + "' for key '" + std::string(key) + "'");
}

void missing(std::string_view key, std::string_view want) {
    throw TypeError("type 'Null' is not a subtype of type '" + std::string(want) +
                    "' for key '" + std::string(key) + "'");
}

// Unsigned values above INT64_MAX throw, and floats are truncated toward zero, so 3.9 gives 3 and
// -3.9 gives -3.
int64_t toInt(const Json& v, std::string_view key) {
    // The parser keeps non-negative integers as unsigned.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u <= uint64_t{INT64_MAX}) return static_cast<int64_t>(u);
        throw TypeError("number for key '" + std::string(key) + "' is outside the 64-bit range");
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        // INT64_MAX has no exact double, so the upper test is against 2^63 with <. NaN and the
        // infinities fail the finite test and throw.
        const double d = std::trunc(v.get<double>());
        // Only values inside the 64-bit range convert; 2^63 itself does not.
        if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<int64_t>(d);
        throw TypeError("number for key '" + std::string(key) +
                        "' is not finite or outside the 64-bit range");
    }
    wrongKind(key, "num", v);
}

double toReal(const Json& v, std::string_view key) {
    if (v.is_number_float()) return v.get<double>();
    // Integers above 2^53 may round when widened to double.
    if (v.is_number_unsigned()) return static_cast<double>(v.get<uint64_t>());
    if (v.is_number_integer()) return static_cast<double>(v.get<int64_t>());
    wrongKind(key, "num", v);
}

const std::string& toText(const Json& v, std::string_view key) {
    // The reference points into v and lives only as long as v does.
    if (v.is_string()) return v.get_ref<const std::string&>();
    wrongKind(key, "String", v);
}

DateTime toDate(const Json& v, std::string_view key) {
    // A non-string is a TypeError, and an unreadable string is a FormatException.
    if (!v.is_string()) wrongKind(key, "String", v);
    if (auto d = DateTime::tryParse(v.get_ref<const std::string&>())) return *d;
    throw FormatException("Invalid date format for key '" + std::string(key) + "'");
}
}  // namespace json_read

void refuseMemberValue(std::string_view member, std::string_view declared, bool nullable,
                       const MemberValue& given) {
    // Names the member and the kinds only: values may be secrets.
    throw MemberTypeError("type '" + std::string(MemberValue::kindName(given.kind())) +
                          "' is not a subtype of type '" + std::string(declared) +
                          (nullable ? "?" : "") + "' of '" + std::string(member) + "'");
}

// These names are the getter keys that build registers for operations; an unlisted value yields an
// empty name.
std::string_view opName(Op op) {
    switch (op) {
        case Op::fromJson: return "fromJson";
        case Op::toJson: return "toJson";
        case Op::copy: return "copy";
        case Op::getTitle: return "getTitle";
        case Op::getCodField: return "getCodField";
        case Op::getDescField: return "getDescField";
        case Op::getAuxField: return "getAuxField";
        case Op::getSecField: return "getSecField";
        case Op::filterFields: return "filterFields";
        case Op::getSimouNao: return "getSimouNao";
    }
    return "";
}

RecordSchema RecordSchema::Builder::build() {
    RecordSchema& s = s_;
    const auto n = s.fields_.size();
    s.fieldIsNonNullKey_.assign(n, false);
    s.fieldIndex_.reserve(n);
    s.getters_.reserve(n + s.operations_.size() + s.accessors_.size());
    s.setters_.reserve(n + s.accessors_.size());
    for (size_t i = 0; i < n; ++i) {
        const FieldSpec& f = s.fields_[i];
        s.fieldIndex_.emplace(f.name, static_cast<int>(i));
        // Member indexes are narrowed to 16 bits.
        s.getters_.emplace(f.name, Member{Member::Field, static_cast<uint16_t>(i)});
        if (f.set) s.setters_.emplace(f.name, Member{Member::Field, static_cast<uint16_t>(i)});
    }
    // emplace leaves an existing entry in place, so a field already named like an operation keeps
    // that getter.
    for (size_t i = 0; i < s.operations_.size(); ++i)
        s.getters_.emplace(opName(s.operations_[i].op),
                           Member{Member::Operation, static_cast<uint16_t>(i)});
    for (size_t i = 0; i < s.accessors_.size(); ++i) {
        const AccessorSpec& a = s.accessors_[i];
        // A computed getter wins over a field of the same name; no record
        // type has both.
        auto& map = a.isSetter ? s.setters_ : s.getters_;
        map.insert_or_assign(a.name, Member{Member::Accessor, static_cast<uint16_t>(i)});
    }
    // A non-null or required key that names no field throws StateError here, at build time, rather
    // than during reading.
    for (auto key : s.nonNull_) {
        const int i = s.fieldIndex(key);
        if (i < 0) throw StateError("non-null key is no field: " + std::string(key));
        s.fieldIsNonNullKey_[static_cast<size_t>(i)] = true;
    }
    for (auto key : s.required_) {
        const int i = s.fieldIndex(key);
        if (i < 0) throw StateError("required key is no field: " + std::string(key));
        s.requiredIndex_.push_back(i);
    }
    // The schema is moved out, which leaves the builder's copy moved-from.
    return std::move(s_);
}

const RecordSchema::Member* RecordSchema::findGetter(std::string_view name) const {
    auto it = getters_.find(name);
    return it == getters_.end() ? nullptr : &it->second;
}

const RecordSchema::Member* RecordSchema::findSetter(std::string_view name) const {
    auto it = setters_.find(name);
    return it == setters_.end() ? nullptr : &it->second;
}

int RecordSchema::fieldIndex(std::string_view key) const {
    auto it = fieldIndex_.find(key);
    return it == fieldIndex_.end() ? -1 : it->second;
}

void RecordSchema::readInto(Model& record, const Json& map) const {
    // A non-object is reported with an empty key.
    if (!map.is_object()) json_read::wrongKind("", "Map<String, dynamic>", map);
    const size_t n = fields_.size();
    // One pass over the map (its own order), then the fields in declaration
    // order; ordered_json's own find() is a linear scan.
    constexpr size_t kStack = 192;
    // The slots are value-initialised to null, which marks a field absent from the map. Schemas
    // with more than 192 fields use the heap vector instead.
    std::array<const Json*, kStack> stackSlots{};
    std::vector<const Json*> heapSlots;
    const Json** slots = stackSlots.data();
    if (n > kStack) {
        heapSlots.assign(n, nullptr);
        slots = heapSlots.data();
    }
    std::vector<std::string_view> nullKeys;
    for (const auto& [key, value] : map.items()) {
        const int i = fieldIndex(key);
        if (i < 0) continue;
        slots[i] = &value;
        if (value.is_null() && fieldIsNonNullKey_[static_cast<size_t>(i)])
            nullKeys.push_back(fields_[static_cast<size_t>(i)].name);
    }
    // All missing required keys are reported in one message, such as "Required keys are missing:
    // id, name.", and this check comes before the one for disallowed nulls.
    if (!requiredIndex_.empty()) {
        std::string missing;
        for (int i : requiredIndex_) {
            if (slots[i]) continue;
            if (!missing.empty()) missing += ", ";
            missing += fields_[static_cast<size_t>(i)].name;
        }
        if (!missing.empty())
            throw MissingRequiredKeysException("Required keys are missing: " + missing + ".");
    }
    if (!nullKeys.empty()) {
        std::string list;
        for (auto k : nullKeys) {
            if (!list.empty()) list += ", ";
            list += k;
        }
        throw DisallowedNullValueException(
            "These keys had `null` values, which is not allowed: [" + list + "]");
    }
    for (size_t i = 0; i < n; ++i) {
        const FieldSpec& f = fields_[i];
        // NotRead fields still count in the required and non-null checks above.
        if (f.in == In::NotRead) continue;
        const Json* v = slots[i];
        // An explicit null and an absent key both reach read as nullptr.
        if (v && v->is_null()) v = nullptr;
        f.read(record, v, f.in, f.name);
    }
}

Json RecordSchema::write(const Model& record) const {
    Json out = Json::object();
    auto& obj = out.get_ref<Json::object_t&>();
    // Appending to the insertion-ordered object makes the output keys follow the field declaration
    // order.
    obj.reserve(fields_.size());
    // Keys are unique by construction, so append rather than search.
    for (const FieldSpec& f : fields_) {
        if (f.out == Out::Never) continue;
        // A null member is written as null only under Out::Always; otherwise its key is left out.
        if (f.isNull(record)) {
            if (f.out == Out::Always) obj.emplace_back(std::string(f.name), nullptr);
            continue;
        }
        obj.emplace_back(std::string(f.name), f.write(record));
    }
    return out;
}

}  // namespace morvane
