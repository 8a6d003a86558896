// Reading and writing a catalogue-sized answer: 10,000 products, as a text
// with every key filled and as a realistic one (nulls, accented text, varied
// numbers and dates).
#include <benchmark/benchmark.h>

#include <random>

#include "bench/side_by_side.h"
#include "morvane/models/prod.h"

using namespace morvane;

namespace {

// A product as the back office sends it: every key of its JSON form filled.
Json sampleProduct(int i) {
    // Keys come from Prod's record schema, so the sample follows it; In::NotRead fields are left
    // out. The typeName tests run before the In::F test, so an int, double or DateTime field gets
    // that kind of value whatever its in.
    Json p = Json::object();
    for (const FieldSpec& f : Prod::recordSchema().fields()) {
        if (f.in == In::NotRead) continue;
        const std::string name(f.name);
        // Every int field of product i gets 7891000000000 + i, a 13-digit value past the 32-bit
        // range (i = 9999 gives 7891000009999); doubles are 10.0 + (i % 997) * 0.37, so i = 1000
        // gives 11.11 and the largest is 378.52.
        if (f.typeName == "int") p[name] = 7891000000000LL + i;
        else if (f.typeName == "double") p[name] = 10.0 + (i % 997) * 0.37;
        else if (f.typeName == "DateTime") p[name] = "2025-05-26T14:03:09.120";
        else if (f.in == In::F) p[name] = (i % 2) ? "T" : "F";
        else p[name] = "Produto de exemplo " + std::to_string(i);
    }
    return p;
}

const std::string& catalogueText() {
    // Built once, on the first call; later calls return the same string, so a benchmark that
    // fetches it before its loop keeps the building out of the timing.
    static const std::string text = [] {
        Json list = Json::array();
        for (int i = 0; i < 10000; ++i) list.push_back(sampleProduct(i));
        return list.dump();
    }();
    return text;
}

// A product as a real back office sends one: about 40 % of the values null,
// descriptions in accented Portuguese of varied length, whole numbers from
// 0 to bar-code size, prices, rates and quantities of varied magnitude and
// precision, dates over several years with and without fractions. The same
// seed gives the same text on every run.
Json realisticProduct(std::mt19937_64& rng) {
    static const char* const kWords[] = {
        "Açúcar", "Café", "Feijão", "Pão", "Maçã", "Limão", "Coração", "Farinha", "Óleo",
        "Sabão", "Água", "Mamão", "Pêssego", "Tempero", "Carne", "Frango", "Queijo",
        "Requeijão", "Leite", "Macarrão", "Biscoito", "Manteiga", "Chocolate", "Cereal",
        "Integral", "Orgânico", "Refinado", "Tradicional", "Light", "Zero", "Cristal",
        "Extra", "Fino", "Médio", "Grosso", "Temperado", "Defumado", "Congelado", "Fatiado"};
    static const char* const kUnits[] = {"1kg", "500g", "5kg", "200ml", "1L", "2L", "12un",
                                         "350ml", "90g", "250g", "6x1L"};
    static const char* const kFlags[] = {"T", "F", "S", "N"};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The index is rng() % size, so every pick stays inside its list; it draws from the same
    // generator as the rest, so each pick moves the whole sequence on.
    auto pick = [&](auto& list) { return list[rng() % std::size(list)]; };
    Json p = Json::object();
    for (const FieldSpec& f : Prod::recordSchema().fields()) {
        if (f.in == In::NotRead) continue;
        const std::string name(f.name);
        // Each kept field draws here first; with probability 0.4 it becomes null and draws nothing
        // more, so adding or reordering schema fields changes every value after it.
        if (unit(rng) < 0.4) {
            p[name] = nullptr;
            continue;
        }
        if (f.typeName == "int") {
            // One of four bounds is chosen, then a value below it: bound 1000 gives 0 to 999, the
            // last up to 9999999999999.
            const int64_t ranges[] = {10, 1000, 100000, 10000000000000LL};
            p[name] = int64_t(rng() % uint64_t(ranges[rng() % 4]));
        } else if (f.typeName == "double") {
            switch (rng() % 4) {
                // unit * 100000 is cut to a whole number and divided by 100, so a price has at
                // most two decimals, 0.00 to 999.99; the tiny case spans -0.0005 to 0.0005 and can
                // be negative.
                case 0: p[name] = double(int64_t(unit(rng) * 100000)) / 100.0; break;  // a price
                case 1: p[name] = unit(rng) * 40.0; break;                               // a rate
                case 2: p[name] = double(rng() % 50); break;                           // whole
                default: p[name] = (unit(rng) - 0.5) * 1e-3; break;                     // tiny
            }
        } else if (f.typeName == "DateTime") {
            // The longest form, with a space, six fraction digits and Z, is 27 characters plus the
            // terminator.
            char date[40];
            // Days stop at 28 so every month-day pair is a real date; years run 2015 to 2025.
            const int year = 2015 + int(rng() % 11), month = 1 + int(rng() % 12), day = 1 + int(rng() % 28);
            const int hour = int(rng() % 24), minute = int(rng() % 60), second = int(rng() % 60);
            switch (rng() % 3) {
                case 0:
                    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day,
                                  hour, minute, second);
                    break;
                case 1:
                    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year, month,
                                  day, hour, minute, second, int(rng() % 1000));
                    break;
                default:
                    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d.%06dZ", year, month,
                                  day, hour, minute, second, int(rng() % 1000000));
                    break;
            }
            p[name] = date;
        } else if (f.in == In::F) {
            p[name] = pick(kFlags);
        } else {
            std::string text = pick(kWords);
            // A description is one word plus 0 to 5 more, and on about half the draws a unit such
            // as 500g at the end.
            const int words = int(rng() % 6);
            for (int w = 0; w < words; ++w) text += std::string(" ") + pick(kWords);
            if (rng() % 2) text += std::string(" ") + pick(kUnits);
            p[name] = text;
        }
    }
    return p;
}

const std::string& realisticText() {
    static const std::string text = [] {
        // The fixed seed makes the realistic text repeat from run to run, so its timings compare
        // across runs.
        std::mt19937_64 rng(20250526);
        Json list = Json::array();
        for (int i = 0; i < 10000; ++i) list.push_back(realisticProduct(rng));
        return list.dump();
    }();
    return text;
}

std::vector<std::shared_ptr<Prod>> parseAndRead(const std::string& text) {
    Json j = Json::parse(text);
    std::vector<std::shared_ptr<Prod>> records;
    records.reserve(j.size());
    for (const Json& e : j) records.push_back(ProdFromJson(e));
    return records;
}

// Parse alone against parse and read, in turn, for one text: the ratio is
// what reading the records adds to the parse.
void sideBySideParse(benchmark::State& state, const char* label, const std::string& text) {
    lumivo::bench::SideBySide s(state, label, "parse", "parse + read");
    for (auto _ : state) {
        // Each iteration times one parse and then one parse plus read; B repeats the parse, so a
        // B/A of 1.8 means reading adds 80 % of the parse's time.
        s.timeA([&] {
            Json j = Json::parse(text);
            benchmark::DoNotOptimize(j);
        });
        s.timeB([&] { benchmark::DoNotOptimize(parseAndRead(text)); });
    }
    s.finish();
    // Text size in millions of bytes, so the timings can be read as throughput.
    state.counters["MB"] = double(text.size()) / 1e6;
}

void BM_SideBySide_ParseVsRead_Filled(benchmark::State& state) {
    sideBySideParse(state, "records, every key filled: parse vs parse + read", catalogueText());
}

void BM_SideBySide_ParseVsRead_Realistic(benchmark::State& state) {
    sideBySideParse(state, "records, realistic: parse vs parse + read", realisticText());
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
    for (auto _ : state) benchmark::DoNotOptimize(parseAndRead(text));
}

void BM_WriteRecords(benchmark::State& state) {
    // Parsing and reading happen once before the loop, so only turning the records back into JSON
    // and dumping the text is timed.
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
// Nine iterations give nine pairs: the median is the fifth sorted value exactly (0.5 * 8 = 4),
// while p10 falls at 0.8, between the first and second.
BENCHMARK(BM_SideBySide_ParseVsRead_Filled)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_SideBySide_ParseVsRead_Realistic)->Unit(benchmark::kMillisecond)->Iterations(9);
