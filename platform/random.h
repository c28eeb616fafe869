#pragma once
// The program's one source of random order: a long-lived generator seeded once from the
// system's entropy, so that no two decks repeat because of a re-seed.

#include <QtGlobal>

#include <cstddef>
#include <utility>
#include <vector>

class RandomSource final
{
public:
    RandomSource(); // seeded from the system
    explicit RandomSource(quint64 seed);

    void Seed(quint64 seed);
    quint64 Next();
    // A uniform value in 0 .. bound - 1 (bound > 0), without modulo bias.
    quint32 Below(quint32 bound);

private:
    quint64 s_[4];
};

// The generator behind Shuffle. Tests may Seed it for a repeatable run.
RandomSource &randomSource();

// Puts data[0 .. count - 1] in random order in place (Fisher-Yates).
template <class T> void Shuffle(T *data, std::size_t count, RandomSource &random = randomSource())
{
    for (std::size_t i = count; i > 1; --i) {
        const std::size_t j = random.Below(static_cast<quint32>(i));
        std::swap(data[i - 1], data[j]);
    }
}

template <class T> void Shuffle(std::vector<T> &array, RandomSource &random = randomSource())
{
    Shuffle(array.data(), array.size(), random);
}
