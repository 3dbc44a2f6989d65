#pragma once
// The game's one seedable generator. The same seed gives the same game.
#include <cstdint>
#include <random>

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [a, b); a when the range is empty.
    int NextInt(int a, int b);
    // Uniform float in [0, 1] (both ends included).
    float NextValue();
    // Uniform float in [a, b].
    float NextFloat(float a, float b) { return a + (b - a) * NextValue(); }

    // Static views on the running engine's generator, for game code.
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float Value();

  private:
    std::mt19937_64 engine_;
};
