// JSON text from outside through every record type of the registry: made by
// type name, read, written, and the written text read again writes the same
// text. Then every text member is set by code to the raw bytes of the input,
// which need not be UTF-8: the record still writes, and a record read from
// the input still reads back.
// Reading may refuse the input with the library's own failures; nothing of
// the JSON library may escape it.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_check.h"
#include "morvane/core/errors.h"
#include "morvane/core/json.h"
#include "morvane/models/model.h"
#include "registry/record_registry.h"

using lumivo::fuzz::printable;
using namespace morvane;

namespace {

// Writes, then reads the written text again: the second writing must equal
// the first.
void writeAndReread(const Model& record, std::string_view type, std::string_view input) {
    const std::string first = record.toJson().dump();
    const Json parsed = Json::parse(first, nullptr, false);
    FUZZ_CHECK(!parsed.is_discarded(), std::string(type) + " wrote no JSON: " + printable(first));
    RecordPtr again;
    try {
        again = record.fromJson(parsed);
    } catch (const MissingRequiredKeysException& e) {
        // A required key read as null is written as no key by the records
        // that omit nulls, and then is missing: the records' own rule.
        for (std::string_view key : record.schema().requiredKeys())
            FUZZ_CHECK(parsed.contains(std::string(key)) || record.getMember(key).isNull(),
                       std::string(type) + " dropped its required " + std::string(key) + ": " +
                           printable(first) + "\ninput: " + printable(input));
        return;
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, std::string(type) + " does not read its own writing " + printable(first) +
                              ": " + e.what() + "\ninput: " + printable(input));
    }
    FUZZ_CHECK(again != nullptr && again->runtimeType() == record.runtimeType(), std::string(type));
    const std::string second = again->toJson().dump();
    FUZZ_CHECK(second == first, std::string(type) + ":\n first  " + printable(first) +
                                    "\n second " + printable(second) + "\ninput: " +
                                    printable(input));
}

void setTexts(const RecordRegistry& registry, const RecordClassInfo& cls, const RecordPtr& record,
              const std::string& bytes) {
    const RecordInstanceView view = registry.viewOf(record);
    for (int slot : cls.memberSlots()) {
        const RecordMemberInfo& m = registry.members()[size_t(slot)];
        if (m.shape() != RecordMemberShape::field || m.declaredType().name != "String") continue;
        try {
            view.setMember(m.name(), MemberValue(bytes));
        } catch (const TypeError&) {
            // Refusing a text that is no valid UTF-8 is one sound answer.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initRecordRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Json json = Json::parse(input, nullptr, false);
    const RecordRegistry& registry = RecordRegistry::instance();
    for (const RecordClassInfo& cls : registry.classes()) {
        const RecordPtr empty = cls.create("");
        FUZZ_CHECK(empty != nullptr && empty->runtimeType() == cls.type(), std::string(cls.name()));
        RecordPtr record;
        if (!json.is_discarded()) {
            try {
                record = empty->fromJson(json);
            } catch (const Exception&) {
            } catch (const TypeError&) {
            }
        }
        if (record) {
            FUZZ_CHECK(record->runtimeType() == cls.type(), std::string(cls.name()));
            writeAndReread(*record, cls.name(), input);
        }
        // A record made by code need not read back (it may lack a required
        // key), but it always writes.
        const RecordPtr& target = record ? record : empty;
        setTexts(registry, cls, target, input);
        const std::string written = target->toJson().dump();
        if (record) writeAndReread(*record, cls.name(), input);
    }
    return 0;
}
