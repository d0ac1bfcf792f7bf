#pragma once

#include <cstdint>
#include <string_view>

namespace soundgen {

// Seeded generator (splitmix64), so that every run draws the same noise.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}

    std::uint64_t NextBits()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    float White() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

private:
    std::uint64_t state_;
};

// FNV-1a of a name: each sound draws its noise from a seed of its own.
constexpr std::uint64_t SeedFromName(std::string_view name)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

} // namespace soundgen
