/*
 * Builds the callable entries that the record registry stores. There are getter and setter entries
 * keyed by member name, the five universal members every record has, and constructor entries for
 * each record type. Getter and setter entries carry schema handles resolved at build time. When a
 * record's schema is not among those handles, they fall back to the record's own by-name access,
 * which raises NoSuchMemberError. Constructor entries hand out a RecordCreatorFn and carry the
 * type's schema or binding as an untyped context pointer.
 */
#include "registry/record_accessors.h"

#include <cstdint>
#include <memory>

namespace morvane {
namespace {

std::string typeNameOf(const Model& record) { return std::string(record.runtimeType().name); }

[[noreturn]] void noSuchMember(const Model& record, std::string_view name, std::string_view what,
                               size_t argc = 0) {
    // For a Prod record, name "x", kind "method" and argc 2 the text reads: Class 'Prod' has no
    // instance method 'x' taking 2 argument(s); an argc of 0 drops the tail.
    std::string msg = "Class '" + typeNameOf(record) + "' has no instance " + std::string(what) +
                      " '" + std::string(name) + "'";
    if (argc) msg += " taking " + std::to_string(argc) + " argument(s)";
    throw NoSuchMemberError(msg);
}

// Universal members are callables that keep their record alive, as the bound
// operations of the records do.
std::shared_ptr<const Model> holderOf(const Model& record) {
    // weak_from_this locks only when the record is owned by a shared_ptr; a record on the stack or
    // in a unique_ptr gives an empty pointer and so the StateError.
    auto self = record.weak_from_this().lock();
    if (!self) throw StateError("a bound member needs a record held by a shared pointer");
    return self;
}

class EqualsBound final : public BoundCallable {
public:
    explicit EqualsBound(std::shared_ptr<const Model> self) : self_(std::move(self)) {}
    std::string_view name() const override { return "memberGetter_equals_bound"; }
    MemberValue call(std::span<const MemberValue> args) const override {
        // Equality takes exactly one operand; any other count is reported as a missing == method
        // taking that many arguments.
        if (args.size() != 1) noSuchMember(*self_, "==", "method", args.size());
        // No record type defines an equality of its own: identity.
        return MemberValue(args[0].isRecord() && args[0].asRecord().get() == self_.get());
    }

private:
    std::shared_ptr<const Model> self_;
};

class ToStringBound final : public BoundCallable {
public:
    explicit ToStringBound(std::shared_ptr<const Model> self) : self_(std::move(self)) {}
    std::string_view name() const override { return "toString"; }
    MemberValue call(std::span<const MemberValue> args) const override {
        if (!args.empty()) noSuchMember(*self_, "toString", "method", args.size());
        return MemberValue(self_->toString());
    }

private:
    std::shared_ptr<const Model> self_;
};

// Called with the description of an attempted access: the member's name,
// optionally its kind ("getter", "setter" or "method"), then the access's
// arguments. Always raises NoSuchMemberError for it.
class NoSuchMethodBound final : public BoundCallable {
public:
    explicit NoSuchMethodBound(std::shared_ptr<const Model> self) : self_(std::move(self)) {}
    std::string_view name() const override { return "noSuchMethod"; }
    MemberValue call(std::span<const MemberValue> args) const override {
        // The first argument must be the member name as text; without it the error names
        // noSuchMethod itself.
        if (args.empty() || !args[0].isText())
            noSuchMember(*self_, "noSuchMethod", "method", args.size());
        std::string_view what = "method";
        // Arguments ("foo", "getter", 1) give kind "getter" and 1 argument; ("foo", 1, 2) keep
        // kind "method" with 2 arguments, because a second argument that is not a kind word counts
        // as an access argument.
        size_t rest = args.size() - 1;
        if (args.size() > 1 && args[1].isText()) {
            const std::string& k = args[1].asText();
            if (k == "getter" || k == "setter" || k == "method") {
                what = k;
                --rest;
            }
        }
        noSuchMember(*self_, args[0].asText(), what, rest);
    }

private:
    std::shared_ptr<const Model> self_;
};

MemberValue readByName(const RecordGetterFn& self, const Model& record) {
    // resolve scans the handles found at build time for this record's exact schema address, so a
    // match reads the member without any name lookup.
    if (const RecordSchema::Member* m = self.resolve(record.schema())) return record.readMember(*m);
    // Not a member of this record's type: the record raises NoSuchMemberError.
    return record.getMember(self.member());
}

MemberValue readThenNull(const RecordGetterFn& self, const Model& record) {
    (void)readByName(self, record);
    return MemberValue();
}

// Adapts a one-argument universal member function to the getter entry signature; the entry itself
// is ignored.
template <MemberValue (*F)(const Model&)>
MemberValue universal(const RecordGetterFn&, const Model& record) {
    return F(record);
}

std::vector<ResolvedMember> resolveAll(std::span<const RecordSchema* const> types,
                                       std::string_view member, bool setter) {
    std::vector<ResolvedMember> out;
    for (const RecordSchema* s : types) {
        // Types lacking the member get no handle; at call time their records fall through to
        // by-name access.
        const RecordSchema::Member* m = setter ? s->findSetter(member) : s->findGetter(member);
        if (m) out.push_back(ResolvedMember{s, *m});
    }
    out.shrink_to_fit();
    return out;
}

const RecordTypeBinding& bindingOf(const RecordConstructorFn& self) {
    // Valid only for entries made by recordFactoryFromJson, whose context is a RecordTypeBinding;
    // default entries carry a schema instead.
    return *static_cast<const RecordTypeBinding*>(self.context());
}

// The context of a default constructor entry is the type's schema itself,
// looked up once when the registry is built.
RecordPtr buildDefault(const RecordConstructorFn& self, bool build, std::span<const MemberValue>) {
    // A probe call with build false must make nothing, as the Build contract requires.
    if (!build) return nullptr;
    return static_cast<const RecordSchema*>(self.context())->make();
}

RecordPtr buildFromJson(const RecordConstructorFn& self, bool build,
                        std::span<const MemberValue> args) {
    if (!build) return nullptr;
    // args[0] exists because the creator checks the count against arity 1 before calling Build.
    const MemberValue& map = args[0];
    // Anything but a map holding a JSON object fails with a type error that names the argument's
    // kind.
    if (!map.isMap() || !map.asMap()->is_object())
        throw MemberTypeError("type '" + std::string(MemberValue::kindName(map.kind())) +
                              "' is not a subtype of type 'Map<String, dynamic>' of 'json'");
    return bindingOf(self).read(*map.asMap());
}

}  // namespace

MemberValue memberGetter_equals(const Model& record) {
    // A new callable is made on each read, so two reads of == on one record give distinct
    // callables sharing that record.
    return MemberValue(CallablePtr(std::make_shared<EqualsBound>(holderOf(record))));
}

MemberValue memberGetter_toString(const Model& record) {
    return MemberValue(CallablePtr(std::make_shared<ToStringBound>(holderOf(record))));
}

MemberValue memberGetter_noSuchMethod(const Model& record) {
    return MemberValue(CallablePtr(std::make_shared<NoSuchMethodBound>(holderOf(record))));
}

MemberValue memberGetter_hashCode(const Model& record) {
    // The identity of the object, mixed so that the hash does not show the
    // address; fixed for the record's life.
    uint64_t x = reinterpret_cast<std::uintptr_t>(&record);
    // The xor-shift and multiply rounds spread every address bit across the word, so neighbouring
    // records get unrelated hashes.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    // The mask keeps the low 62 bits, so the result is never negative as an int64_t.
    return MemberValue(static_cast<int64_t>(x & 0x3fffffffffffffffULL));
}

MemberValue memberGetter_runtimeType(const Model& record) {
    return MemberValue(record.runtimeType());
}

RecordGetterFn universalGetter(std::string_view member) {
    struct Universal {
        std::string_view member, name;
        RecordGetterFn::Impl impl;
    };
    // Linear scan over five entries that needs an exact match; any other name raises StateError,
    // and the registry's build passes only these five.
    static constexpr Universal kUniversal[] = {
        {"==", "memberGetter_equals", &universal<&memberGetter_equals>},
        {"toString", "memberGetter_toString", &universal<&memberGetter_toString>},
        {"noSuchMethod", "memberGetter_noSuchMethod", &universal<&memberGetter_noSuchMethod>},
        {"hashCode", "memberGetter_hashCode", &universal<&memberGetter_hashCode>},
        {"runtimeType", "memberGetter_runtimeType", &universal<&memberGetter_runtimeType>},
    };
    for (const Universal& u : kUniversal)
        if (u.member == member) return RecordGetterFn(std::string(member), std::string(u.name), u.impl);
    throw StateError("no universal member '" + std::string(member) + "'");
}

RecordGetterFn memberGetter(std::string_view member, std::span<const RecordSchema* const> types) {
    return RecordGetterFn(std::string(member), "memberGetter_" + std::string(member),
                          member == "subgrupo" ? &readThenNull : &readByName,
                          resolveAll(types, member, false));
}

RecordSetterFn memberSetter(std::string_view member, std::span<const RecordSchema* const> types) {
    // The member name comes without "=", so the entry is named e.g. memberSetter_x while the
    // registry keys it as "x=".
    return RecordSetterFn(std::string(member), "memberSetter_" + std::string(member),
                          resolveAll(types, member, true));
}

MemberValue RecordSetterFn::operator()(Model& record, const MemberValue& value) const {
    const RecordSchema& s = record.schema();
    const RecordSchema::Member* m = nullptr;
    // Compares schema addresses, so only the exact schema object found at build time matches;
    // other types take the by-name path below.
    for (const ResolvedMember& r : resolved_)
        if (r.schema == &s) {
            m = &r.member;
            break;
        }
    if (m) record.writeMember(*m, value);
    else record.setMember(member_, value);  // raises NoSuchMemberError
    // Gives back the value handed in, not a fresh read of the member.
    return value;
}

void RecordCreatorFn::refuse(std::span<const MemberValue> positional,
                             std::span<const NamedArgument> named) const {
    // For recordCreator_Prod with arity 0 given 2 positional and 1 named argument the text reads:
    // 'recordCreator_Prod' takes 0 positional argument(s) and no named ones; given 2 positional
    // and 1 named.
    std::string msg = "'" + entry_->creatorName_ + "' takes " + std::to_string(entry_->arity_) +
                      " positional argument(s) and no named ones; given " +
                      std::to_string(positional.size()) + " positional";
    if (!named.empty()) msg += " and " + std::to_string(named.size()) + " named";
    throw NoSuchMemberError(msg);
}

const std::string& RecordCreatorFn::name() const { return entry_->creatorName_; }

// The default entry has arity 0 and the schema as its context, so buildDefault makes a blank
// record through the schema's make.
RecordConstructorFn recordFactory(const RecordTypeBinding& type) {
    const std::string cls(type.schema().type().name);
    return RecordConstructorFn("recordFactory_" + cls, "recordCreator_" + cls, 0, &buildDefault,
                               &type.schema());
}

// The fromJson entry has arity 1 and keeps only the binding's address, whose read parses the map;
// that binding must outlive the entry.
RecordConstructorFn recordFactoryFromJson(const RecordTypeBinding& type) {
    const std::string cls(type.schema().type().name);
    return RecordConstructorFn("recordFactory_" + cls + "_fromJson",
                               "recordCreator_" + cls + "_fromJson", 1, &buildFromJson, &type);
}

}  // namespace morvane
