// The registry path against the direct one: making a record by type and
// reading it from JSON, and reading or writing a member by name.

#include <benchmark/benchmark.h>

#include "bench/side_by_side.h"

#include "morvane/models/cli.h"
#include "morvane/models/ent.h"
#include "morvane/models/grupo.h"
#include "morvane/models/ioe.h"
#include "morvane/models/lojas.h"
#include "morvane/models/mesa.h"
#include "morvane/models/param.h"
#include "morvane/models/prod.h"
#include "morvane/models/produtosprecos.h"
#include "morvane/models/produtosprecostabelas.h"
#include "registry/record_registry.h"

namespace morvane {
namespace {

// A JSON map that sets every member the type's reader reads.
template <class R>
const Json& sampleJson() {
    // One map per record type, built on its first call and kept; only int, double, String and
    // DateTime members get a value, so members of any other typeName are absent, as are
    // In::NotRead ones.
    static const Json json = [] {
        Json j = Json::object();
        for (const FieldSpec& f : R::recordSchema().fields()) {
            if (f.in == In::NotRead) continue;
            const std::string key(f.name);
            // Every member of one typeName gets the same value, e.g. 7 for each int, so the map
            // varies in shape by type, not in data.
            if (f.typeName == "int") j[key] = 7;
            else if (f.typeName == "double") j[key] = 12.5;
            else if (f.typeName == "String") j[key] = "ARROZ TIPO 1 PACOTE 5KG";
            else if (f.typeName == "DateTime") j[key] = "2025-05-26T14:03:09.120";
        }
        return j;
    }();
    return json;
}

// Runs initRecordRegistry on each call before returning the instance; benchmarks call it before
// their timed loop so setting up the registry stays out of the timing.
const RecordRegistry& registry() {
    initRecordRegistry();
    return RecordRegistry::instance();
}

template <class R>
void BM_Registry_CreateInstanceThenFromJson(benchmark::State& state) {
    registry();
    const Json& json = sampleJson<R>();
    for (auto _ : state) {
        // The registry path: an empty R made through Model::createInstance, then filled by
        // fromJson.
        RecordPtr r = Model::createInstance<R>()->fromJson(json);
        benchmark::DoNotOptimize(r);
    }
}

// What the registry stands in for: construct the empty record, then read.
template <class R>
void BM_Direct_ConstructThenFromJson(benchmark::State& state) {
    const Json& json = sampleJson<R>();
    for (auto _ : state) {
        // The same two steps without the registry, so the difference from the benchmark above is
        // the cost of making the record by type.
        RecordPtr r = std::make_shared<R>()->fromJson(json);
        benchmark::DoNotOptimize(r);
    }
}

// The reader alone, without any empty record.
template <class R>
void BM_Direct_ReaderOnly(benchmark::State& state) {
    const Json& json = sampleJson<R>();
    for (auto _ : state) {
        std::shared_ptr<R> r = R::read(json);
        benchmark::DoNotOptimize(r);
    }
}

template <class R>
void BM_Registry_CreateInstance(benchmark::State& state) {
    registry();
    for (auto _ : state) {
        // Creation only, with no read; paired with make_shared below to isolate what
        // createInstance adds.
        auto r = Model::createInstance<R>();
        benchmark::DoNotOptimize(r);
    }
}

template <class R>
void BM_Direct_MakeShared(benchmark::State& state) {
    for (auto _ : state) {
        auto r = std::make_shared<R>();
        benchmark::DoNotOptimize(r);
    }
}

// What a data reply costs per record through the registry (an empty record
// made by name, then its fromJson) against the bare reader, which makes no
// empty record; and against construct-then-fromJson, which hides the cost of
// the empty record because it pays it too.
template <class R>
void BM_SideBySide_ReaderVsRegistry(benchmark::State& state) {
    const std::string type(R::recordType().name);
    registry();
    const Json& json = sampleJson<R>();
    // A batch of 32 calls per turn: each figure is the turn's time divided by 32, so a 50 ns call
    // is timed over 1.6 us rather than alone.
    lumivo::bench::SideBySide s(state, "registry " + type + ": reader vs by name",
                                "R::read", "createInstance + fromJson", 32);
    for (auto _ : state) {
        s.timeA([&] { benchmark::DoNotOptimize(R::read(json)); });
        s.timeB([&] { benchmark::DoNotOptimize(Model::createInstance<R>()->fromJson(json)); });
    }
    s.finish();
}

template <class R>
void BM_SideBySide_DirectVsRegistry(benchmark::State& state) {
    const std::string type(R::recordType().name);
    registry();
    const Json& json = sampleJson<R>();
    lumivo::bench::SideBySide s(state, "registry " + type + ": direct vs by name",
                                "make_shared + fromJson", "createInstance + fromJson", 32);
    for (auto _ : state) {
        s.timeA([&] { benchmark::DoNotOptimize(std::make_shared<R>()->fromJson(json)); });
        s.timeB([&] { benchmark::DoNotOptimize(Model::createInstance<R>()->fromJson(json)); });
    }
    s.finish();
}

// Seven benchmarks for each type named below, the two side-by-side ones running at least 0.5 s
// each; ten types give 70.
#define RECORD_BENCHMARKS(R)                                              \
    BENCHMARK_TEMPLATE(BM_Registry_CreateInstanceThenFromJson, R);          \
    BENCHMARK_TEMPLATE(BM_Direct_ConstructThenFromJson, R);                 \
    BENCHMARK_TEMPLATE(BM_Direct_ReaderOnly, R);                            \
    BENCHMARK_TEMPLATE(BM_Registry_CreateInstance, R);                      \
    BENCHMARK_TEMPLATE(BM_Direct_MakeShared, R);                            \
    BENCHMARK_TEMPLATE(BM_SideBySide_ReaderVsRegistry, R)->MinTime(0.5); \
    BENCHMARK_TEMPLATE(BM_SideBySide_DirectVsRegistry, R)->MinTime(0.5);

RECORD_BENCHMARKS(Prod)
RECORD_BENCHMARKS(ProdutosPrecos)
RECORD_BENCHMARKS(Lojas)
RECORD_BENCHMARKS(ProdutosPrecosTabelas)
RECORD_BENCHMARKS(Grupo)
RECORD_BENCHMARKS(Ent)
RECORD_BENCHMARKS(IOE)
RECORD_BENCHMARKS(Mesa)
RECORD_BENCHMARKS(Param)
RECORD_BENCHMARKS(Cli)

std::shared_ptr<Prod> sampleProd() {
    // Built from the same sample map, so every member benchmark starts from a record with known
    // values.
    auto p = std::static_pointer_cast<Prod>(Prod::read(sampleJson<Prod>()));
    return p;
}

void BM_Registry_GetMember_produto(benchmark::State& state) {
    // The view is made once, outside the loop, so each iteration times only the lookup of the
    // member by its name.
    const RecordInstanceView view = registry().viewOf(RecordPtr(sampleProd()));
    for (auto _ : state) benchmark::DoNotOptimize(view.getMember("produto"));
}

void BM_Direct_Read_produto(benchmark::State& state) {
    auto p = sampleProd();
    // The direct counterpart reads the field and wraps it in a MemberValue.
    for (auto _ : state) benchmark::DoNotOptimize(MemberValue::of(p->produto));
}

void BM_Registry_GetMember_pvend(benchmark::State& state) {
    const RecordInstanceView view = registry().viewOf(RecordPtr(sampleProd()));
    for (auto _ : state) benchmark::DoNotOptimize(view.getMember("pvend"));
}

void BM_Direct_Read_pvend(benchmark::State& state) {
    auto p = sampleProd();
    for (auto _ : state) {
        // Passing the pointer to DoNotOptimize each time keeps the compiler from assuming the
        // record unchanged, so pvend is read on every iteration rather than once.
        benchmark::DoNotOptimize(p.get());
        benchmark::DoNotOptimize(MemberValue::of(p->pvend));
    }
}

// A name five record types share; the client's cashback entry comes last.
void BM_Registry_GetMember_codcli_shared(benchmark::State& state) {
    // Only codcli is set; the view is built once so the loop times the name lookup alone.
    auto c = std::make_shared<CashbackModel>();
    c->codcli = 42;
    const RecordInstanceView view = registry().viewOf(RecordPtr(c));
    for (auto _ : state) benchmark::DoNotOptimize(view.getMember("codcli"));
}

// resultadomarkup is a method of Prod, not a field, so this times reaching a computed value by
// name; the direct side calls the method.
void BM_Registry_GetMember_computed_resultadomarkup(benchmark::State& state) {
    const RecordInstanceView view = registry().viewOf(RecordPtr(sampleProd()));
    for (auto _ : state) benchmark::DoNotOptimize(view.getMember("resultadomarkup"));
}

void BM_Direct_Read_resultadomarkup(benchmark::State& state) {
    auto p = sampleProd();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.get());
        benchmark::DoNotOptimize(MemberValue(p->resultadomarkup()));
    }
}

void BM_Registry_SetMember_produto(benchmark::State& state) {
    const RecordInstanceView view = registry().viewOf(RecordPtr(sampleProd()));
    // The value is built once; each iteration writes the same text, so the timing holds the lookup
    // and the write, not the building of the value.
    const MemberValue value("FEIJAO CARIOCA 1KG PACOTE");
    for (auto _ : state) benchmark::DoNotOptimize(view.setMember("produto", value));
}

void BM_Direct_Write_produto(benchmark::State& state) {
    auto p = sampleProd();
    const MemberValue value("FEIJAO CARIOCA 1KG PACOTE");
    for (auto _ : state) {
        // The text is taken from the MemberValue on each pass, so this side also converts the
        // value before storing it.
        p->produto = value.asText();
        benchmark::DoNotOptimize(p->produto);
    }
}

void BM_Registry_SetMember_pvend(benchmark::State& state) {
    const RecordInstanceView view = registry().viewOf(RecordPtr(sampleProd()));
    const MemberValue value(19.9);
    // A real, set by name; the direct side stores value.asReal() into pvend.
    for (auto _ : state) benchmark::DoNotOptimize(view.setMember("pvend", value));
}

void BM_Direct_Write_pvend(benchmark::State& state) {
    auto p = sampleProd();
    const MemberValue value(19.9);
    for (auto _ : state) {
        p->pvend = value.asReal();
        benchmark::DoNotOptimize(p->pvend);
    }
}

// These run with the library's default timing; each read or write by name has a direct version
// beside it.
BENCHMARK(BM_Registry_GetMember_produto);
BENCHMARK(BM_Direct_Read_produto);
BENCHMARK(BM_Registry_GetMember_pvend);
BENCHMARK(BM_Direct_Read_pvend);
BENCHMARK(BM_Registry_GetMember_codcli_shared);
BENCHMARK(BM_Registry_GetMember_computed_resultadomarkup);
BENCHMARK(BM_Direct_Read_resultadomarkup);
BENCHMARK(BM_Registry_SetMember_produto);
BENCHMARK(BM_Direct_Write_produto);
BENCHMARK(BM_Registry_SetMember_pvend);
BENCHMARK(BM_Direct_Write_pvend);

}  // namespace
}  // namespace morvane
