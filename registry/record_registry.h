#pragma once
// The record registry: one table, built once at start-up, that describes
// every record type (name, declared members with their declared types,
// constructors) and maps member names to the accessor entries, so that code
// holding only a type or a member name can make a record of that type and
// read or write its members by name.
//
// Start-up installs it with initRecordRegistry(); every operation before that
// fails with a StateError. Everything runs on the user-interface thread: the
// two caches that fill on first use take no lock.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "morvane/core/member_value.h"
#include "registry/ordered_map.h"
#include "registry/record_accessors.h"
#include "registry/registry_errors.h"

namespace morvane {

// The three types the registry knows without describing them as records.
inline constexpr TypeId kVoidType{"void"};
inline constexpr TypeId kDynamicType{"dynamic"};
inline constexpr TypeId kNeverType{"Never"};

// The flags word of a member entry: the low four bits give the kind, the
// other bits are independent attributes.
namespace member_flags {
inline constexpr uint32_t kindMask = 0xF;
inline constexpr uint32_t generativeConstructor = 0;
inline constexpr uint32_t factoryConstructor = 1;
inline constexpr uint32_t method = 2;
inline constexpr uint32_t getter = 3;
inline constexpr uint32_t setter = 4;
inline constexpr uint32_t field = 5;
inline constexpr uint32_t synthetic = 0x40;
inline constexpr uint32_t isFinal = 0x400;
inline constexpr uint32_t voidType = 0x4000;
inline constexpr uint32_t dynamicType = 0x8000;
inline constexpr uint32_t neverType = 0x10000;
inline constexpr uint32_t classType = 0x20000;
inline constexpr uint32_t voidReturn = 0x40000;
inline constexpr uint32_t dynamicReturn = 0x80000;
inline constexpr uint32_t neverReturn = 0x100000;
inline constexpr uint32_t classReturn = 0x200000;
inline constexpr uint32_t typeArguments = 0x1000000;
inline constexpr uint32_t returnTypeArguments = 0x2000000;
inline constexpr uint32_t nullable = 0x4000000;
inline constexpr uint32_t nonNullable = 0x8000000;
}  // namespace member_flags

enum class RecordMemberShape { field, method, implicitGetter, implicitSetter };

// One entry of the member table, referred to everywhere by its slot.
class RecordMemberInfo {
public:
    static RecordMemberInfo makeField(std::string name, uint32_t flags, int owner, int typeIndex);
    static RecordMemberInfo makeMethod(std::string name, uint32_t flags, int owner,
                                       int returnTypeIndex);
    static RecordMemberInfo makeImplicit(RecordMemberShape shape, std::string name, int owner,
                                         int fieldSlot);

    RecordMemberShape shape() const { return shape_; }
    const std::string& name() const { return name_; }
    // An implicit accessor has no flags of its own (0); see fieldSlot().
    uint32_t flags() const { return flags_; }
    uint32_t kind() const { return flags_ & member_flags::kindMask; }
    // Class index of the declaring record type; -1 for the members every
    // object has.
    int owner() const { return owner_; }
    // The declared-type index of a field, the return-type index of a method
    // (-1 when the flags alone tell it, or it is not declared).
    int typeIndex() const { return typeIndex_; }
    // The field slot of an implicit accessor; -1 otherwise.
    int fieldSlot() const { return fieldSlot_; }

    // The declared type of a field or of an implicit accessor's field,
    // without its nullability.
    TypeId declaredType() const;
    // The return type of a method, explicit getter or setter, or constructor.
    TypeId returnType() const;

private:
    RecordMemberInfo() = default;
    RecordMemberShape shape_ = RecordMemberShape::field;
    std::string name_;
    uint32_t flags_ = 0;
    int owner_ = -1;
    int typeIndex_ = -1;
    int fieldSlot_ = -1;
};

class RecordClassInfo;

// What RecordRegistry::classOf gives: a record type's class descriptor, or
// the description of the no-value, any-value or bottom type.
class RecordTypeInfo {
public:
    explicit RecordTypeInfo(TypeId type) : type_(type) {}
    TypeId type() const { return type_; }
    std::string_view name() const { return type_.name; }
    const RecordClassInfo* asClass() const;

protected:
    RecordTypeInfo(TypeId type, bool isClass) : type_(type), isClass_(isClass) {}

private:
    TypeId type_;
    bool isClass_ = false;
};

class RecordClassInfo : public RecordTypeInfo {
public:
    using ConstructorMap = InsertionOrderedMap<RecordConstructorFn>;

    RecordClassInfo(TypeId type, int classIndex, std::vector<int> memberSlots,
                    ConstructorMap constructors);

    const std::string& qualifiedName() const { return qualifiedName_; }
    int classIndex() const { return classIndex_; }
    // Fields, then methods, explicit getters and setters, constructors.
    const std::vector<int>& memberSlots() const { return memberSlots_; }
    const ConstructorMap& constructors() const { return constructors_; }

    // A new record made by the named constructor ("" for the one without
    // arguments). The entry is called with false to test the arguments,
    // then with true to build.
    RecordPtr create(std::string_view constructorName, std::span<const MemberValue> positional = {},
                     std::span<const NamedArgument> named = {}) const;

    // The member the record type itself declares under `name`; a
    // constructor goes by "Mesa" or "Mesa.fromJson". Implicit accessors are
    // no declarations.
    const RecordMemberInfo* findMember(std::string_view name) const;

private:
    std::string qualifiedName_;
    int classIndex_;
    std::vector<int> memberSlots_;
    ConstructorMap constructors_;
    // Where the constructor without arguments sits in constructors_; -1 if none.
    int defaultConstructor_ = -1;
    mutable std::optional<std::unordered_map<std::string_view, int>> declarations_;
};

class RecordRegistry;

// One record (or plain value) seen through the registry. Holds the target
// itself: writes through the view change that record.
class RecordInstanceView {
public:
    const MemberValue& target() const { return target_; }
    // Null for a plain value.
    const RecordClassInfo* classInfo() const { return class_; }

    MemberValue getMember(std::string_view name) const;
    // "produto" and "produto=" both use the setter key "produto=".
    MemberValue setMember(std::string_view name, const MemberValue& value) const;

private:
    friend class RecordRegistry;
    RecordInstanceView(const RecordRegistry& registry, MemberValue target,
                       const RecordClassInfo* cls);
    [[noreturn]] void notARecord(std::string_view name, bool write) const;

    const RecordRegistry* registry_;
    MemberValue target_;
    Model* record_;
    const RecordClassInfo* class_;
};

class RecordRegistry {
public:
    using GetterMap = InsertionOrderedMap<RecordGetterFn>;
    using SetterMap = InsertionOrderedMap<RecordSetterFn>;

    // The installed registry; StateError before initRecordRegistry().
    static const RecordRegistry& instance();
    static bool isInstalled();

    const std::vector<RecordClassInfo>& classes() const { return classes_; }
    const std::vector<RecordMemberInfo>& members() const { return members_; }
    const std::vector<TypeId>& types() const { return types_; }
    int classCount() const { return classCount_; }
    const GetterMap& getters() const { return getters_; }
    const SetterMap& setters() const { return setters_; }

    // A record type's descriptor, or the description of void, dynamic or
    // Never; RegistryLookupError for any other type.
    const RecordTypeInfo& classOf(TypeId type) const;
    // RegistryLookupError when the value's type is no entry of the type table.
    RecordInstanceView viewOf(const MemberValue& value) const;
    RecordInstanceView viewOf(const RecordPtr& record) const { return viewOf(MemberValue(record)); }

    RecordRegistry(const RecordRegistry&) = delete;
    RecordRegistry& operator=(const RecordRegistry&) = delete;

private:
    friend const RecordRegistry& buildRecordRegistry();
    RecordRegistry() = default;
    // Moving keeps every element in place, so the views into the tables hold.
    RecordRegistry(RecordRegistry&&) = default;
    static RecordRegistry build();
    void fillTypeCache() const;

    std::vector<RecordClassInfo> classes_;
    std::vector<RecordMemberInfo> members_;
    std::vector<TypeId> types_;
    int classCount_ = 0;
    GetterMap getters_;
    SetterMap setters_;
    std::vector<RecordTypeInfo> specialTypes_;
    mutable InsertionOrderedMap<const RecordTypeInfo*> typeToClass_;
};

// Builds the registry on the first call; every later call gives the same one.
const RecordRegistry& buildRecordRegistry();
// Installs the registry as RecordRegistry::instance(). Start-up calls it once.
void initRecordRegistry();

}  // namespace morvane
