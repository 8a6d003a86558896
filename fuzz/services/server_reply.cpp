// A server reply from outside: the first line is the reply's content type,
// the rest its body. The body is decoded by that content type and read as a
// list of each record type the kiosk asks for; a list read writes and reads
// back the same, and the price texts the lookup page shows for it are the
// amounts rounded to the cent with halves away from zero.
#include <QCoreApplication>
#include <QString>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/money_reference.h"
#include "lumivo/app/lumivo/left_panel.h"
#include "morvane/core/number_text.h"
#include "morvane/http_client.h"
#include "morvane/models/lojas.h"
#include "morvane/models/prod.h"
#include "morvane/models/produtosprecos.h"
#include "morvane/models/produtosprecostabelas.h"
#include "morvane/webservice.h"
#include "registry/record_registry.h"

using namespace lumivo::fuzz;
using namespace morvane;

namespace {

std::string show(const QString& s) { return printable(s.toStdString()); }

void checkMoney(double amount) {
    if (!std::isfinite(amount) || std::fabs(amount) >= kPlainDigitsLimit) return;
    const QString expected = QStringLiteral("R$ ") +
                             (std::signbit(amount) && !roundsToZero(amount) ? "-" : "") +
                             referenceGrouped(amount);
    const QString got = lumivo::moneyText(amount);
    FUZZ_CHECK(got == expected, std::to_string(amount) + ": " + show(got) + " != " + show(expected));

    const double rounded = round2(amount);
    const double want = QString::number(amount, 'f', 2).toDouble();
    FUZZ_CHECK(rounded == want || (rounded == 0 && want == 0),
               "round2 " + QString::number(amount, 'g', 17).toStdString() + ": " +
                   QString::number(rounded, 'g', 17).toStdString());
}

void checkQuantity(double quantity) {
    const QString got = lumivo::quantityText(quantity);
    FUZZ_CHECK(got.startsWith(u'-') == (quantity <= -1), std::to_string(quantity) + ": " + show(got));
    // Beyond the 64-bit range only the sign is asked of it.
    if (std::fabs(quantity) >= 9.2e18) return;
    FUZZ_CHECK(got == QString::number(std::trunc(quantity), 'f', 0),
               std::to_string(quantity) + ": " + show(got));
}

void checkRecord(const Model& record, TypeId type) {
    FUZZ_CHECK(record.runtimeType() == type, std::string(type.name));
    const std::string first = record.toJson().dump();
    const RecordPtr again = record.fromJson(Json::parse(first));
    FUZZ_CHECK(again->toJson().dump() == first, std::string(type.name) + ": " + printable(first));
}

// The texts of the page: the one-unit row of a product, the rows of a price
// reply.
void checkTexts(const Model& record) {
    if (record.runtimeType() == Prod::recordType()) {
        const auto& p = static_cast<const Prod&>(record);
        for (const auto& price : {p.pvend, p.pvend2, p.pvend3, p.pvend4}) checkMoney(price.value_or(0.0));
    } else if (record.runtimeType() == ProdutosPrecos::recordType()) {
        const auto& r = static_cast<const ProdutosPrecos&>(record);
        const double quant = r.quantidade ? double(*r.quantidade) : 1.0;
        const double valor = r.precopromocional.value_or(0.0);
        checkQuantity(quant);
        checkMoney(valor);
        checkMoney(valor * quant);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    initRecordRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype eol = input.indexOf('\n');
    const QByteArray contentType = eol < 0 ? QByteArray() : input.left(eol);
    const QByteArray body = eol < 0 ? input : input.mid(eol + 1);

    const QString text = HttpClient::decodeBody(body, contentType);
    for (TypeId type : {Lojas::recordType(), ProdutosPrecosTabelas::recordType(), Prod::recordType(),
                        ProdutosPrecos::recordType()}) {
        const RecordsOrText<Model> reply = WebService::parseJson(type, text);
        if (const auto* unchanged = std::get_if<QString>(&reply)) {
            FUZZ_CHECK(*unchanged == text, std::string(type.name));
            continue;
        }
        for (const RecordPtr& record : std::get<0>(reply)) {
            FUZZ_CHECK(record != nullptr, std::string(type.name));
            checkRecord(*record, type);
            checkTexts(*record);
        }
    }
    return 0;
}
