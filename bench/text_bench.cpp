/*
 * Measures throughput of the CP950 text routines and of decimal arithmetic with Google Benchmark.
 * Each benchmark prepares its input before the timed loop, passes results to DoNotOptimize so the
 * work is not discarded, and most then report bytes or items per second. The mixed-text cases
 * share one lazily built string, so their inputs stay identical.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/text/cp950.h"
#include "platform/text/decimal.h"

namespace {

// About 1 MB of receipt-like text: item names in Chinese mixed with codes, prices and blanks.
const std::string& mixedText() {
    static const std::string text = [] {
        const char* lines[] = {
            "A0012 珍珠奶茶(大) 少冰半糖      2   55.00\n", "B1003 招牌雞排 加辣              1   75.00\n",
            "C2200 Americano 美式咖啡 hot     1   60.00\n", "統一編號 12345678  發票號碼 AB-12345678\n",
            "TOTAL 合計 190.00 現金 200.00 找零 10.00\n",
        };
        std::string s;
        s.reserve(1 << 20);
        // Stops at the first whole line reaching 1 MiB, so the size can slightly exceed it;
        // callers therefore count text.size().
        for (size_t i = 0; s.size() < (1u << 20); ++i) s += lines[i % 5];
        return s;
    }();
    return text;
}

void BM_Cp950Width(benchmark::State& state) {
    const std::string& text = mixedText();
    for (auto _ : state) benchmark::DoNotOptimize(hd::cp950::width(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Cp950Width);

void BM_Cp950WidthAscii(benchmark::State& state) {
    const std::string text(1 << 20, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(hd::cp950::width(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Cp950WidthAscii);

void BM_ToCp950(benchmark::State& state) {
    const std::string& text = mixedText();
    for (auto _ : state) benchmark::DoNotOptimize(hd::cp950::toCp950(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ToCp950);

void BM_FromCp950(benchmark::State& state) {
    // Converted outside the timed loop, so only decoding is measured. The rate counts CP950 bytes,
    // where a Chinese character takes two, so it is not directly comparable with BM_ToCp950.
    const std::string bytes = hd::cp950::toCp950(mixedText());
    for (auto _ : state) benchmark::DoNotOptimize(hd::cp950::fromCp950(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_FromCp950);

// Key comparison as a collation would run it: short keys, mostly ASCII, some Chinese.
void BM_Cp950Compare(benchmark::State& state) {
    const std::vector<std::string> keys = {"A0012",      "A0013",      "B1003", "珍珠奶茶", "珍珠綠茶",
                                           "C2200 美式", "C2200 拿鐵", "TOTAL", "TOTAl"};
    for (auto _ : state) {
        int acc = 0;
        // Covers all 9 * 9 = 81 ordered pairs, including each key against itself, matching the
        // item count below.
        for (const auto& a : keys)
            for (const auto& b : keys) acc += hd::cp950::compare(a, b);
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size() * keys.size()));
}
BENCHMARK(BM_Cp950Compare);

// Line amounts: price * quantity * discount, rounded to 2 places, summed.
void BM_DecimalMultiplyRound(benchmark::State& state) {
    std::vector<hd::Decimal> prices, quantities;
    for (int i = 0; i < 1000; ++i) {
        // The fraction is not zero-padded: i = 5 gives "15.5", i = 50 gives "60.50". Results are
        // dereferenced unchecked, so these strings must stay parseable.
        prices.push_back(*hd::Decimal::parse(std::to_string(10 + i % 490) + "." + std::to_string(i % 100)));
        quantities.push_back(*hd::Decimal::parse(std::to_string(1 + i % 7) + ".5"));
    }
    const hd::Decimal discount = *hd::Decimal::parse("0.95");
    for (auto _ : state) {
        hd::Decimal total;
        // Rounds each line before adding; for i = 5, 15.5 * 6.5 * 0.95 = 95.7125 becomes 95.71.
        for (size_t i = 0; i < prices.size(); ++i) total += (prices[i] * quantities[i] * discount).round(2);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(prices.size()));
}
BENCHMARK(BM_DecimalMultiplyRound);

void BM_DecimalDivide(benchmark::State& state) {
    const hd::Decimal total = *hd::Decimal::parse("12345.67");
    hd::Decimal n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(total / n);
        // Changes the divisor every pass, mixing exact quotients with repeating ones such as
        // 12345.67 / 7; starting at 1 and rising avoids zero.
        n += 1;
    }
}
BENCHMARK(BM_DecimalDivide);

}  // namespace
