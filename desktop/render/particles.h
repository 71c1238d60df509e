// The particles of the live ParticleEmitters: fire, smoke and sparks, made, moved and aged on the
// game clock (they stand still while it is frozen). Display-free; the scene renderer draws them.
#pragma once

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

namespace wp {

class Engine;

struct Particle {
    ParticleEmitter::Kind kind = ParticleEmitter::Kind::fire;
    Vec3 position;
    Vec3 velocity;
    float age = 0;  // seconds
    float life = 1; // seconds it lasts
    float size = 1; // scale of its emitter
    float spin = 0; // a per-particle random 0..1 for its look
};

// How a particle looks at its age: colour (alpha is its opacity; fire and sparks add light) and
// width in metres.
struct ParticleLook {
    Color color;
    float width = 0;
    bool glows = false; // added to what is behind (fire, sparks), else blended over it (smoke)
};
[[nodiscard]] ParticleLook lookOf(const Particle& p);

class ParticleSystem {
public:
    // One frame of `dt` game-clock seconds: the live emitters emit `rate` (times `rateScale`) a
    // second, `burst` at once when they become live, and never more than `maxParticles` live at
    // once; every particle moves and ages, and the old ones go.
    void update(const Engine& engine, float dt, float rateScale, int maxParticles);

    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

private:
    struct Source {
        Ref<ParticleEmitter> emitter;
        float owed = 0; // particles due but not yet made (fractions carry over)
        bool seen = false;
    };
    void emit(const ParticleEmitter& emitter, int count);
    float random(); // 0..1

    std::vector<Source> sources_;
    std::vector<Particle> particles_;
    std::uint32_t seed_ = 12345;
    int budget_ = 0;
};

} // namespace wp
