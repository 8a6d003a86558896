#pragma once
#include <nlohmann/json.hpp>

namespace morvane {
// Key order is part of every record's JSON contract.
using Json = nlohmann::ordered_json;
}  // namespace morvane
