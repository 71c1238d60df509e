// The promotion screen over the main menu: only on a return from a level, on Android, once a
// full-screen picture is cached.
#include "adconfig/full_screen_promotion_on_return.h"

#include "tests/adconfig/config_fixture.h"

namespace wp::test {
namespace {

class PromotionOnReturnTest : public ConfigTest {
protected:
    // A run with a cached full-screen picture (or not), and the two scenes of the round trip.
    void start(AppPlatform platform, bool pictureCached) {
        startRun({.platform = platform, .reachability = Reachability::none});
        engine_->registerScene("Home", [](Scene& s) { s.create("Home").addComponent<FullScreenPromotionOnReturn>(); });
        engine_->registerScene("Level", [](Scene& s) { s.create("Level").addComponent<LevelPlayedMark>(); });
        runFrames(5);
        config().checkAdIcon = true;
        config().is_ParsingDone = true;
        if (pictureCached) {
            config().FullInst_list = {"http://127.0.0.1:1/full/com.example.a.png"};
            config().fullinters_firstload = true;
        }
    }
    bool visit(const char* scene) {
        engine_->loadScene(scene);
        runFrames(2);
        const auto& scenes = engine_->loadedScenes();
        return std::any_of(scenes.begin(), scenes.end(),
                           [](const auto& s) { return s->name() == "FullScrenInstertitial"; });
    }
};

TEST_F(PromotionOnReturnTest, OpensOverTheMainMenuOnEachReturnFromALevel) {
    start(AppPlatform::android, true);
    EXPECT_FALSE(visit("Home")) << "the first visit";
    EXPECT_FALSE(visit("Level"));
    EXPECT_TRUE(visit("Home"));
    EXPECT_EQ(engine_->activeSceneName(), "Home");
    EXPECT_FALSE(visit("Level"));
    EXPECT_TRUE(visit("Home"));
}

TEST_F(PromotionOnReturnTest, NothingOffAndroidOrWithoutACachedPicture) {
    for (const auto& [platform, cached] :
         {std::pair{AppPlatform::desktop, true}, std::pair{AppPlatform::android, false}}) {
        start(platform, cached);
        visit("Level");
        EXPECT_FALSE(visit("Home"));
    }
}

} // namespace
} // namespace wp::test
