#pragma once
// The accessor entries behind the registry's maps. A getter or setter entry
// is fixed by its member name and serves every record type that has a member
// of that name; a constructor entry is fixed by its record type and
// constructor name.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "morvane/core/field_table.h"
#include "morvane/core/member_value.h"
#include "morvane/models/model.h"
#include "registry/registry_errors.h"

namespace morvane {

// A member's handle in one record type's schema, found once at build time so
// that a call costs no second lookup.
struct ResolvedMember {
    const RecordSchema* schema;
    RecordSchema::Member member;
};

// `memberGetter_<member>`: reads the member of that name of any record.
class RecordGetterFn {
public:
    using Impl = MemberValue (*)(const RecordGetterFn& self, const Model& record);

    RecordGetterFn(std::string member, std::string name, Impl impl,
                   std::vector<ResolvedMember> resolved = {})
        : member_(std::move(member)), name_(std::move(name)), impl_(impl),
          resolved_(std::move(resolved)) {}

    MemberValue operator()(const Model& record) const { return impl_(*this, record); }

    std::string_view member() const { return member_; }
    // The entry's own name, e.g. "memberGetter_produto".
    const std::string& name() const { return name_; }
    const RecordSchema::Member* resolve(const RecordSchema& schema) const {
        for (const ResolvedMember& r : resolved_)
            if (r.schema == &schema) return &r.member;
        return nullptr;
    }

private:
    std::string member_;
    std::string name_;
    Impl impl_;
    std::vector<ResolvedMember> resolved_;
};

// `memberSetter_<member>`: writes the member of that name of any record and
// gives back the value it was handed.
class RecordSetterFn {
public:
    RecordSetterFn(std::string member, std::string name, std::vector<ResolvedMember> resolved)
        : member_(std::move(member)), name_(std::move(name)), resolved_(std::move(resolved)) {}

    MemberValue operator()(Model& record, const MemberValue& value) const;

    // Without the "=".
    std::string_view member() const { return member_; }
    const std::string& name() const { return name_; }

private:
    std::string member_;
    std::string name_;
    std::vector<ResolvedMember> resolved_;
};

class RecordConstructorFn;

// What a constructor entry hands out: it holds only the flag the entry got.
// With the flag false it builds nothing and gives null.
class RecordCreatorFn {
public:
    RecordCreatorFn(const RecordConstructorFn& entry, bool build) : entry_(&entry), build_(build) {}

    // Whether the arguments fit the constructor's parameters.
    bool accepts(std::span<const MemberValue> positional,
                 std::span<const NamedArgument> named = {}) const;
    // NoSuchMemberError when the arguments do not fit.
    RecordPtr operator()(std::span<const MemberValue> positional = {},
                         std::span<const NamedArgument> named = {}) const;

    // e.g. "recordCreator_Prod", "recordCreator_Mesa_fromJson".
    const std::string& name() const;
    bool builds() const { return build_; }

private:
    [[noreturn]] void refuse(std::span<const MemberValue> positional,
                             std::span<const NamedArgument> named) const;
    const RecordConstructorFn* entry_;
    bool build_;
};

// `recordFactory_<Class>` and `recordFactory_<Class>_fromJson`.
class RecordConstructorFn {
public:
    // Runs the constructor for a creator; called with build false it must
    // give null and make nothing.
    using Build = RecordPtr (*)(const RecordConstructorFn& self, bool build,
                                std::span<const MemberValue> args);

    RecordConstructorFn(std::string name, std::string creatorName, size_t arity, Build build,
                        const void* context = nullptr)
        : name_(std::move(name)), creatorName_(std::move(creatorName)), arity_(arity),
          build_(build), context_(context) {}

    RecordCreatorFn operator()(bool build) const { return RecordCreatorFn(*this, build); }

    const std::string& name() const { return name_; }
    const std::string& creatorName() const { return creatorName_; }
    size_t arity() const { return arity_; }
    const void* context() const { return context_; }

private:
    friend class RecordCreatorFn;
    std::string name_;
    std::string creatorName_;
    size_t arity_;
    Build build_;
    const void* context_;
};

// Every record of a data reply passes here twice: defined where the
// registry's create() can inline them.
inline bool RecordCreatorFn::accepts(std::span<const MemberValue> positional,
                                     std::span<const NamedArgument> named) const {
    return positional.size() == entry_->arity_ && named.empty();
}

inline RecordPtr RecordCreatorFn::operator()(std::span<const MemberValue> positional,
                                             std::span<const NamedArgument> named) const {
    if (!accepts(positional, named)) [[unlikely]]
        refuse(positional, named);
    return entry_->build_(*entry_, build_, positional);
}

// One record type as the registry builds it: its schema and its generated
// JSON reader (the one behind a "fromJson" constructor entry).
struct RecordTypeBinding {
    const RecordSchema& (*schema)();
    RecordPtr (*read)(const Json& map);
};

// The constructor entries of a record type.
RecordConstructorFn recordFactory(const RecordTypeBinding& type);
RecordConstructorFn recordFactoryFromJson(const RecordTypeBinding& type);

// The universal members, which every record has.
MemberValue memberGetter_equals(const Model& record);
MemberValue memberGetter_toString(const Model& record);
MemberValue memberGetter_noSuchMethod(const Model& record);
MemberValue memberGetter_hashCode(const Model& record);
MemberValue memberGetter_runtimeType(const Model& record);

// The getter entry of a record member; `subgrupo` reads like the others and
// then gives null.
RecordGetterFn memberGetter(std::string_view member, std::span<const RecordSchema* const> types);
RecordGetterFn universalGetter(std::string_view member);
RecordSetterFn memberSetter(std::string_view member, std::span<const RecordSchema* const> types);

}  // namespace morvane
