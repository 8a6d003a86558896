#pragma once
// Two failure families. `Exception` is an operation that failed (bad input,
// transport, unparsable text); callers are expected to catch it. `Error` is a
// programming or typing mistake (wrong kind, unknown member); a handler that
// catches `Exception` must let it pass, so the two share no base but
// std::exception.

#include <stdexcept>
#include <string>

namespace morvane {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A required key is absent from a JSON map.
class MissingRequiredKeysException : public Exception {
public:
    using Exception::Exception;
};

// A key that must not hold null does.
class DisallowedNullValueException : public Exception {
public:
    using Exception::Exception;
};

// Text that does not have the expected form (dates, numbers, JSON).
class FormatException : public Exception {
public:
    using Exception::Exception;
};

class Error : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A value of the wrong kind, or null where none is admitted.
class TypeError : public Error {
public:
    using Error::Error;
};

// A by-name write whose value is not of the member's declared type.
class MemberTypeError : public TypeError {
public:
    using TypeError::TypeError;
};

// A record was asked by name for a member its type lacks.
class NoSuchMemberError : public Error {
public:
    using Error::Error;
};

// A nullable value was used where a value is required.
class NullValueError : public TypeError {
public:
    using TypeError::TypeError;
};

class ArgumentError : public Error {
public:
    using Error::Error;
};

class StateError : public Error {
public:
    using Error::Error;
};

}  // namespace morvane
