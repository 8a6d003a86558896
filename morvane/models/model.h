#pragma once
// The base of every record: its JSON form, its copy through that form, the
// picker accessors and by-name access to its members.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "morvane/core/field_table.h"
#include "morvane/core/json.h"
#include "morvane/core/member_value.h"

namespace morvane {

class Model : public std::enable_shared_from_this<Model> {
public:
    virtual ~Model() = default;

    virtual const RecordSchema& schema() const = 0;
    TypeId runtimeType() const { return schema().type(); }

    // A new record of this record's type read from `map`; this one is
    // neither read nor changed.
    virtual RecordPtr fromJson(const Json& map) const = 0;
    virtual Json toJson() const = 0;
    // fromJson(toJson()): what the JSON form does not carry is not copied.
    virtual RecordPtr copy() const;

    virtual std::string getTitle() const = 0;
    virtual MemberValue getCodField() const = 0;
    virtual MemberValue getDescField() const = 0;
    virtual MemberValue getAuxField() const = 0;
    virtual MemberValue getSecField() const = 0;
    virtual std::vector<std::string> filterFields() const = 0;

    // By-name access to this record's own members. A read gives a field's
    // value, a computed member's value or an operation bound to the record;
    // NoSuchMemberError when the type lacks the member. A write tests the
    // value against the declared type (MemberTypeError) before storing.
    MemberValue getMember(std::string_view name) const;
    void setMember(std::string_view nameWithoutEquals, const MemberValue& value);
    MemberValue readMember(const RecordSchema::Member& m) const;
    void writeMember(const RecordSchema::Member& m, const MemberValue& value);

    // Runs a bound operation; NoSuchMemberError when the arguments do not fit.
    virtual MemberValue invoke(Op op, std::span<const MemberValue> args) const;

    // "Instance of 'Prod'": records define no text form of their own.
    std::string toString() const;

    // A new, empty record of type T made through the record registry.
    template <class T>
    static std::shared_ptr<T> createInstance() {
        return std::static_pointer_cast<T>(createInstance(T::recordType()));
    }
    // Defined by the registry.
    static RecordPtr createInstance(TypeId type);

protected:
    Model() = default;
    Model(const Model&) = default;
    Model& operator=(const Model&) = default;
    [[noreturn]] void noSuchMember(std::string_view name, bool write,
                                   std::span<const MemberValue> args = {}) const;
};

// The JSON-generated half of a record type R: R declares recordSchema().
template <class R>
class Record : public Model {
public:
    static TypeId recordType() { return R::recordSchema().type(); }
    const RecordSchema& schema() const final { return R::recordSchema(); }
    RecordPtr fromJson(const Json& map) const override { return read(map); }
    Json toJson() const override { return R::recordSchema().write(*this); }
    RecordPtr copy() const override { return copyRecord(); }
    std::shared_ptr<R> copyRecord() const { return read(toJson()); }

    // Most record kinds show blanks in a picker; a record overrides what it
    // shows.
    std::string getTitle() const override { return ""; }
    MemberValue getCodField() const override { return MemberValue(""); }
    MemberValue getDescField() const override { return MemberValue(""); }
    MemberValue getAuxField() const override { return MemberValue(""); }
    MemberValue getSecField() const override { return MemberValue(""); }
    std::vector<std::string> filterFields() const override { return {}; }

    static std::shared_ptr<R> read(const Json& map) {
        auto r = std::make_shared<R>();
        R::recordSchema().readInto(*r, map);
        return r;
    }
    static RecordPtr makeEmpty() { return std::make_shared<R>(); }
};

}  // namespace morvane

// The generated reader and writer of a record type under their own names
// (ProdFromJson, ProdToJson).
#define MORVANE_JSON_FUNCTIONS(R)                                                   \
    inline std::shared_ptr<R> R##FromJson(const ::morvane::Json& map) {            \
        return R::read(map);                                                        \
    }                                                                               \
    inline ::morvane::Json R##ToJson(const R& record) { return record.toJson(); }

// Declares one member per entry of a field list X(type, name, in, out).
#define MORVANE_DECLARE_FIELD(T, name, in, out) T name{};
// Enters one entry of a field list in a schema builder `b` of record R.
#define MORVANE_SCHEMA_FIELD(T, name, in, out) \
    b.field<&RecordT::name>(#name, ::morvane::In::in, ::morvane::Out::out);
