// The source of the game's random draws, and the game's own clock-mixed one.
#pragma once

#include <cstdint>

// Uniform numbers in [0, 1), single precision.
class FuenteAzar {
public:
    virtual ~FuenteAzar() = default;
    virtual float Siguiente() = 0;
};

// A generator whose state keeps running while the clock is mixed into it at every draw, so draws made
// within one clock tick still differ.
class FuenteAzarReloj : public FuenteAzar {
public:
    FuenteAzarReloj();
    float Siguiente() override;

private:
    std::uint64_t estado_;
};
