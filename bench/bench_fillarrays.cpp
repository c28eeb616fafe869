// Speed of the strip generator: strips per second through App::FillArrays on one core, and
// the mean number of attempts a strip takes. For reference, deals: a deck of 1..90 laid out,
// shuffled and checked column by column, the same kind of integer work as an attempt at a
// strip but none of the program's code. The generator and the deals are timed in turns, 20
// rounds of each, so that both see the same share of a busy machine; the median of the
// rounds' ratios moves less with the load than either speed does.
//
//   bench_fillarrays [strips]   (default 2,000,000; as many deals)

#include "app/app.h"
#include "app/module1.h"
#include "bench/benchutil.h"
#include "platform/random.h"
#include "strips/fillarrays.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{

constexpr int kRounds = 20;

// splitmix64, a small generator of the same kind of arithmetic as the program's.
std::uint64_t next(std::uint64_t &state)
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// One deal: 1..90 laid out, shuffled (Fisher-Yates, a multiply for each bound), then each
// number's column counted and summed. Whether every column holds its whole band.
bool deal(std::uint64_t &state)
{
    constexpr int kBandCount[9] = {9, 10, 10, 10, 10, 10, 10, 10, 11};
    int deck[90];
    for (int j = 0; j < 90; ++j)
        deck[j] = j + 1;
    for (std::uint32_t n = 90; n > 1; --n) {
        const auto j = static_cast<std::uint32_t>(((next(state) >> 32) * n) >> 32);
        std::swap(deck[n - 1], deck[j]);
    }
    int counts[9] = {};
    int sums[9] = {};
    for (int number : deck) {
        const int column = number < 10 ? 0 : (number >= 80 ? 8 : number / 10);
        counts[column] += 1;
        sums[column] += number;
    }
    return std::equal(counts, counts + 9, kBandCount) && sums[8] == 935;
}

} // namespace

int main(int argc, char **argv)
{
    const long strips = argc > 1 ? std::atol(argv[1]) : 2000000;
    if (strips < kRounds) {
        std::fprintf(stderr, "usage: bench_fillarrays [strips, at least %d]\n", kRounds);
        return 2;
    }
    Module1::CreateArrays();
    class App app;

    // Attempts per strip, from the same generator the command uses.
    randomSource().Seed(1);
    long long attempts = 0;
    const long counted = std::min(strips, 200000L);
    for (long i = 0; i < counted; ++i)
        attempts += Strips::MakeStrip();

    // Warm up, then time the command and the deals in turns.
    std::uint64_t state = 1;
    long long checksum = 0;
    for (int i = 0; i < 10000; ++i) {
        app.FillArrays();
        checksum += deal(state);
    }
    const long perRound = strips / kRounds;
    double stripSeconds = 0;
    double dealSeconds = 0;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Bench::Clock::now();
        for (long i = 0; i < perRound; ++i) {
            app.FillArrays();
            checksum += Module1::R1[0] + Module1::R18[8];
        }
        const double stripRound = Bench::secondsSince(start);
        start = Bench::Clock::now();
        for (long i = 0; i < perRound; ++i)
            checksum += deal(state);
        const double dealRound = Bench::secondsSince(start);
        stripSeconds += stripRound;
        dealSeconds += dealRound;
        ratios.push_back(stripRound / dealRound);
    }
    const long timed = perRound * kRounds;

    std::printf("strips:              %ld in %.3f s\n", timed, stripSeconds);
    std::printf("strips per second:   %.0f\n", timed / stripSeconds);
    std::printf("time per strip:      %.0f ns\n", 1e9 * stripSeconds / timed);
    std::printf("attempts per strip:  %.3f (mean over %ld strips)\n",
                static_cast<double>(attempts) / counted, counted);
    std::printf("reference: deals per second: %.0f\n", timed / dealSeconds);
    std::printf("ratio, median over the rounds: %.3f (a strip takes the time of so many deals)\n",
                Bench::median(ratios));
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
