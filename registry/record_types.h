#pragma once
// The record types the registry describes, in class-index order.

#include <span>

#include "registry/record_accessors.h"

namespace morvane {

std::span<const RecordTypeBinding> registeredRecordTypes();

}  // namespace morvane
