/*
 * Spreads one 64-bit seed over four state words with splitmix64, advances that state by
 * xoshiro256** for each 64-bit draw, and maps draws onto a bounded range without bias.
 * randomSource hands out one shared generator, seeded once from the system.
 */
#include "platform/random.h"

#include <QRandomGenerator>

namespace
{
// Advances x itself, so successive calls from one seed fill each state word differently.
quint64 splitmix64(quint64 &x)
{
    quint64 z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must lie in 1 .. 63, since a shift by 64 is undefined; the calls here use 7 and 45.
quint64 rotl(quint64 x, int k)
{
    return (x << k) | (x >> (64 - k));
}
} // namespace

RandomSource::RandomSource() : RandomSource(QRandomGenerator::system()->generate64()) {}

RandomSource::RandomSource(quint64 seed)
{
    Seed(seed);
}

void RandomSource::Seed(quint64 seed)
{
    for (quint64 &word : s_)
        word = splitmix64(seed);
}

// xoshiro256**: fast, and of ample quality for dealing cards.
quint64 RandomSource::Next()
{
    const quint64 result = rotl(s_[1] * 5, 7) * 9;
    const quint64 t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// Lemire's multiply-and-reject method.
quint32 RandomSource::Below(quint32 bound)
{
    // The top 32 bits times bound give a product whose high half is the result. A low half below
    // 2^32 mod bound marks an overweighted draw, which is redrawn; for bound 3 the threshold is 1,
    // so only a low half of 0 is rejected.
    quint64 m = (Next() >> 32) * bound;
    quint32 low = static_cast<quint32>(m);
    if (low < bound) {
        const quint32 threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = (Next() >> 32) * bound;
            low = static_cast<quint32>(m);
        }
    }
    return static_cast<quint32>(m >> 32);
}

RandomSource &randomSource()
{
    // Built on the first call and kept for the program's life, so it is seeded only once.
    static RandomSource source;
    return source;
}
