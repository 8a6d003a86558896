/*
 * Delivers method calls over named channels to handlers kept in one process-wide map from channel
 * name to handler. invokeMethod looks up the handler for its own name, encodes the call as a JSON
 * object, awaits the handler's reply bytes and decodes them: a one-element array is the result,
 * and a three-element array beginning with a string is an error, thrown as PlatformException. The
 * codec also serves the native side, decoding calls and encoding both kinds of reply.
 */
#include "pelkora/method_channel.h"

#include <map>

namespace pelkora {

namespace {
// Shared by every MethodChannel and looked up on each call, so a handler installed after a channel
// object was made is still found.
std::map<QString, MethodChannel::Handler>& handlers() {
    static std::map<QString, MethodChannel::Handler> h;
    return h;
}

morvane::Json parse(const QByteArray& bytes) {
    auto j = morvane::Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) throw morvane::FormatException("channel message is not JSON");
    return j;
}
}  // namespace

PlatformException::PlatformException(std::string code, std::optional<std::string> message,
                                     morvane::Json details)
    : morvane::Exception(message.value_or("null")),
      code_(std::move(code)),
      message_(std::move(message)),
      details_(std::move(details)) {}

QByteArray MethodCodec::encodeMethodCall(const MethodCall& call) {
    morvane::Json j = {{"method", call.method}, {"args", call.arguments}};
    return QByteArray::fromStdString(j.dump());
}

MethodCall MethodCodec::decodeMethodCall(const QByteArray& bytes) {
    auto j = parse(bytes);
    auto m = j.is_object() ? j.find("method") : j.end();
    if (!j.is_object() || m == j.end() || !m->is_string())
        throw morvane::FormatException("not a method call");
    auto a = j.find("args");
    // A call without "args" decodes with null arguments.
    return {m->get<std::string>(), a == j.end() ? morvane::Json(nullptr) : *a};
}

QByteArray MethodCodec::encodeSuccess(const morvane::Json& result) {
    return QByteArray::fromStdString(morvane::Json::array({result}).dump());
}

QByteArray MethodCodec::encodeError(const std::string& code, const std::optional<std::string>& message,
                                    const morvane::Json& details) {
    morvane::Json j = morvane::Json::array(
        {code, message ? morvane::Json(*message) : morvane::Json(nullptr), details});
    return QByteArray::fromStdString(j.dump());
}

morvane::Json MethodCodec::decodeReply(const QByteArray& bytes) {
    auto j = parse(bytes);
    if (j.is_array() && j.size() == 1) return j[0];
    // Error envelope; a non-string message such as null becomes absent. Any other shape, such as a
    // two-element array or a bare object, is a format error.
    if (j.is_array() && j.size() == 3 && j[0].is_string()) {
        std::optional<std::string> message;
        if (j[1].is_string()) message = j[1].get<std::string>();
        throw PlatformException(j[0].get<std::string>(), message, j[2]);
    }
    throw morvane::FormatException("not a reply envelope");
}

QCoro::Task<morvane::Json> MethodChannel::invokeMethod(std::string method, morvane::Json arguments) {
    auto it = handlers().find(name_);
    if (it == handlers().end() || !it->second)
        throw MissingPluginException("No implementation found for method " + method +
                                     " on channel " + name_.toStdString());
    // Copied so the call keeps its own std::function if setMessageHandler replaces or erases the
    // map entry while it runs.
    auto handler = it->second;  // the handler may replace itself while running
    // Named, not braced inside co_await: g++ 12 destroys such a temporary twice.
    const MethodCall call{std::move(method), std::move(arguments)};
    QByteArray message = MethodCodec::encodeMethodCall(call);
    const QByteArray reply = co_await handler(std::move(message));
    co_return MethodCodec::decodeReply(reply);
}

void MethodChannel::setMessageHandler(const QString& channel, Handler handler) {
    if (handler)
        handlers()[channel] = std::move(handler);
    else
        handlers().erase(channel);
}

}  // namespace pelkora
