// Reading and writing a catalogue-sized answer: 10,000 products.
#include <benchmark/benchmark.h>

#include "morvane/models/prod.h"

using namespace morvane;

namespace {

// A product as the back office sends it: every key of its JSON form filled.
Json sampleProduct(int i) {
    Json p = Json::object();
    for (const FieldSpec& f : Prod::recordSchema().fields()) {
        if (f.in == In::NotRead) continue;
        const std::string name(f.name);
        if (f.typeName == "int") p[name] = 7891000000000LL + i;
        else if (f.typeName == "double") p[name] = 10.0 + (i % 997) * 0.37;
        else if (f.typeName == "DateTime") p[name] = "2025-05-26T14:03:09.120";
        else if (f.in == In::F) p[name] = (i % 2) ? "T" : "F";
        else p[name] = "Produto de exemplo " + std::to_string(i);
    }
    return p;
}

const std::string& catalogueText() {
    static const std::string text = [] {
        Json list = Json::array();
        for (int i = 0; i < 10000; ++i) list.push_back(sampleProduct(i));
        return list.dump();
    }();
    return text;
}

void BM_ParseOnly(benchmark::State& state) {
    const std::string& text = catalogueText();
    for (auto _ : state) {
        Json j = Json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}

void BM_ParseAndReadRecords(benchmark::State& state) {
    const std::string& text = catalogueText();
    for (auto _ : state) {
        Json j = Json::parse(text);
        std::vector<std::shared_ptr<Prod>> records;
        records.reserve(j.size());
        for (const Json& e : j) records.push_back(ProdFromJson(e));
        benchmark::DoNotOptimize(records);
    }
}

void BM_WriteRecords(benchmark::State& state) {
    const Json j = Json::parse(catalogueText());
    std::vector<std::shared_ptr<Prod>> records;
    for (const Json& e : j) records.push_back(ProdFromJson(e));
    for (auto _ : state) {
        Json out = Json::array();
        for (const auto& r : records) out.push_back(ProdToJson(*r));
        std::string text = out.dump();
        benchmark::DoNotOptimize(text);
    }
}

}  // namespace

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndReadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);
