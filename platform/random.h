// Uniform random numbers from one seeded generator.
#pragma once

#include <cstdint>
#include <random>

namespace wp {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : generator_(seed) {}
    void seed(std::uint32_t seed) { generator_.seed(seed); }

    // min <= n < maxExclusive (min when the range is empty).
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min)
            return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator_);
    }
    // min <= x <= maxInclusive.
    float range(float min, float maxInclusive) {
        if (maxInclusive <= min)
            return min;
        float unit = static_cast<float>(generator_() >> 8) / static_cast<float>((1u << 24) - 1);
        return min + (maxInclusive - min) * unit;
    }

private:
    std::mt19937 generator_;
};

} // namespace wp
