/*
 * Builds the program's single record registry and answers reflective questions about record types:
 * their members and declared types, creation through named constructors, and reading or writing
 * members by name on a value. RecordRegistry::build walks the registered schemas to lay out a flat
 * member table, per-class info with constructor maps, a type table, and getter and setter maps
 * keyed by member name. initRecordRegistry must run first: instance, classOf, viewOf, create and
 * Model::createInstance raise StateError otherwise. Failed lookups become RegistryLookupError,
 * whose message is built from the lookup's kind and the argument types.
 */
#include "registry/record_registry.h"

#include <cstring>

#include "registry/record_types.h"

namespace morvane {
namespace {

// Set only by initRecordRegistry; it points at a function-local static, so once set the pointer
// stays valid for the rest of the program.
const RecordRegistry* g_installed = nullptr;

// Kept out of line and marked cold, so requireInstalled is only a single test on the paths that
// call it.
[[noreturn, gnu::cold]] void notInstalled() {
    throw StateError(
        "The record registry has not been initialised: start-up must install it with "
        "initRecordRegistry() before records are created or reached by name.");
}

inline void requireInstalled() {
    if (!g_installed) [[unlikely]]
        notInstalled();
}

// The type table after the fifteen record types: what members declare, and
// the type value each declaration stands for. A nullable declaration and its
// plain form hold the same value; the flags tell nullability.
struct TypeEntry {
    std::string_view declared;
    TypeId value;
};
// Indices into this table follow the record types in the TypeTable, so its order fixes every
// member's typeIndex; a declaration listed more than once, such as "List", always resolves to its
// first index because indexOf returns the earliest match.
constexpr TypeEntry kDeclaredTypes[] = {
    {"Map<String, String>", TypeId{"Map<String, String>"}},
    {"Map", TypeId{"Map"}},
    {"int", TypeId{"int"}},
    {"String?", TypeId{"String"}},
    {"int?", TypeId{"int"}},
    {"DateTime", TypeId{"DateTime"}},
    {"DateTime?", TypeId{"DateTime"}},
    {"double?", TypeId{"double"}},
    {"List?", TypeId{"List<dynamic>"}},
    {"List", TypeId{"List"}},
    {"List<CondicaoDePgto>", TypeId{"List<CondicaoDePgto>"}},
    {"List", TypeId{"List"}},
    {"List<CobrancaAdicional>", TypeId{"List<CobrancaAdicional>"}},
    {"List", TypeId{"List"}},
    {"List<CobrancaCliAgr>", TypeId{"List<CobrancaCliAgr>"}},
    {"List", TypeId{"List"}},
    {"List<CashbackModel>", TypeId{"List<CashbackModel>"}},
    {"List", TypeId{"List"}},
    {"String", TypeId{"String"}},
    {"Map<String, dynamic>", TypeId{"Map<String, dynamic>"}},
    {"Map", TypeId{"Map"}},
    {"List<String>", TypeId{"List<String>"}},
    {"List", TypeId{"List"}},
    {"bool", TypeId{"bool"}},
    {"Type", TypeId{"Type"}},
    {"Model", TypeId{"Model"}},
    {"double", TypeId{"double"}},
    {"Object", TypeId{"Object"}},
    {"Invocation", TypeId{"Invocation"}},
};

// Names a value as the registry's messages do; a list shows its element type, so a list whose
// elementType is Prod reads List<Prod>.
std::string runtimeTypeName(const MemberValue& v) {
    switch (v.kind()) {
        case ValueKind::Null: return "Null";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Real: return "double";
        case ValueKind::Text: return "String";
        case ValueKind::Date: return "DateTime";
        case ValueKind::List: return "List<" + std::string(v.asList()->elementType.name) + ">";
        case ValueKind::Map: return "Map<String, dynamic>";
        case ValueKind::Record: return std::string(v.asRecord()->runtimeType().name);
        case ValueKind::Callable: return "Function";
        case ValueKind::Type: return "Type";
    }
    // Reached only for a kind outside the switch.
    return "Object";
}

std::string describeArguments(std::span<const MemberValue> positional,
                              std::span<const NamedArgument> named) {
    // A positional int and a text value plus a named x holding null read: arguments (int, String,
    // x: Null).
    if (positional.empty() && named.empty()) return "no arguments";
    std::string s;
    auto add = [&s](std::string part) {
        if (!s.empty()) s += ", ";
        s += part;
    };
    for (const MemberValue& v : positional) add(runtimeTypeName(v));
    for (const NamedArgument& a : named) add(std::string(a.name) + ": " + runtimeTypeName(a.value));
    return "arguments (" + s + ")";
}

std::string describe(RegistryLookupKind kind, const std::string& name, const std::string& type,
                     std::span<const MemberValue> positional, std::span<const NamedArgument> named) {
    switch (kind) {
        case RegistryLookupKind::getter:
            return "The record registry has no getter '" + name + "' (on an instance of '" + type +
                   "', " + describeArguments(positional, named) + ")";
        case RegistryLookupKind::setter:
            return "The record registry has no setter '" + name + "' (on an instance of '" + type +
                   "', " + describeArguments(positional, named) + ")";
        case RegistryLookupKind::constructor:
            // For constructor "foo" on Prod with no arguments: Class 'Prod' has no constructor
            // 'foo' taking no arguments.
            return "Class '" + type + "' has no constructor '" + name + "' taking " +
                   describeArguments(positional, named);
        case RegistryLookupKind::type:
            return "Type '" + type + "' is not described by the record registry";
        case RegistryLookupKind::record:
            return "Objects of type '" + type + "' are not described by the record registry";
        case RegistryLookupKind::declaredType:
            return "Member '" + name + "' of '" + type + "' has no declared type";
    }
    return "record registry lookup failed";
}

std::vector<std::pair<std::string, MemberValue>> copyNamed(std::span<const NamedArgument> named) {
    std::vector<std::pair<std::string, MemberValue>> out;
    // Names are copied into owned strings, so the error keeps them after the caller's spans are
    // gone.
    out.reserve(named.size());
    for (const NamedArgument& a : named) out.emplace_back(std::string(a.name), a.value);
    return out;
}

class TypeTable {
public:
    explicit TypeTable(std::span<const RecordSchema* const> records) {
        // Record types come first in schema order, so class index c is also the index of its own
        // TypeId in types_; the fixed declarations follow.
        for (const RecordSchema* s : records) entries_.push_back({s->type().name, s->type()});
        for (const TypeEntry& e : kDeclaredTypes) entries_.push_back(e);
    }

    int indexOf(std::string_view declared) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].declared == declared) return static_cast<int>(i);
        return -1;
    }

    // A nullable record type has no entry of its own: it shares its type's.
    int fieldTypeIndex(const FieldSpec& f, std::string_view owner) const {
        // A nullable field of record type Prod asks for "Prod?" first, finds nothing and falls
        // back to Prod's own entry; a nullable String finds "String?" at its own index.
        int i = f.nullable ? indexOf(std::string(f.typeName) + "?") : indexOf(f.typeName);
        if (i < 0 && f.nullable) i = indexOf(f.typeName);
        // An unknown type stops the build with StateError, so every field leaves here with a valid
        // index.
        if (i < 0) unknown(owner, f.name, f.typeName);
        return i;
    }

    int returnTypeIndex(std::string_view declared, std::string_view owner,
                        std::string_view member) const {
        const int i = indexOf(declared);
        if (i < 0) unknown(owner, member, declared);
        return i;
    }

    std::vector<TypeId> values() const {
        std::vector<TypeId> out;
        out.reserve(entries_.size());
        for (const TypeEntry& e : entries_) out.push_back(e.value);
        return out;
    }

private:
    [[noreturn]] static void unknown(std::string_view owner, std::string_view member,
                                     std::string_view type) {
        throw StateError("'" + std::string(owner) + "." + std::string(member) +
                         "' is declared with type '" + std::string(type) +
                         "', which the type table lacks");
    }
    std::vector<TypeEntry> entries_;
};

uint32_t returnFlags(uint32_t kind, std::string_view declared) {
    using namespace member_flags;
    // An empty declaration marks a dynamic return with no class; a declaration containing '<',
    // such as List<String>, also gets the type-arguments flag.
    if (declared.empty()) return kind | dynamicReturn;
    return kind | classReturn |
           (declared.find('<') != std::string_view::npos ? returnTypeArguments : 0);
}

}  // namespace

// ---- RegistryLookupError ----------------------------------------------------

RegistryLookupError::RegistryLookupError(RegistryLookupKind kind, std::string name,
                                         std::string targetType, MemberValue target,
                                         std::span<const MemberValue> positional,
                                         std::span<const NamedArgument> named)
    : Error(describe(kind, name, targetType, positional, named)),
      kind_(kind),
      name_(std::move(name)),
      targetType_(std::move(targetType)),
      target_(std::move(target)),
      positional_(positional.begin(), positional.end()),
      named_(copyNamed(named)) {}

// ---- RecordMemberInfo -------------------------------------------------------

RecordMemberInfo RecordMemberInfo::makeField(std::string name, uint32_t flags, int owner,
                                             int typeIndex) {
    RecordMemberInfo m;
    m.shape_ = RecordMemberShape::field;
    m.name_ = std::move(name);
    m.flags_ = flags;
    m.owner_ = owner;
    m.typeIndex_ = typeIndex;
    return m;
}

RecordMemberInfo RecordMemberInfo::makeMethod(std::string name, uint32_t flags, int owner,
                                              int returnTypeIndex) {
    // A method reuses the field builder and only changes the shape; its type index stands for the
    // return type.
    RecordMemberInfo m = makeField(std::move(name), flags, owner, returnTypeIndex);
    m.shape_ = RecordMemberShape::method;
    return m;
}

RecordMemberInfo RecordMemberInfo::makeImplicit(RecordMemberShape shape, std::string name,
                                                int owner, int fieldSlot) {
    // Implicit accessors get no flags or type of their own: declaredType follows fieldSlot to the
    // backing field's entry.
    RecordMemberInfo m;
    m.shape_ = shape;
    m.name_ = std::move(name);
    m.owner_ = owner;
    m.fieldSlot_ = fieldSlot;
    return m;
}

namespace {

[[noreturn]] void undeclared(const RecordRegistry& r, const RecordMemberInfo& m) {
    const int owner = m.owner();
    // Universal members have owner -1 and are reported as members of Object.
    std::string type = owner >= 0 ? std::string(r.classes()[static_cast<size_t>(owner)].name())
                                  : std::string("Object");
    throw RegistryLookupError(RegistryLookupKind::declaredType, m.name(), std::move(type));
}

TypeId typeFrom(const RecordRegistry& r, const RecordMemberInfo& m, uint32_t voidBit,
                uint32_t dynamicBit, uint32_t neverBit) {
    const uint32_t f = m.flags();
    // The void, dynamic and never bits are tested before the index, so they win even over a valid
    // index; with none of them and index -1 the member has no declared type.
    if (f & voidBit) return kVoidType;
    if (f & dynamicBit) return kDynamicType;
    if (f & neverBit) return kNeverType;
    if (m.typeIndex() != -1) return r.types()[static_cast<size_t>(m.typeIndex())];
    undeclared(r, m);
}

}  // namespace

TypeId RecordMemberInfo::declaredType() const {
    using namespace member_flags;
    const RecordRegistry& r = RecordRegistry::instance();
    // Implicit getters and setters answer with their field's type; a method-shaped member is not a
    // field and raises.
    const RecordMemberInfo& f =
        fieldSlot_ >= 0 ? r.members()[static_cast<size_t>(fieldSlot_)] : *this;
    if (f.shape_ != RecordMemberShape::field) undeclared(r, *this);
    return typeFrom(r, f, voidType, dynamicType, neverType);
}

TypeId RecordMemberInfo::returnType() const {
    using namespace member_flags;
    const RecordRegistry& r = RecordRegistry::instance();
    // Getter and setter accessors and constructors are built as methods too, so they answer here
    // as well.
    if (shape_ != RecordMemberShape::method) undeclared(r, *this);
    return typeFrom(r, *this, voidReturn, dynamicReturn, neverReturn);
}

// ---- RecordClassInfo --------------------------------------------------------

const RecordClassInfo* RecordTypeInfo::asClass() const {
    // isClass_ is passed as true by the RecordClassInfo constructor, which is what makes the
    // downcast hold.
    return isClass_ ? static_cast<const RecordClassInfo*>(this) : nullptr;
}

// The qualified name is the type name with a leading dot, e.g. ".Prod" for Prod.
RecordClassInfo::RecordClassInfo(TypeId type, int classIndex, std::vector<int> memberSlots,
                                 ConstructorMap constructors)
    : RecordTypeInfo(type, true),
      qualifiedName_(std::string(".").append(type.name)),
      classIndex_(classIndex),
      memberSlots_(std::move(memberSlots)),
      constructors_(std::move(constructors)) {
    // The constructor under the empty key is the default one; its position is kept so that create
    // can skip the map lookup for it.
    for (size_t i = 0; i < constructors_.size(); ++i)
        if (constructors_.at(i).key.empty()) defaultConstructor_ = int(i);
}

RecordPtr RecordClassInfo::create(std::string_view constructorName,
                                  std::span<const MemberValue> positional,
                                  std::span<const NamedArgument> named) const {
    requireInstalled();
    auto noSuchConstructor = [&] {
        return RegistryLookupError(RegistryLookupKind::constructor, std::string(constructorName),
                                   std::string(name()), MemberValue(type()), positional, named);
    };
    // An empty name with no default constructor falls through to find(""), which also misses and
    // raises.
    const RecordConstructorFn* ctor = constructorName.empty() && defaultConstructor_ >= 0
                                          ? &constructors_.at(size_t(defaultConstructor_)).value
                                          : constructors_.find(constructorName);
    if (!ctor) throw noSuchConstructor();
    // The first call only tests the arguments; it makes nothing.
    const RecordCreatorFn probe = (*ctor)(false);
    // accepts checks only that the positional count equals the entry's arity and that no named
    // arguments are given.
    if (!probe.accepts(positional, named)) throw noSuchConstructor();
    (void)probe(positional, named);
    RecordPtr record = (*ctor)(true)(positional, named);
    // A Build that gives null for a real build is reported as a TypeError naming the constructor.
    if (!record)
        throw TypeError("type 'Null' is not a subtype of type '" + std::string(name()) +
                        "': constructor '" + std::string(constructorName) + "' made no record");
    return record;
}

const RecordMemberInfo* RecordClassInfo::findMember(std::string_view memberName) const {
    const RecordRegistry& r = RecordRegistry::instance();
    // The name-to-slot map is built lazily on first lookup and cached. With two slots of one name
    // the later wins through insert_or_assign, so a field and a getter accessor of the same name
    // resolve to the accessor. Implicit accessors and universal members are not in memberSlots_
    // and are never found here.
    if (!declarations_) {
        std::unordered_map<std::string_view, int> map;
        map.reserve(memberSlots_.size());
        for (int slot : memberSlots_)
            map.insert_or_assign(r.members()[static_cast<size_t>(slot)].name(), slot);
        declarations_ = std::move(map);
    }
    auto it = declarations_->find(memberName);
    return it == declarations_->end() ? nullptr : &r.members()[static_cast<size_t>(it->second)];
}

// ---- RecordInstanceView -----------------------------------------------------

RecordInstanceView::RecordInstanceView(const RecordRegistry& registry, MemberValue target,
                                       const RecordClassInfo* cls)
    : registry_(&registry),
      target_(std::move(target)),
      record_(target_.isRecord() ? target_.asRecord().get() : nullptr),
      class_(cls) {}

void RecordInstanceView::notARecord(std::string_view name, bool write) const {
    // For an int value and name x the message reads: Class 'int' has no instance getter 'x'.
    throw NoSuchMemberError("Class '" + runtimeTypeName(target_) + "' has no instance " +
                            (write ? "setter '" : "getter '") + std::string(name) + "'");
}

MemberValue RecordInstanceView::getMember(std::string_view name) const {
    // The name must exist in the registry before the target's kind matters: an unknown name raises
    // RegistryLookupError even on a record, while a known name on a non-record raises
    // NoSuchMemberError.
    const RecordGetterFn* fn = registry_->getters().find(name);
    if (!fn)
        throw RegistryLookupError(RegistryLookupKind::getter, std::string(name),
                                  runtimeTypeName(target_), target_);
    if (!record_) notARecord(name, false);
    // The getter entry dispatches by schema and falls back to the record's own lookup for types
    // lacking the member.
    return (*fn)(*record_);
}

MemberValue RecordInstanceView::setMember(std::string_view name, const MemberValue& value) const {
    // Build the key without allocating for the usual short names.
    char buffer[64];
    std::string longKey;
    std::string_view key = name;
    // Setter keys end in '='; a name that already ends in '=' is used as given. For "nome" the key
    // becomes "nome=" in the stack buffer, while names of 64 characters or more are built on the
    // heap.
    if (name.empty() || name.back() != '=') {
        if (name.size() < sizeof buffer) {
            std::memcpy(buffer, name.data(), name.size());
            buffer[name.size()] = '=';
            key = std::string_view(buffer, name.size() + 1);
        } else {
            longKey = std::string(name) + "=";
            key = longKey;
        }
    }
    // key may point into buffer, which lives until the function returns, so it stays valid through
    // the lookup and any error.
    const RecordSetterFn* fn = registry_->setters().find(key);
    if (!fn)
        throw RegistryLookupError(RegistryLookupKind::setter, std::string(key),
                                  runtimeTypeName(target_), target_, std::span(&value, 1));
    if (!record_) notARecord(key, true);
    return (*fn)(*record_, value);
}

// ---- RecordRegistry ---------------------------------------------------------

const RecordRegistry& RecordRegistry::instance() {
    requireInstalled();
    return *g_installed;
}

bool RecordRegistry::isInstalled() { return g_installed != nullptr; }

// Record classes come first in types_, so index i names class i; the special types follow. insert
// keeps the first value, so a record type named like a special type keeps its class.
void RecordRegistry::fillTypeCache() const {
    for (int i = 0; i < classCount_; ++i)
        typeToClass_.insert(std::string(types_[static_cast<size_t>(i)].name),
                            &classes_[static_cast<size_t>(i)]);
    for (const RecordTypeInfo& t : specialTypes_) typeToClass_.insert(std::string(t.name()), &t);
}

const RecordTypeInfo& RecordRegistry::classOf(TypeId type) const {
    requireInstalled();
    // A record type's own TypeId names the text its descriptor holds: the
    // same pointer means the same name, found without hashing it. Every
    // record of a data reply asks this.
    for (const RecordClassInfo& c : classes_)
        if (c.type().name.data() == type.name.data() && c.type().name.size() == type.name.size())
            return c;
    // The cache is filled on the first miss. It holds only classes and special types, so a
    // declared-only type such as int raises RegistryLookupError of kind type.
    if (typeToClass_.empty()) fillTypeCache();
    const RecordTypeInfo* const* hit = typeToClass_.find(type.name);
    if (!hit)
        throw RegistryLookupError(RegistryLookupKind::type, std::string(type.name),
                                  std::string(type.name));
    return **hit;
}

RecordInstanceView RecordRegistry::viewOf(const MemberValue& value) const {
    requireInstalled();
    // A record of a registered class gets that class. Any other value, including a record of an
    // unregistered type, is accepted without a class when its runtime type name is in the type
    // table. For example, an int matches "int" and its view raises NoSuchMemberError on member
    // access.
    if (typeToClass_.empty()) fillTypeCache();
    if (value.isRecord()) {
        const RecordTypeInfo* const* hit = typeToClass_.find(value.asRecord()->runtimeType().name);
        if (hit && (*hit)->asClass()) return RecordInstanceView(*this, value, (*hit)->asClass());
    }
    std::string type = runtimeTypeName(value);
    for (TypeId t : types_)
        if (t.name == type) return RecordInstanceView(*this, value, nullptr);
    throw RegistryLookupError(RegistryLookupKind::record, "", std::move(type), value);
}

RecordRegistry RecordRegistry::build() {
    RecordRegistry r;
    using namespace member_flags;
    // The order of the bindings fixes the class indices: binding c becomes class c, type c and
    // owner c of its members.
    const auto bindings = registeredRecordTypes();
    std::vector<const RecordSchema*> schemas;
    for (const RecordTypeBinding& b : bindings) schemas.push_back(&b.schema());
    // The type table raises StateError here for any field or return type it lacks, so a bad schema
    // fails the build.
    const TypeTable typeTable(schemas);
    const int classCount = static_cast<int>(schemas.size());

    // Fields of every type first, then one block per type; the members
    // every object has follow the first block.
    std::vector<std::vector<int>> slotsOf(schemas.size());
    std::vector<int> firstField(schemas.size());
    for (int c = 0; c < classCount; ++c) {
        const RecordSchema& s = *schemas[static_cast<size_t>(c)];
        // firstField lets the second pass find a field's slot as firstField[c] + i without
        // searching.
        firstField[static_cast<size_t>(c)] = static_cast<int>(r.members_.size());
        for (const FieldSpec& f : s.fields()) {
            // Each field is flagged as a class-typed field, nullable or not, and also as having
            // type arguments or being final where its spec says so.
            const uint32_t flags = field | classType | (f.nullable ? nullable : nonNullable) |
                                   (f.hasTypeArgs ? typeArguments : 0) | (f.isFinal ? isFinal : 0);
            slotsOf[static_cast<size_t>(c)].push_back(static_cast<int>(r.members_.size()));
            r.members_.push_back(RecordMemberInfo::makeField(
                std::string(f.name), flags, c, typeTable.fieldTypeIndex(f, s.type().name)));
        }
    }
    for (int c = 0; c < classCount; ++c) {
        const RecordSchema& s = *schemas[static_cast<size_t>(c)];
        const std::string_view cls = s.type().name;
        auto& slots = slotsOf[static_cast<size_t>(c)];
        auto declare = [&](RecordMemberInfo m) {
            slots.push_back(static_cast<int>(r.members_.size()));
            r.members_.push_back(std::move(m));
        };
        // Members of the second block are recorded in the class's slots through declare; the
        // implicit accessors below are pushed without it, so findMember never returns them.
        for (const OperationSpec& op : s.operations()) {
            const std::string_view name = opName(op.op);
            declare(RecordMemberInfo::makeMethod(
                std::string(name), returnFlags(method, op.returnType), c,
                op.returnType.empty() ? -1 : typeTable.returnTypeIndex(op.returnType, cls, name)));
        }
        for (size_t i = 0; i < s.fields().size(); ++i) {
            const FieldSpec& f = s.fields()[i];
            const int fieldSlot = firstField[static_cast<size_t>(c)] + static_cast<int>(i);
            r.members_.push_back(RecordMemberInfo::makeImplicit(
                RecordMemberShape::implicitGetter, std::string(f.name), c, fieldSlot));
            // A final field gets only an implicit getter; the setter's name ends in '=' to match
            // the setter map's keys.
            if (!f.isFinal)
                r.members_.push_back(RecordMemberInfo::makeImplicit(
                    RecordMemberShape::implicitSetter, std::string(f.name) + "=", c, fieldSlot));
        }
        for (const AccessorSpec& a : s.accessors()) {
            // A setter accessor always returns void and has no type index, while a getter
            // accessor's return follows the rules for operations.
            if (a.isSetter)
                declare(RecordMemberInfo::makeMethod(std::string(a.name) + "=",
                                                     setter | voidReturn, c, -1));
            else
                declare(RecordMemberInfo::makeMethod(
                    std::string(a.name), returnFlags(getter, a.type), c,
                    a.type.empty() ? -1 : typeTable.returnTypeIndex(a.type, cls, a.name)));
        }
        // The generative constructor is named after the class and returns it: index c is the
        // class's own entry in the type table. It is marked synthetic when the schema declares
        // none.
        declare(RecordMemberInfo::makeMethod(
            std::string(cls), generativeConstructor | (s.declaresConstructor() ? 0 : synthetic),
            c, c));
        if (s.hasFromJsonFactory())
            declare(RecordMemberInfo::makeMethod(std::string(cls) + ".fromJson",
                                                 factoryConstructor, c, c));
        // The universal members are appended once, after class 0's block, with owner -1; with no
        // registered types none are added.
        if (c == 0) {
            r.members_.push_back(RecordMemberInfo::makeMethod(
                "==", method | classReturn, -1, typeTable.indexOf("bool")));
            r.members_.push_back(RecordMemberInfo::makeMethod(
                "toString", method | classReturn, -1, typeTable.indexOf("String")));
            r.members_.push_back(
                RecordMemberInfo::makeMethod("noSuchMethod", method | dynamicReturn, -1, -1));
            r.members_.push_back(RecordMemberInfo::makeMethod(
                "hashCode", getter | classReturn, -1, typeTable.indexOf("int")));
            r.members_.push_back(RecordMemberInfo::makeMethod(
                "runtimeType", getter | classReturn, -1, typeTable.indexOf("Type")));
        }
    }

    r.classes_.reserve(schemas.size());
    for (int c = 0; c < classCount; ++c) {
        const RecordTypeBinding& b = bindings[static_cast<size_t>(c)];
        const RecordSchema& s = *schemas[static_cast<size_t>(c)];
        RecordClassInfo::ConstructorMap ctors;
        // Every class gets a default constructor under the empty key, and a fromJson one only when
        // its schema has that factory.
        ctors.insert("", recordFactory(b));
        if (s.hasFromJsonFactory()) ctors.insert("fromJson", recordFactoryFromJson(b));
        r.classes_.emplace_back(s.type(), c, std::move(slotsOf[static_cast<size_t>(c)]),
                                std::move(ctors));
    }
    r.types_ = typeTable.values();
    r.classCount_ = classCount;

    // Universal getters go in first, so a record member named like one of them, toString say, is
    // skipped by addGetter and keeps the universal behaviour.
    for (std::string_view u : {"==", "toString", "noSuchMethod", "hashCode", "runtimeType"})
        r.getters_.insert(std::string(u), universalGetter(u));
    // One entry per name serves every type, because memberGetter resolves the name across all
    // schemas at once; later types with the same name are skipped.
    auto addGetter = [&](std::string_view name) {
        if (!r.getters_.contains(name))
            r.getters_.insert(std::string(name), memberGetter(name, schemas));
    };
    auto addSetter = [&](std::string_view name) {
        const std::string key = std::string(name) + "=";
        if (!r.setters_.contains(key)) r.setters_.insert(key, memberSetter(name, schemas));
    };
    for (const RecordSchema* s : schemas) {
        for (const OperationSpec& op : s->operations()) addGetter(opName(op.op));
        for (const FieldSpec& f : s->fields()) addGetter(f.name);
        for (const AccessorSpec& a : s->accessors())
            if (!a.isSetter) addGetter(a.name);
    }
    // Setter entries are keyed with a trailing '=', matching what setMember builds; final fields
    // get none.
    for (const RecordSchema* s : schemas) {
        for (const FieldSpec& f : s->fields())
            if (!f.isFinal) addSetter(f.name);
        for (const AccessorSpec& a : s->accessors())
            if (a.isSetter) addSetter(a.name);
    }

    r.specialTypes_ = {RecordTypeInfo(kVoidType), RecordTypeInfo(kDynamicType),
                       RecordTypeInfo(kNeverType)};
    return r;
}

const RecordRegistry& buildRecordRegistry() {
    // A function-local static is initialized exactly once, even when first calls run concurrently.
    static const RecordRegistry registry = RecordRegistry::build();
    return registry;
}

// A second call installs the same registry object again.
void initRecordRegistry() { g_installed = &buildRecordRegistry(); }

// ---- Model::createInstance --------------------------------------------------

RecordPtr Model::createInstance(TypeId type) {
    // classOf raises for an unknown type; a type that is found but is not a class gives
    // ArgumentError.
    const RecordClassInfo* cls = RecordRegistry::instance().classOf(type).asClass();
    if (!cls)
        throw ArgumentError("Cannot create the instance of the type. " + std::string(type.name));
    // The default entry has arity 0, so the empty argument list passes its check and the schema's
    // make builds the record.
    return cls->create("");
}

}  // namespace morvane
