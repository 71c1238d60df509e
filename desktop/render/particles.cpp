// Emitting, moving and ageing particles, and how each kind looks over its life.
#include "desktop/render/particles.h"

#include "platform/engine.h"
#include "platform/game_object.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

// Simulates fire, smoke and spark particles and works out their colour and size from their age.
// Each update() moves and ages the existing particles, removes the dead, then lets the live
// emitters add new ones within the room left under the cap. sources_ remembers each emitter
// between frames, so a new one bursts once and fractions of a particle carry over. The spin drawn
// at birth also varies the shade or opacity of fire and smoke in lookOf().
constexpr float gravity = 9.81f;

} // namespace

ParticleLook lookOf(const Particle& p) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    switch (p.kind) {
    case ParticleEmitter::Kind::fire: {
        // White-yellow at the root, orange, then a dim red as it dies; it swells, then shrinks.
        const float heat = 1 - t;
        // Blue falls faster than green, which shifts the hue: green and blue go from 0.95 and 0.58
        // at birth to 0.5 and 0.14 at half life, then 0.35 and 0.08.
        const Color c{1, 0.35f + 0.6f * heat * heat, 0.08f + 0.5f * heat * heat * heat,
                      (1 - t) * (0.35f + 0.25f * p.spin)};
        // Starts near 0.78 of the size, peaks at 1.4 about a third of the way through, and is back
        // to 0.5 from roughly t = 0.69.
        return {c, p.size * (0.5f + 0.9f * std::sin(3.14159f * std::min(1.0f, t * 1.3f + 0.1f))), true};
    }
    case ParticleEmitter::Kind::smoke: {
        const float grey = 0.16f + 0.12f * p.spin + 0.1f * t;
        // Full after a sixth of the life, so smoke does not pop into view.
        const float fadeIn = std::min(1.0f, t * 6);
        return {{grey, grey, grey, 0.5f * fadeIn * (1 - t)}, p.size * (0.7f + 2.3f * t), false};
    }
    case ParticleEmitter::Kind::sparks: return {{1, 0.8f, 0.35f, 1 - t}, p.size * 0.12f, true};
    }
    return {};
}

float ParticleSystem::random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // The low bits of such a generator are its weakest, so they are dropped. The 24 bits left of a
    // 32-bit seed fit a float exactly, which keeps the result below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::update(const Engine& engine, float dt, float rateScale, int maxParticles) {
    // Age and move what there is.
    for (Particle& p : particles_) {
        p.age += dt;
        switch (p.kind) {
        case ParticleEmitter::Kind::fire:
            p.velocity.y += 1.5f * dt; // hot air rises faster
            break;
        case ParticleEmitter::Kind::smoke:
            p.velocity += Vec3{0.6f, 0.2f, 0.25f} * dt; // drifts downwind
            // Drag balances the drift, so sideways speed settles near 0.6 / 0.3 = 2 instead of
            // growing.
            p.velocity *= 1 - 0.3f * dt;
            break;
        case ParticleEmitter::Kind::sparks: p.velocity.y -= gravity * dt; break;
        }
        p.position += p.velocity * dt;
        // Only falling sparks bounce, so one already on its way up is not turned back. A fall at 4
        // rebounds at 1.2.
        if (p.kind == ParticleEmitter::Kind::sparks && p.position.y < 0.02f && p.velocity.y < 0) {
            p.position.y = 0.02f;
            p.velocity = Vec3{p.velocity.x * 0.5f, -p.velocity.y * 0.3f, p.velocity.z * 0.5f}; // bounce off the ground
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    // Emit from the live emitters; one that was not live last frame bursts first.
    for (Source& s : sources_)
        s.seen = false;
    // Counted after the dead are gone, so their places can be refilled. Lowering the cap stops new
    // particles but removes none.
    budget_ = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    engine.forEachLive<ParticleEmitter>([&](ParticleEmitter& live) {
        ParticleEmitter* emitter = &live;
        auto found =
            std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) { return s.emitter.get() == emitter; });
        if (found == sources_.end()) {
            sources_.push_back({emitter, 0, true});
            emit(*emitter, static_cast<int>(std::lround(static_cast<float>(emitter->burst) * rateScale)));
            // push_back may have moved the array, so the iterator is taken afresh.
            found = sources_.end() - 1;
        }
        found->seen = true;
        // With 1.5 due per frame, one particle comes out and 0.5 is kept, then two. The whole part
        // is paid off even when the budget is spent, so no backlog builds up.
        found->owed += emitter->rate * rateScale * dt;
        const int due = static_cast<int>(found->owed);
        found->owed -= static_cast<float>(due);
        emit(*emitter, due);
    });
    // Forgetting emitters that are no longer live makes them burst again when they return.
    std::erase_if(sources_, [](const Source& s) { return !s.seen; });
}

void ParticleSystem::emit(const ParticleEmitter& emitter, int count) {
    const Vec3 origin = emitter.gameObject().position();
    // The budget is shared by all emitters in the frame, so those visited first are served first.
    for (int i = 0; i < count && budget_ > 0; ++i, --budget_) {
        Particle p;
        p.kind = emitter.kind;
        p.size = emitter.size;
        p.spin = random();
        // A random point in the emitter's sphere.
        Vec3 d{random() * 2 - 1, random() * 2 - 1, random() * 2 - 1};
        // The extra random factor crowds particles toward the origin. `d` is used again below for
        // the starting direction.
        p.position = origin + d * (emitter.radius * random());
        switch (emitter.kind) {
        case ParticleEmitter::Kind::fire:
            p.velocity = Vec3{d.x * 0.4f, 1.4f + random(), d.z * 0.4f};
            p.life = 0.55f + 0.45f * random();
            break;
        case ParticleEmitter::Kind::smoke:
            p.velocity = Vec3{d.x * 0.3f, 1.1f + 0.6f * random(), d.z * 0.3f};
            p.life = 2.5f + 1.5f * random();
            break;
        case ParticleEmitter::Kind::sparks: {
            // The added 0.6 sends every spark upward and keeps the vector from having zero length.
            const Vec3 out = normalized(Vec3{d.x, std::abs(d.y) + 0.6f, d.z});
            p.velocity = out * (4 + 5 * random());
            p.life = 0.4f + 0.5f * random();
            break;
        }
        }
        particles_.push_back(p);
    }
}

} // namespace wp
