// Speed of the strip generator: strips per second through App::FillArrays on one core, and
// the mean number of attempts a strip takes. For reference, the same count of std::shuffle
// calls over 90 ints with std::mt19937_64: a figure of the machine alone, to set the
// generator's beside (each attempt at a strip is one shuffle of the 90 numbers and their
// placing).
//
//   bench_fillarrays [strips]   (default 2,000,000)

#include "app/app.h"
#include "app/module1.h"
#include "platform/random.h"
#include "strips/fillarrays.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

int main(int argc, char **argv)
{
    const long strips = argc > 1 ? std::atol(argv[1]) : 2000000;
    if (strips < 1) {
        std::fprintf(stderr, "usage: bench_fillarrays [strips]\n");
        return 2;
    }
    Module1::CreateArrays();
    class App app;

    // Attempts per strip, from the same generator the command uses.
    randomSource().Seed(1);
    long long attempts = 0;
    const long counted = strips < 200000 ? strips : 200000;
    for (long i = 0; i < counted; ++i)
        attempts += Strips::MakeStrip();

    // Warm up, then time the command itself.
    for (int i = 0; i < 10000; ++i)
        app.FillArrays();
    long long checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < strips; ++i) {
        app.FillArrays();
        checksum += Module1::R1[0] + Module1::R18[8];
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // The reference, timed the same way.
    std::vector<int> numbers(90);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::mt19937_64 engine(1);
    for (int i = 0; i < 10000; ++i)
        std::shuffle(numbers.begin(), numbers.end(), engine);
    const auto shuffleStart = std::chrono::steady_clock::now();
    for (long i = 0; i < strips; ++i) {
        std::shuffle(numbers.begin(), numbers.end(), engine);
        checksum += numbers[0];
    }
    const std::chrono::duration<double> shuffleElapsed =
        std::chrono::steady_clock::now() - shuffleStart;

    std::printf("strips:              %ld in %.3f s\n", strips, elapsed.count());
    std::printf("strips per second:   %.0f\n", strips / elapsed.count());
    std::printf("time per strip:      %.0f ns\n", 1e9 * elapsed.count() / strips);
    std::printf("attempts per strip:  %.3f (mean over %ld strips)\n",
                static_cast<double>(attempts) / counted, counted);
    std::printf("reference: std::shuffle of 90 ints per second: %.0f\n",
                strips / shuffleElapsed.count());
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
