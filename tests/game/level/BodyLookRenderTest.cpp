// How the body looks in a play, read from the pixels of the whole game rendered offscreen: its
// lighter spots turn with it as it rolls, its eyes show (white with dark pupils looking up the
// road) and shut for a moment in a blink, and its shadow on a ramp fades with no hard edge.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/level/BodyPattern.h"
#include "game/level/Player.h"
#include "game/ui/CameraManager.h"
#include "game/ui/ParticleManager.h"
#include "tests/support/RenderedPlayFixture.h"
#include "tests/support/TestScene.h"

namespace {

// The body on screen: its centre and radius in pixels (row 0 at the top).
struct Disc {
    double x = 0, y = 0, radius = 0;
};

float Saturation(const uint8_t* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi > 0 ? float(hi - lo) / float(hi) : 0.0f;
}

float Saturation(const engine::Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0.0f;
}

class BodyLookRenderTest : public testsupport::RenderedPlayFixture {
protected:
    game::Player& Player() { return Root().Manager().Player(); }
    const engine::Camera& MainCamera() { return *Root().Manager().Camera().MainCamera(); }

    Disc BodyOnScreen() {
        const engine::Bounds b = Player().SoftBody()->WorldBounds();
        const engine::Camera& camera = MainCamera();
        const int w = app->GetRenderer()->Width(), h = app->GetRenderer()->Height();
        const engine::Vector3 c = camera.WorldToViewportPoint(b.Center());
        const engine::Vector3 right = camera.Owner().Rotation() * engine::Vector3{1, 0, 0};
        const engine::Vector3 edge =
            camera.WorldToViewportPoint(b.Center() + right * (b.Size().x * 0.5f));
        return {c.x * w, (1 - c.y) * h, std::abs(edge.x - c.x) * w};
    }

    /// Calls `f(x, y, pixel)` for every pixel within `share` of the body's screen radius.
    template <class F>
    void ForBodyPixels(const std::vector<uint8_t>& rgba, const Disc& d, double share, F&& f) {
        const int w = app->GetRenderer()->Width(), h = app->GetRenderer()->Height();
        const double r = d.radius * share;
        for (int y = std::max(0, int(d.y - r)); y <= std::min(h - 1, int(d.y + r)); ++y)
            for (int x = std::max(0, int(d.x - r)); x <= std::min(w - 1, int(d.x + r)); ++x)
                if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) <= r * r)
                    f(x, y, &rgba[(size_t(y) * w + x) * 4]);
    }

    /// The eyes: how many white and dark-ink pixels lie on the body, and their mean rows.
    struct Eyes {
        int white = 0, ink = 0;
        double whiteRow = 0, inkRow = 0;
    };
    Eyes EyePixels() {
        const std::vector<uint8_t> rgba = app->GetRenderer()->ReadPixels();
        Eyes e;
        ForBodyPixels(rgba, BodyOnScreen(), 0.95, [&](int, int y, const uint8_t* p) {
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) {
                ++e.white;
                e.whiteRow += y;
            } else if (std::max({p[0], p[1], p[2]}) < 90 && p[2] >= p[0]) {
                ++e.ink;
                e.inkRow += y;
            }
        });
        if (e.white) e.whiteRow /= e.white;
        if (e.ink) e.inkRow /= e.ink;
        return e;
    }
};

TEST_F(BodyLookRenderTest, TheLighterSpotsTurnWithTheRollingBody) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    StartPlay(testsupport::PlainLevelScene());
    StepSeconds(1.5);
    const engine::Color base = Player().BodyColor();
    // Pale: less saturated than the body colour, halfway to the spots' shade; eyes and rim
    // light (near white or dark) are left out by keeping to body-like pixels.
    const float plain = Saturation(base), spot = Saturation(game::BodyPattern::SpotColor(base));
    const float pale = 0.5f * (plain + spot);
    auto spots = [&](double& cx, double& cy) {
        const std::vector<uint8_t> rgba = app->GetRenderer()->ReadPixels();
        const Disc d = BodyOnScreen();
        int count = 0;
        cx = cy = 0;
        ForBodyPixels(rgba, d, 0.8, [&](int x, int y, const uint8_t* p) {
            const float s = Saturation(p);
            if (s < pale && s > 0.5f * spot && std::max({p[0], p[1], p[2]}) > 90) {
                ++count;
                cx += (x - d.x) / d.radius;
                cy += (y - d.y) / d.radius;
            }
        });
        if (count) cx /= count, cy /= count;
        return count;
    };
    double ax = 0, ay = 0, bx = 0, by = 0;
    const int before = spots(ax, ay);
    StepFrames(15);
    const int after = spots(bx, by);
    EXPECT_GT(before, 30) << "lighter spots show on the body";
    EXPECT_GT(after, 30);
    EXPECT_GT(std::hypot(bx - ax, by - ay), 0.05)
        << "and they move across it as it rolls (body-relative centroid, in body radii)";
}

TEST_F(BodyLookRenderTest, TheEyesLookUpTheRoadAndBlinkForAMoment) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    StartPlay(testsupport::PlainLevelScene());
    StepSeconds(0.5);
    std::vector<Eyes> frames;
    for (int f = 0; f < 5 * 60; ++f) {
        StepFrames(1);
        frames.push_back(EyePixels());
    }
    int most = 0;
    for (const Eyes& e : frames)
        most = std::max(most, e.white);
    ASSERT_GT(most, 40) << "white eyes show on the body";
    int open = 0, shut = 0, longestShut = 0, run = 0;
    for (const Eyes& e : frames) {
        const bool closed = e.white < most / 5;
        run = closed ? run + 1 : 0;
        longestShut = std::max(longestShut, run);
        if (closed) {
            ++shut;
        } else if (e.white > most / 2) {
            ++open;
            EXPECT_GT(e.ink, 10) << "with dark pupils";
            EXPECT_LT(e.inkRow, e.whiteRow) << "that look up the screen, along the road";
        }
    }
    EXPECT_GT(open, 250) << "open most of the time";
    EXPECT_GT(shut, 0) << "shut in a blink";
    EXPECT_LE(longestShut, 15) << "a blink is quick";
}

TEST_F(BodyLookRenderTest, TheShadowOnARampFadesWithNoHardEdge) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    game::GameSceneOptions options = testsupport::PlainLevelScene();
    options.levelsDir = std::string(BLOBROAD_SOURCE_DIR) + "/tests/support/levels/slope";
    StartPlay(options);
    StepSeconds(3.5);  // on the slope
    // The trail's white sparks cross the road behind the body; this looks at the shadow alone.
    Root().Manager().Particle().RemoveTrail();
    StepSeconds(0.5);
    for (int moment = 0; moment < 2; ++moment) {
        SCOPED_TRACE(moment);
        if (moment) StepSeconds(0.5);
        const std::vector<uint8_t> rgba = app->GetRenderer()->ReadPixels();
        const int w = app->GetRenderer()->Width(), h = app->GetRenderer()->Height();
        const Disc d = BodyOnScreen();
        // Down the screen from under the body: the shadow's near half, on the road behind it,
        // which rises above the body's bottom. From the shadow's darkest pixel (past the body's
        // edge and any spark) brightness rises to the plain road in small steps.
        std::vector<int> line;
        for (int y = int(d.y + 1.25 * d.radius); y < std::min(h, int(d.y + 3 * d.radius)); ++y) {
            const uint8_t* p = &rgba[(size_t(y) * w + int(d.x)) * 4];
            line.push_back(p[0] + p[1] + p[2]);
        }
        line.erase(line.begin(), std::min_element(line.begin(), line.end()));
        ASSERT_GT(line.size(), 20u) << "the shadow fades out on the road behind the body";
        const int span = *std::max_element(line.begin(), line.end()) - line.front();
        EXPECT_GT(span, 30) << "a shadow darkens the road under the body";
        int steepest = 0;
        for (size_t i = 1; i < line.size(); ++i)
            steepest = std::max(steepest, std::abs(line[i] - line[i - 1]));
        EXPECT_LE(steepest, span / 4) << "its edge is a gradual fade, not a step";
    }
}

}  // namespace
