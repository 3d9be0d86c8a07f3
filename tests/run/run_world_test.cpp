#include "tests/run/run_fixture.h"

TEST(RunWorld, BuildsWorldGroupsInOrder) {
    runtest::RunWorld w;
    auto world = w.engine().world();
    ASSERT_TRUE(world);
    std::vector<std::string> names;
    for (const auto& c : world->children()) names.push_back(c->name);
    const std::vector<std::string> front = {"bgE", "bgEE", "bgD", "bgC", "bgB", "bgA", "bgA2", "bgAA",
                                            "floor", "ceil", "rails", "cash", "obstacle", "backFX", "backFXB",
                                            "player"};
    ASSERT_GE(names.size(), front.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(front.size())), front);
    EXPECT_EQ(names.back(), "powerups");
    EXPECT_FLOAT_EQ(world->x, -308);
}
