/*
 * Pins the exact output of the seeded generator, then checks the ranges and distributions built on
 * it: ints, floats, points in a sphere, rotations and Guids. The tests use fixed seeds, so the
 * statistical checks see the same draws on each run and cannot fail by chance now and then. The
 * sampling tests assert the bounds on each draw and compare the totals with the share a uniform
 * source would give.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using engine::Guid;
using engine::Random;

constexpr int kDraws = 20000;

// Sequences pinned from an independent model of splitmix64 + xoshiro256** and the int mapping:
// a change here means saved seeds replay differently.
TEST(RandomTest, SequencesArePinnedAcrossPlatforms) {
    Random r(12345);
    EXPECT_EQ(r.NextU64(), 0xbe6a36374160d49bull);
    EXPECT_EQ(r.NextU64(), 0x214aaa0637a688c6ull);
    EXPECT_EQ(r.NextU64(), 0xf69d16de9954d388ull);

    // Seeding again must drop the three draws above, so the values pinned here are the first ones
    // of seed 7.
    r.Seed(7);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i)
        ints.push_back(r.Range(0, 10));
    EXPECT_EQ(ints, (std::vector<int>{7, 2, 8, 9, 9, 8, 0, 1}));
    // Continues the same stream as the ninth draw since the seed, so it also pins how much state
    // the eight draws before it used up.
    EXPECT_EQ(r.Range(-1000000, 1000000), -192587);

    r.Seed(7);
    // About 0.7006, which agrees with the 7 that the same first draw gave in Range(0, 10).
    // Dividing by 2^24 - 1 and not 2^24 lets the result reach 1.0 itself.
    EXPECT_EQ(r.Value(), 11753722.0f / 16777215.0f);  // top 24 bits over 2^24 - 1
}

TEST(RandomTest, SameSeedGivesSameSequenceAndSeedRestartsIt) {
    Random a(42), b(42), other(43);
    bool differs = false;
    // Both generators make the same mix of calls in the same order; a kind of draw that used a
    // varying amount of state would push them apart in the later rounds.
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        EXPECT_EQ(a.Value(), b.Value());
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
        EXPECT_EQ(a.Rotation(), b.Rotation());
        EXPECT_EQ(a.NewGuid(), b.NewGuid());
        differs |= x != other.Range(0, 1000);
    }
    EXPECT_TRUE(differs);

    // The 100 rounds above have moved a far along its stream; after Seed it must match a generator
    // that has never been drawn from.
    a.Seed(42);
    Random fresh(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.NextU64(), fresh.NextU64());
}

// A half-open range: min can be drawn, max cannot.
struct IntRange {
    int min, max;
};

TEST(RandomTest, IntRangeStaysInsideAndReachesBothEnds) {
    // The cases at INT_MIN and INT_MAX would show an overflow in the offset arithmetic; {0, 1} has
    // 0 as its one possible value.
    const IntRange cases[] = {
        {0, 1},
        {0, 2},
        {-3, 4},
        {-10, -5},
        {100, 107},
        {INT_MIN, INT_MIN + 3},
        {INT_MAX - 3, INT_MAX},
    };
    Random r(1);
    for (const IntRange& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // No draw left the range, so an equal count means that none of its values was missed: {-3,
        // 4} needs 7 distinct values, -3 to 3.
        EXPECT_EQ(static_cast<long long>(seen.size()),
                  static_cast<long long>(c.max) - static_cast<long long>(c.min));
    }
}

TEST(RandomTest, IntRangeOverTheWholeIntSpanAndEmptyRanges) {
    Random r(2);
    int negative = 0;
    for (int i = 0; i < kDraws; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so the mapping has to work
        // with a wider or unsigned type.
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative += v < 0;
    }
    // Half the span is negative, so about 10000 of the 20000 draws, give or take 1000.
    EXPECT_NEAR(negative, kDraws / 2, kDraws / 20);
    // An empty or reversed int range is no error: it gives back min.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, -5), 5);
}

TEST(RandomTest, IntRangeIsUniform) {
    Random r(3);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[r.Range(0, 6)];
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 500);  // about 5 standard deviations
}

struct FloatRange {
    float min, max;
};

TEST(RandomTest, FloatRangeStaysInsideBothEndsIncluded) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // The width of {-kMax, kMax} is larger than a float can hold, so a plain max - min would be
    // infinite; {2, 2} has no width at all.
    const FloatRange cases[] = {
        {0, 1}, {-1, 1}, {-5.5f, -2.25f}, {1e-8f, 3e-8f}, {-kMax, kMax}, {2, 2}, {3, 1},
    };
    Random r(4);
    for (const FloatRange& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        // A reversed float pair is drawn from as if sorted, so {3, 1} gives values from 1 to 3,
        // unlike the int overload, which returns min.
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float least = hi, most = lo;
        for (int i = 0; i < kDraws; ++i) {
            const float v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // Spread over the range: within 1% of each end.
        EXPECT_LE(least - lo, (hi - lo) * 0.01f);
        EXPECT_LE(hi - most, (hi - lo) * 0.01f);
    }
}

TEST(RandomTest, FloatRangeRejectsNonFiniteBounds) {
    Random r(5);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(r.Range(0.0f, inf), std::invalid_argument);
    EXPECT_THROW(r.Range(-inf, 0.0f), std::invalid_argument);
    // Comparisons with NaN are false, so a check written only as min > max would let it through.
    EXPECT_THROW(r.Range(nan, 1.0f), std::invalid_argument);
}

TEST(RandomTest, ValueCoversZeroToOne) {
    Random r(6);
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, InsideUnitSphereStaysInsideAndFillsIt) {
    Random r(7);
    int octants[8] = {};
    // A point picked with a uniform radius would land here only 20% of the time, so this count
    // tells an even filling from one crowded at the centre.
    int outerShell = 0;  // radius above 0.8 holds 1 - 0.8^3 = 48.8% of the volume
    for (int i = 0; i < kDraws; ++i) {
        const engine::Vector3 p = r.InsideUnitSphere();
        const float length = glm::length(p);
        ASSERT_LE(length, 1.0f + 1e-6f);
        // Shifts bind tighter than |, so each sign sets one bit of the index: signs (-, +, -) give
        // 1 | 0 | 4 = 5.
        ++octants[(p.x < 0) | (p.y < 0) << 1 | (p.z < 0) << 2];
        outerShell += length > 0.8f;
    }
    for (int c : octants)
        EXPECT_NEAR(c, kDraws / 8, kDraws / 40);
    EXPECT_NEAR(outerShell, kDraws * 0.488, kDraws * 0.02);
}

TEST(RandomTest, RotationIsUnitAndUniform) {
    Random r(8);
    engine::Vector3 meanAxis(0);
    for (int i = 0; i < kDraws; ++i) {
        const engine::Quaternion q = r.Rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        meanAxis += q * engine::Vector3(0, 0, 1);
    }
    // A uniform rotation sends a fixed axis anywhere on the sphere: the mean is near zero.
    meanAxis /= static_cast<float>(kDraws);
    // The mean of 20000 independent unit vectors is typically about 1 / sqrt(20000) = 0.007 long,
    // so 0.03 leaves room for chance but not for a bias.
    EXPECT_LT(glm::length(meanAxis), 0.03f);
}

TEST(RandomTest, GuidsAreDistinctAndFormattedAsVersion4) {
    Random r(9);
    std::set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid g = r.NewGuid();
        EXPECT_TRUE(seen.insert(g).second);
        const std::string s = g.ToString();
        // 32 hex digits and 4 dashes.
        ASSERT_EQ(s.size(), 36u);
        for (std::size_t k = 0; k < s.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23) {
                ASSERT_EQ(s[k], '-') << s;
            } else {
                ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(s[k])) &&
                            !std::isupper(static_cast<unsigned char>(s[k])))
                    << s;
            }
        }
        // Character 14 opens the third group and holds the version; character 19 opens the fourth,
        // where the two top variant bits 10 leave just 8, 9, a or b.
        EXPECT_EQ(s[14], '4') << s;
        EXPECT_NE(std::string("89ab").find(s[19]), std::string::npos) << s;
    }
}

TEST(RandomTest, GuidPrintsHiThenLoAndOrdersTheSameWay) {
    const Guid g{0x0123456789abcdefull, 0xfedcba9876543210ull};
    EXPECT_EQ(g.ToString(), "01234567-89ab-cdef-fedc-ba9876543210");
    EXPECT_EQ(Guid{}.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_LT((Guid{1, 0}), (Guid{1, 1}));
    // The high half decides first: a full low half does not outweigh a smaller high one.
    EXPECT_LT((Guid{0, ~0ull}), (Guid{1, 0}));
    EXPECT_NE((Guid{1, 2}), (Guid{2, 1}));
    EXPECT_EQ((Guid{1, 2}), (Guid{1, 2}));
}

}  // namespace
