/*
 * Test helpers that initialise the record registry before they read it or create instances, so
 * each can come first in a test.
 */
#pragma once
#include <string_view>

#include "registry/record_registry.h"

namespace morvane::testing {

inline const RecordRegistry& installedRegistry() {
    initRecordRegistry();
    return RecordRegistry::instance();
}

inline const RecordClassInfo& classNamed(std::string_view name) {
    const RecordClassInfo* cls = installedRegistry().classOf(TypeId{name}).asClass();
    // Throws StateError when asClass gives null for the named type.
    if (!cls) throw StateError("not a record class");
    return *cls;
}

inline RecordPtr make(std::string_view type) {
    installedRegistry();
    return Model::createInstance(TypeId{type});
}

template <class T>
std::shared_ptr<T> create() {
    installedRegistry();
    return Model::createInstance<T>();
}

}  // namespace morvane::testing
