#pragma once

#include <QByteArray>
#include <QtGlobal>

// Deterministic pseudo-random numbers (splitmix64): a seed gives the same
// sequence on every machine and every run, which keeps the generated data stable.
class Prng
{
public:
    explicit Prng(quint64 seed) : m_state(seed) {}
    // A seed derived from a text (FNV-1a), so every file gets its own stream.
    static quint64 seedOf(const QByteArray &text)
    {
        quint64 hash = 1469598103934665603ULL;
        for (const char c : text) {
            hash ^= quint8(c);
            hash *= 1099511628211ULL;
        }
        return hash;
    }

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1
    int below(int n) { return int(next() % quint64(n)); }
    // lo .. hi inclusive
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};
