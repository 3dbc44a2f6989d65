#include "platform/core/Random.h"

int Random::NextInt(int a, int b) {
    if (b <= a) return a;
    // Rejection sampling keeps every value equally likely and, unlike the
    // standard distributions, gives the same numbers with every library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do
        r = engine_();
    while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::NextValue() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    const std::uint64_t bits = engine_() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}
