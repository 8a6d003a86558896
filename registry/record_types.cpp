/*
 * Lists the record types the registry describes, in class-index order, pairing each type's schema
 * with a function that reads a record of that type from a Json map. Each binding is a compile-time
 * constant made by bind<R>(), and registeredRecordTypes hands out the whole fixed table as a span.
 */
#include "registry/record_types.h"

#include <array>

#include "morvane/models/cli.h"
#include "morvane/models/condicaodepgto.h"
#include "morvane/models/ent.h"
#include "morvane/models/grupo.h"
#include "morvane/models/ioe.h"
#include "morvane/models/lojas.h"
#include "morvane/models/mesa.h"
#include "morvane/models/param.h"
#include "morvane/models/pgto.h"
#include "morvane/models/prod.h"
#include "morvane/models/produtosprecos.h"
#include "morvane/models/produtosprecostabelas.h"

namespace morvane {
namespace {

// Wraps R::read in one shared signature, so RecordTypeBinding can hold a plain function pointer
// for every type.
template <class R>
RecordPtr readRecord(const Json& map) {
    return R::read(map);
}

template <class R>
constexpr RecordTypeBinding bind() {
    return RecordTypeBinding{&R::recordSchema, &readRecord<R>};
}

// The position of a type here is its class index.
constexpr std::array kRecordTypes = {
    bind<Ent>(),
    bind<Grupo>(),
    bind<IOE>(),
    bind<Mesa>(),
    bind<Param>(),
    bind<Pgto>(),
    bind<Prod>(),
    bind<Lojas>(),
    bind<ProdutosPrecos>(),
    bind<ProdutosPrecosTabelas>(),
    bind<Cli>(),
    bind<CobrancaAdicional>(),
    bind<CobrancaCliAgr>(),
    bind<CashbackModel>(),
    bind<CondicaoDePgto>(),
};

}  // namespace

std::span<const RecordTypeBinding> registeredRecordTypes() { return kRecordTypes; }

}  // namespace morvane
