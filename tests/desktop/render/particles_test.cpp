// Particles: an emitter bursts when it becomes live and then emits at its rate, all stand still
// while the game clock is frozen, the budget caps how many live at once, and they fade out and go
// once their emitter has gone.
#include "desktop/render/particles.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wp {
namespace {

class ParticlesTest : public ::testing::Test {
protected:
    // The builder lambda sets fire_ when the scene is built, so the pointer is null until then.
    // With rate 30 and burst 12, the counts expected below can be worked out by hand.
    void SetUp() override {
        engine_.registerScene("Fire", [&](Scene& s) {
            GameObject& o = s.create("wreck");
            o.setLocalPosition({5, 1, 0});
            fire_ = &o.addComponent<ParticleEmitter>();
            fire_->rate = 30;
            fire_->burst = 12;
            fire_->radius = 0.5f;
        });
        engine_.start();
    }
    // Advances only the particle system, in 1/60 s steps, and never ticks the engine. Rounding
    // keeps a product just under a whole number from losing a frame: 0.5 s is 30 steps.
    void run(float seconds, float rateScale = 1, int budget = 1000) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            particles_.update(engine_, 1 / 60.0f, rateScale, budget);
    }

    // Declared before engine_, whose initializer reads its path; members are destroyed in reverse,
    // so the directory also outlives the engine.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    ParticleEmitter* fire_ = nullptr;
    ParticleSystem particles_;
};

TEST_F(ParticlesTest, BurstsWhenLiveThenEmitsAtItsRate) {
    particles_.update(engine_, 0, 1, 1000);
    EXPECT_EQ(particles_.particles().size(), 12u) << "the burst, even on a frozen clock";
    for (const Particle& p : particles_.particles())
        EXPECT_LE(length(p.position - Vec3{5, 1, 0}), 0.5f * 1.8f);
    const auto burst = particles_.particles().size();
    particles_.update(engine_, 0, 1, 1000);
    EXPECT_EQ(particles_.particles().size(), burst) << "nothing made or moved while frozen";
    run(0.5f); // younger than any fire particle's life
    // 30 a second for half a second adds 15 to the burst of 12. This holds only while none has
    // died, hence the short run.
    EXPECT_NEAR(static_cast<float>(particles_.particles().size()), 12 + 15, 1.5f);
    for (const Particle& p : particles_.particles())
        EXPECT_GT(p.position.y, 1 - 0.5f) << "fire rises";
}

TEST_F(ParticlesTest, AQualityLevelScalesTheRateAndCapsTheCount) {
    run(0.5f, 0.4f, 1000);
    // The scale applies to the burst as well: 27 * 0.4 is 10.8, whereas scaling the rate alone
    // would give 12 + 6 = 18.
    EXPECT_NEAR(static_cast<float>(particles_.particles().size()), (12 + 15) * 0.4f, 1.5f);
    ParticleSystem capped;
    for (int i = 0; i < 60; ++i)
        capped.update(engine_, 1 / 60.0f, 1, 10);
    // The burst of 12 already exceeds the budget of 10.
    EXPECT_EQ(capped.particles().size(), 10u);
}

TEST_F(ParticlesTest, FadeAndGoOnceTheEmitterHasGone) {
    run(0.5f);
    fire_->gameObject().setActive(false);
    run(0.2f);
    // This reference points into the system's own list, so it must not be used after the next
    // run().
    const Particle& any = particles_.particles().front();
    // Compared with a copy of itself whose age is 0, so only ageing can account for the lower
    // alpha.
    EXPECT_LT(lookOf(any).color.a,
              lookOf(Particle{any.kind, any.position, any.velocity, 0, any.life, any.size, any.spin}).color.a);
    run(2);
    EXPECT_TRUE(particles_.particles().empty());
    fire_->gameObject().setActive(true);
    particles_.update(engine_, 0, 1, 1000);
    EXPECT_EQ(particles_.particles().size(), 12u) << "live again: a new burst";
}

} // namespace
} // namespace wp
