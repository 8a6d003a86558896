// Kept apart from webservice.cpp: only callers that read records need the
// record registry linked in.
#include "morvane/webservice.h"

namespace morvane {

QCoro::Task<RecordsOrText<Model>> WebService::consultar(TypeId type, QString path, Json body) {
    const QUrl uri = getUri(path);
    const bool empty = body.is_null() || (body.is_object() && body.empty());
    // No co_await inside ?: — GCC 12 frees the reply before it is read.
    HttpReply reply;
    if (empty) reply = co_await get(uri);
    else reply = co_await post(uri, QString::fromStdString(body.dump()));
    co_return parseJson(type, reply.body);
}

RecordsOrText<Model> WebService::parseJson(TypeId type, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const Json j = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (j.is_discarded() || !j.is_array()) return text;
    std::vector<RecordPtr> records;
    records.reserve(j.size());
    try {
        for (const auto& element : j) {
            RecordPtr empty = Model::createInstance(type);
            if (!empty || !element.is_object()) return text;
            RecordPtr record = empty->fromJson(element);
            if (!record) return text;
            records.push_back(std::move(record));
        }
    } catch (const std::exception&) {
        // Exceptions and type errors alike: the reply was not a list of T.
        return text;
    }
    return records;
}

}  // namespace morvane
