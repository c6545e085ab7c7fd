/*
 * Turns a level's target list into scene objects. BuildTargets creates the holder and one Looks
 * cache, then passes each entry, with its list index for the names, to BuildBlocks or BuildBoard.
 * Both draw through the cache, make their parts solid and attach a ShotTarget, but only blocks get
 * a rigid body and can be knocked about. The cache lasts for one call; shared ownership keeps its
 * meshes and materials alive in the renderers.
 */
#include "game/props/TargetBuilder.h"

#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "game/level/Level.h"
#include "game/props/ShotTarget.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

const Color kBlockColours[] = {{1.0f, 0.45f, 0.3f, 1}, {1.0f, 0.78f, 0.25f, 1}};
const Color kAccent{1.0f, 0.28f, 0.38f, 1};
const Color kPanel{0.98f, 0.97f, 0.94f, 1};
const Color kPost{0.55f, 0.5f, 0.6f, 1};

// The meshes and materials of one call's targets, shared between them so that targets of the same
// look draw together (a hit target's flash copies its renderer's material first).
class Looks {
public:
    // Searches the sizes made so far and builds a mesh only for a new one, so a stack of equal
    // boxes uses a single mesh.
    std::shared_ptr<engine::Mesh> Box(const Vector3& size) {
        for (const auto& [s, mesh] : boxes_)
            if (s == size) return mesh;
        return boxes_.emplace_back(size, engine::MeshFactory::Box(size)).second;
    }
    // The colour read back from the material is the key. A change to a returned material shows on
    // every target that shares it.
    std::shared_ptr<engine::Material> Lit(const Color& colour) {
        for (const auto& m : materials_)
            if (m->GetColor("_BaseColor") == colour) return m;
        return materials_.emplace_back(engine::Material::Lit(colour));
    }

private:
    std::vector<std::pair<Vector3, std::shared_ptr<engine::Mesh>>> boxes_;
    std::vector<std::shared_ptr<engine::Material>> materials_;
};

// Gives a part both colliders: the box for rigid bodies and the soft-body one for the player's
// body.
void Solid(SceneObject& o, const Vector3& size) {
    o.AddComponent<engine::BoxCollider>()->SetSize(size);
    o.AddComponent<engine::SoftBodyCollider>()->thickness = Level::ROAD_COLLIDER_THICKNESS;
}

void BuildBlocks(SceneObject& holder, size_t index, const LevelTarget& t, Looks& looks) {
    SceneObject* stack = holder.CreateChild(fmt::format("Blocks{}", index));
    stack->SetLocalPosition(t.position);
    stack->SetLocalEulerAngles(t.rotation);
    for (int j = 0; j < t.stack; ++j) {
        SceneObject* box = stack->CreateChild(fmt::format("Block{}_{}", index, j));
        // The stack's origin is at its foot and each box is placed by its centre: boxes 0.5 high
        // sit at 0.25, 0.75 and 1.25, touching without overlap.
        box->SetLocalPosition({0, t.size.y * (float(j) + 0.5f), 0});
        // The two block colours alternate up the stack: even boxes take the first, odd ones the
        // second.
        engine::MeshRenderer::Add(*box, looks.Box(t.size), looks.Lit(kBlockColours[j % 2]));
        Solid(*box, t.size);
        box->AddComponent<engine::RigidBody>()->SetMass(TARGET_BLOCK_MASS);
        box->AddComponent<ShotTarget>()->kind = ShotTarget::Kind::Block;
    }
}

void BuildBoard(SceneObject& holder, size_t index, const LevelTarget& t, Looks& looks) {
    SceneObject* board = holder.CreateChild(fmt::format("Board{}", index));
    board->SetLocalPosition(t.position);
    board->SetLocalEulerAngles(t.rotation);
    // No rigid body is added to the board, so a hit does not push it away.
    Solid(*board, t.size);
    // The drawn panel is a child, so its punch on a hit leaves the collider where it is.
    SceneObject* face = board->CreateChild("Face");
    engine::MeshRenderer::Add(*face, looks.Box(t.size), looks.Lit(kPanel));
    // Based on the shorter side so that the rings fit: a 1.0 × 0.8 panel gives 0.36, a circle 0.72
    // across.
    const float radius = 0.45f * std::min(t.size.x, t.size.y);
    for (int ring = 0; ring < 3; ++ring) {
        auto* disc =
            face->CreateChild(fmt::format("Ring{}", ring))->AddComponent<engine::DiscShape>();
        // Each ring lies a little further out from the panel's -Z side, so the surfaces do not
        // fight for the same depth: a panel 0.1 thick puts them at -0.06, -0.062 and -0.064.
        disc->Owner().SetLocalPosition({0, 0, -t.size.z * 0.5f - 0.01f - 0.002f * float(ring)});
        // The radii step down to 1, 0.67 and 0.34 of the full one: 0.36, 0.241 and 0.122 for that
        // panel.
        disc->radius = radius * (1.0f - 0.33f * float(ring));
        disc->thickness = ring == 2 ? 0 : radius * 0.16f;
        disc->color = kAccent;
        disc->sortingOrder = ring;
    }
    auto* target = board->AddComponent<ShotTarget>();
    target->kind = ShotTarget::Kind::Board;
    // The rings are children of the face, so they punch together with it.
    target->SetFace(face);
    // A board without a post ends here; anything that every board needs has to come before this.
    if (t.post <= 0) return;
    SceneObject* post = holder.CreateChild(fmt::format("Post{}", index));
    // Both positions are centres, so the post goes down by half of each height: a board at y 2, 1
    // high, with a post of 1.5 puts the post at 0.75, spanning 0 to 1.5, just up to the board's
    // lower edge.
    post->SetLocalPosition(t.position - Vector3(0, t.size.y * 0.5f + t.post * 0.5f, 0));
    post->SetLocalEulerAngles(t.rotation);
    const Vector3 postSize{0.18f, t.post, 0.18f};
    engine::MeshRenderer::Add(*post, looks.Box(postSize), looks.Lit(kPost));
    Solid(*post, postSize);
}

}  // namespace

void BuildTargets(SceneObject& root, const std::vector<LevelTarget>& targets) {
    SceneObject* holder = root.CreateChild("Targets");
    Looks looks;
    for (size_t i = 0; i < targets.size(); ++i) {
        // Any kind other than Block is built as a board.
        if (targets[i].kind == LevelTarget::Kind::Block)
            BuildBlocks(*holder, i, targets[i], looks);
        else
            BuildBoard(*holder, i, targets[i], looks);
    }
}

}  // namespace game
