/*
 * Checks that PickRandom refuses an empty source and otherwise draws the elements about equally
 * often, with a fixed seed for repeatable draws.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/app/EnumerableExtension.h"

namespace {

using game::EnumerableExtension;

TEST(EnumerableExtensionTest, PickRandomOnAnEmptySourceIsAnArgumentError) {
    engine::Random random(7);
    EXPECT_THROW(EnumerableExtension::PickRandom(random, std::vector<int>{}),
                 std::invalid_argument);
}

TEST(EnumerableExtensionTest, PickRandomReachesEveryElementAboutEquallyOften) {
    engine::Random random(7);
    const std::vector<std::string> source{"red", "green", "blue", "white"};
    std::map<std::string, int> seen;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i)
        ++seen[EnumerableExtension::PickRandom(random, source)];
    // A name that was never drawn has no entry in seen, so the loop below could not notice it.
    ASSERT_EQ(seen.size(), source.size());
    for (const auto& [name, count] : seen) {
        SCOPED_TRACE(name);
        // 1000 expected, 200 either way allowed; one deviation is sqrt(4000 * 1/4 * 3/4), about
        // 27.
        EXPECT_NEAR(count, kDraws / 4, kDraws / 20);  // about 7 standard deviations
    }
    EXPECT_EQ(EnumerableExtension::PickRandom(random, std::vector<int>{42}), 42);
}

}  // namespace
