// The scene-start report: one "Load" message when the scene is created, through a bridge that
// outlives the scene.
#include "hostbridge/load_scene.h"
#include "tests/hostbridge/host_bridge_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

using test::frame;
using test::HostBridgeTest;

TEST_F(HostBridgeTest, LoadSceneComponentReportsItsSceneOnceWhenCreated) {
    engine_.registerScene("Reporting",
                          [](Scene& s) { s.create("Reporter").addComponent<LoadScene>().sceneName = "Main Menu"; });
    startWithHost(HostMode::accept);
    load("Reporting");
    for (int i = 0; i < 30; ++i)
        engine_.tick(frame);
    EXPECT_EQ(sent(), std::vector<std::string>{"LoadMain Menu"});
    // The bridge it built outlives the scene.
    load("Menu");
    EXPECT_NE(engine_.find("Util"), nullptr);
}

} // namespace
} // namespace wp
