#pragma once
// The registry's own failure: it finds no entry for a name, no constructor
// that takes the given arguments, or no description of a type or object.
// Messages name kinds and types only: records carry passwords and card
// numbers, so argument values are kept on the error but never printed.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "morvane/core/errors.h"
#include "morvane/core/member_value.h"

namespace morvane {

struct NamedArgument {
    std::string_view name;
    MemberValue value;
};

enum class RegistryLookupKind {
    getter,        // no getter-map key for the name
    setter,        // no setter-map key for the key
    constructor,   // no constructor of that name, or it does not take the arguments
    type,          // a type the registry does not describe
    record,        // a value whose type the registry does not describe
    declaredType,  // a member entry without a declared type
};

class RegistryLookupError : public Error {
public:
    RegistryLookupError(RegistryLookupKind kind, std::string name, std::string targetType,
                        MemberValue target = {}, std::span<const MemberValue> positional = {},
                        std::span<const NamedArgument> named = {});

    RegistryLookupKind kind() const { return kind_; }
    // The member name, setter key (with its "=") or constructor name.
    const std::string& name() const { return name_; }
    const std::string& targetType() const { return targetType_; }
    // The object the access was made on; null for a constructor or a type.
    const MemberValue& target() const { return target_; }
    const std::vector<MemberValue>& positionalArguments() const { return positional_; }
    const std::vector<std::pair<std::string, MemberValue>>& namedArguments() const {
        return named_;
    }

private:
    RegistryLookupKind kind_;
    std::string name_;
    std::string targetType_;
    MemberValue target_;
    std::vector<MemberValue> positional_;
    std::vector<std::pair<std::string, MemberValue>> named_;
};

}  // namespace morvane
