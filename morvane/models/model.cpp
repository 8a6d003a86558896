/*
 * Gives every record its shared base behaviour: copying by a JSON round trip, member reads and
 * writes looked up by name in the runtime schema, and dispatch of named operations. Reading an
 * operation member returns a callable. That callable holds a shared owner of the record and calls
 * back into invoke. Unknown names and wrong argument counts end in NoSuchMemberError, whose
 * message noSuchMember builds.
 */
#include "morvane/models/model.h"

namespace morvane {
namespace {

// Holding a shared owner keeps the record alive for as long as the callable exists, even after the
// caller's own pointer is gone.
class BoundOperation final : public BoundCallable {
public:
    BoundOperation(std::shared_ptr<const Model> self, Op op) : self_(std::move(self)), op_(op) {}
    std::string_view name() const override { return opName(op_); }
    MemberValue call(std::span<const MemberValue> args) const override {
        return self_->invoke(op_, args);
    }

private:
    std::shared_ptr<const Model> self_;
    Op op_;
};

// Keeps the order of the texts; an empty vector gives an empty list whose element type is still
// "String".
MemberValue textList(const std::vector<std::string>& texts) {
    auto list = std::make_shared<MemberList>();
    list->elementType = TypeId{"String"};
    list->items.reserve(texts.size());
    for (const auto& t : texts) list->items.emplace_back(t);
    return MemberValue(list);
}

}  // namespace

// Only what toJson writes survives the copy; members left out of the JSON form take whatever
// fromJson gives a new record.
RecordPtr Model::copy() const { return fromJson(toJson()); }

std::string Model::toString() const {
    return "Instance of '" + std::string(runtimeType().name) + "'";
}

MemberValue Model::getMember(std::string_view name) const {
    const RecordSchema::Member* m = schema().findGetter(name);
    // noSuchMember throws, so m is never null past this line.
    if (!m) noSuchMember(name, false);
    return readMember(*m);
}

void Model::setMember(std::string_view name, const MemberValue& value) {
    const RecordSchema::Member* m = schema().findSetter(name);
    // The rejected value is passed so the error reports one argument.
    if (!m) noSuchMember(name, true, std::span(&value, 1));
    writeMember(*m, value);
}

MemberValue Model::readMember(const RecordSchema::Member& m) const {
    const RecordSchema& s = schema();
    switch (m.kind) {
        case RecordSchema::Member::Field: return s.fields()[m.index].get(*this);
        case RecordSchema::Member::Accessor: return s.accessors()[m.index].get(*this);
        case RecordSchema::Member::Operation: {
            // The lock succeeds only when a shared_ptr owns the record; a record on the stack or
            // in a unique_ptr yields an empty pointer, which throws below.
            auto self = weak_from_this().lock();
            if (!self) throw StateError("a bound operation needs a record held by a shared pointer");
            return MemberValue(CallablePtr(
                std::make_shared<BoundOperation>(std::move(self), s.operations()[m.index].op)));
        }
    }
    // Reached only for a member kind outside the three handled.
    return MemberValue();
}

void Model::writeMember(const RecordSchema::Member& m, const MemberValue& value) {
    const RecordSchema& s = schema();
    if (m.kind == RecordSchema::Member::Field) {
        const FieldSpec& f = s.fields()[m.index];
        f.set(*this, value, f.name);
    } else {
        s.accessors()[m.index].set(*this, value);
    }
}

MemberValue Model::invoke(Op op, std::span<const MemberValue> args) const {
    // Only fromJson takes an argument: toJson called with one argument, or fromJson with none,
    // throws. getSimouNao is rejected here because only Cli's override serves it.
    const size_t want = op == Op::fromJson ? 1 : 0;
    if (args.size() != want || op == Op::getSimouNao) noSuchMember(opName(op), false, args);
    switch (op) {
        case Op::fromJson: {
            // Any argument that is not a map throws TypeError before fromJson runs.
            if (!args[0].isMap()) throw TypeError("fromJson takes a Map<String, dynamic>");
            return MemberValue(fromJson(*args[0].asMap()));
        }
        case Op::toJson: return MemberValue(std::make_shared<Json>(toJson()));
        case Op::copy: return MemberValue(copy());
        case Op::getTitle: return MemberValue(getTitle());
        case Op::getCodField: return getCodField();
        case Op::getDescField: return getDescField();
        case Op::getAuxField: return getAuxField();
        case Op::getSecField: return getSecField();
        case Op::filterFields: return textList(filterFields());
        case Op::getSimouNao: break;
    }
    // noSuchMember throws, so control never runs off the end of this function.
    noSuchMember(opName(op), false, args);
}

void Model::noSuchMember(std::string_view name, bool write, std::span<const MemberValue> args) const {
    std::string msg = "Class '" + std::string(runtimeType().name) + "' has no instance " +
                      (write ? "setter '" : "getter '") + std::string(name) + (write ? "='" : "'");
    // Example: a setter named "foo" with one value gives "Class 'X' has no instance setter 'foo='
    // taking 1 argument(s)".
    if (!args.empty()) msg += " taking " + std::to_string(args.size()) + " argument(s)";
    throw NoSuchMemberError(msg);
}

}  // namespace morvane
