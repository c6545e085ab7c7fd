#include "game/level/LevelLoader.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/ForceZone.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RoadSweep.h"
#include "game/level/ForceZoneLook.h"
#include "game/level/Level.h"
#include "game/level/RoadHoleBuilder.h"
#include "game/level/WorldBuilder.h"
#include "game/props/AnimatedPropBuilder.h"
#include "game/props/DoorBuilder.h"
#include "game/props/GateBuilder.h"
#include "game/props/HelicopterBuilder.h"
#include "game/props/PushButtonBuilder.h"
#include "game/props/TargetBuilder.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

void Draw(SceneObject& o, std::shared_ptr<engine::Mesh> mesh, const Color& colour) {
    engine::MeshRenderer::Add(o, std::move(mesh), engine::Material::Lit(colour));
}

SceneObject* Place(SceneObject& parent, const std::string& name, const LevelBox& box) {
    SceneObject* o = parent.CreateChild(name);
    o->SetLocalPosition(box.position);
    o->SetLocalEulerAngles(box.rotation);
    return o;
}

engine::BoxCollider* Box(SceneObject& o, const Vector3& size, bool trigger) {
    auto* c = o.AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
}

// A solid the soft body collides with.
void Solid(SceneObject& o, const Vector3& size) {
    Box(o, size, false);
    o.AddComponent<engine::SoftBodyCollider>()->thickness = Level::ROAD_COLLIDER_THICKNESS;
}

// Where a hole piece's pit lies: its floor centre and the road's heading there.
struct HolePlace {
    Vector3 floor;
    float yaw = 0;
    LevelRoadPiece piece;
};

// Appends `part`, placed at `position` turned by `heading`, to `mesh`.
void AppendPlaced(engine::Mesh& mesh, const engine::Mesh& part, const Vector3& position,
                  const engine::Quaternion& heading) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (const Vector3& v : part.positions)
        mesh.positions.push_back(position + heading * v);
    for (const Vector3& n : part.normals)
        mesh.normals.push_back(heading * n);
    mesh.uvs.insert(mesh.uvs.end(), part.uvs.begin(), part.uvs.end());
    mesh.colors.insert(mesh.colors.end(), part.colors.begin(), part.colors.end());
    for (uint32_t i : part.indices)
        mesh.indices.push_back(base + i);
}

// All road pieces laid end to end as one mesh: the runs between gaps and hole pieces are swept as
// one (RoadSweep), and each hole piece adds its own mesh, an opening over its pit, in its place.
// Hole pieces are listed in `holes`.
std::shared_ptr<engine::Mesh> RoadMesh(const LevelFile& file, std::vector<HolePlace>& holes) {
    std::vector<engine::RoadStretch> stretches;
    engine::Mesh holeParts("Road Holes");
    Vector3 position{0, 0, 0};
    float yaw = 0;
    for (const LevelRoadPiece& p : file.road) {
        engine::RoadStretch s;
        engine::RoadPiece& piece = s.piece;
        piece.length = p.length;
        piece.width = p.width;
        piece.rise = p.type == LevelRoadPiece::Type::Ramp ? p.rise : 0;
        piece.turnDegrees = p.type == LevelRoadPiece::Type::Curve ? p.turn : 0;
        piece.kind = p.type == LevelRoadPiece::Type::Ramp    ? engine::RoadPiece::Kind::Ramp
                     : p.type == LevelRoadPiece::Type::Curve ? engine::RoadPiece::Kind::Curve
                                                             : engine::RoadPiece::Kind::Straight;
        piece.railHeight = p.rails ? piece.railHeight : 0;
        piece.vertexColors = true;
        piece.surfaceColor = file.roadColour;
        piece.sideColor = file.roadColour * 0.7f;
        piece.sideColor.a = 1;
        const engine::Quaternion heading = engine::QuaternionFromEuler({0, yaw, 0});
        if (p.type == LevelRoadPiece::Type::Hole) {
            holes.push_back({position + heading * engine::RoadHoleMesh::FloorCentre(
                                                      piece, RoadHoleBuilder::HoleOf(p)),
                             yaw, p});
            AppendPlaced(holeParts, *RoadHoleBuilder::Mesh(piece, p), position, heading);
        }
        // The sweep leaves a hole piece's length free, as it does a gap's.
        s.gap = p.type == LevelRoadPiece::Type::Gap || p.type == LevelRoadPiece::Type::Hole;
        stretches.push_back(s);
        Vector3 end;
        float turn = 0;
        engine::MeshFactory::RoadEnd(piece, end, turn);
        position += heading * end;
        yaw += turn;
    }
    auto mesh = engine::RoadSweep::Build(stretches);
    if (!holeParts.positions.empty()) {
        const bool uvs = mesh->uvs.size() == mesh->positions.size();
        const bool colors = mesh->colors.size() == mesh->positions.size();
        AppendPlaced(*mesh, holeParts, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
        // Keep the optional arrays only when every part filled them.
        if (!uvs || mesh->uvs.size() != mesh->positions.size()) mesh->uvs.clear();
        if (!colors || mesh->colors.size() != mesh->positions.size()) mesh->colors.clear();
    }
    mesh->RecalculateBounds();
    return mesh;
}

void BuildGoal(SceneObject& root, const LevelBox& goal) {
    // The touch pad on the road, under a low arch that only shows where it is.
    SceneObject* pad = Place(root, "Goal", goal);
    Draw(*pad, engine::MeshFactory::Box(goal.size), goal.colour);
    Solid(*pad, goal.size);
    SceneObject* arch = pad->CreateChild("GoalArch");
    // A pad laid on a ramp is tilted; its arch still stands upright, facing the pad's heading.
    arch->SetLocalRotation(
        glm::inverse(engine::QuaternionFromEuler({goal.rotation.x, 0, goal.rotation.z})));
    const auto post = engine::MeshFactory::Cylinder(0.12f, 1.6f);
    for (float side : {-0.5f, 0.5f}) {
        SceneObject* p = arch->CreateChild("Post");
        p->SetLocalPosition({side * goal.size.x, 0.8f, 0});
        Draw(*p, post, Color::White());
    }
    SceneObject* bar = arch->CreateChild("Banner");
    bar->SetLocalPosition({0, 1.6f, 0});
    Draw(*bar, engine::MeshFactory::Box({goal.size.x + 0.3f, 0.35f, 0.12f}), goal.colour);
}

void BuildHole(SceneObject& root, const LevelBox& hole) {
    SceneObject* holder = Place(root, "Hole", hole);
    // The pit's floor: the body's particles touch it (the soft-body contacts decide the end).
    Solid(*holder->CreateChild("HoleTrigger"), hole.size);
    SceneObject* pit = holder->CreateChild("HoleMesh");
    pit->SetLocalPosition({0, hole.size.y * 0.5f, 0});
    Draw(*pit, engine::MeshFactory::Cylinder(std::min(hole.size.x, hole.size.z) * 0.5f, 0.04f),
         {0.12f, 0.1f, 0.2f, 1});
    RoadHoleBuilder::AddArrowGuide(*holder, hole.size.y * 0.5f + RoadHoleBuilder::ARROW_HEIGHT);
}

void BuildForceZones(SceneObject& root, const std::vector<LevelForceZone>& zones) {
    SceneObject* holder = root.CreateChild(Level::EXTERNAL_FORCE);
    for (size_t i = 0; i < zones.size(); ++i)
        LevelLoader::BuildForceZone(*holder, i, zones[i]);
}

void BuildProp(SceneObject& parent, size_t index, const LevelProp& p) {
    SceneObject* o = parent.CreateChild(fmt::format("Prop{}", index));
    o->SetLocalPosition(p.position);
    o->SetLocalEulerAngles(p.rotation);
    switch (p.shape) {
        case LevelProp::Shape::Box:
            Draw(*o, engine::MeshFactory::Box(p.size), p.colour);
            Box(*o, p.size, false);
            break;
        case LevelProp::Shape::Cylinder:
            Draw(*o, engine::MeshFactory::Cylinder(p.size.x * 0.5f, p.size.y), p.colour);
            Box(*o, {p.size.x, p.size.y, p.size.x}, false);
            break;
        case LevelProp::Shape::Sphere: {
            Draw(*o, engine::MeshFactory::Sphere(p.size.x * 0.5f), p.colour);
            o->AddComponent<engine::SphereCollider>()->SetRadius(p.size.x * 0.5f);
            break;
        }
    }
    o->AddComponent<engine::SoftBodyCollider>()->thickness = Level::ROAD_COLLIDER_THICKNESS;
    if (p.dynamic) o->AddComponent<engine::RigidBody>()->SetMass(p.mass);
}

// A drop zone under the whole level, whatever the file's own drops cover: a body that leaves the
// road anywhere (off its far end, say) falls into it and the play ends, instead of falling on.
void BuildCatchZone(SceneObject& triggers, const engine::Bounds& road) {
    LevelBox zone;
    const Vector3 centre = road.Center();
    zone.position = {centre.x, road.min.y - LevelLoader::CATCH_DEPTH, centre.z};
    const Vector3 size = road.Size();
    zone.size = {size.x + 2 * LevelLoader::CATCH_MARGIN, LevelLoader::CATCH_THICKNESS,
                 size.z + 2 * LevelLoader::CATCH_MARGIN};
    Box(*Place(triggers, "ColliderDrop", zone), zone.size, true);
}

void Build(SceneObject& root, const LevelFile& file, const std::shared_ptr<engine::Mesh>& road,
           const std::vector<HolePlace>& holes, const WorldBuilder::Meshes& world) {
    WorldBuilder::Add(root, world);
    SceneObject* holder = root.CreateChild("ContainerRoad")->CreateChild("Road Mesh Holder");
    auto* renderer = holder->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(road);
    renderer->SetSharedMaterial(
        engine::Material::Lit(Color::White()));  // the colours are in the vertices
    holder->AddComponent<engine::MeshCollider>()->SetMesh(road);

    SceneObject* walls = root.CreateChild("Walls");
    for (size_t i = 0; i < file.walls.size(); ++i) {
        SceneObject* w = Place(*walls, fmt::format("Wall{}", i), file.walls[i]);
        Draw(*w, engine::MeshFactory::Box(file.walls[i].size), file.walls[i].colour);
        Solid(*w, file.walls[i].size);
    }
    SceneObject* boxes = root.CreateChild("CollisionBoxes");
    for (size_t i = 0; i < file.collisionBoxes.size(); ++i)
        Solid(*Place(*boxes, fmt::format("CollisionBox{}", i), file.collisionBoxes[i]),
              file.collisionBoxes[i].size);
    if (file.goal) BuildGoal(root, *file.goal);
    if (file.hole) BuildHole(root, *file.hole);
    for (const HolePlace& h : holes)
        RoadHoleBuilder::Build(root, h.floor, h.yaw, h.piece);
    SceneObject* triggers = root.CreateChild("Triggers");
    for (const LevelBox& d : file.drops)
        Box(*Place(*triggers, "ColliderDrop", d), d.size, true);
    BuildCatchZone(*triggers, road->GetBounds());
    for (const LevelBox& p : file.passes)
        Box(*Place(*triggers, "ColliderPass", p), p.size, true);
    if (file.helicopter) HelicopterBuilder::Build(root, *file.helicopter);
    BuildForceZones(root, file.forceZones);
    SceneObject* props = root.CreateChild("Props");
    for (size_t i = 0; i < file.props.size(); ++i)
        BuildProp(*props, i, file.props[i]);
    GateBuilder::BuildGates(root, file.gates);
    DoorBuilder::BuildDoors(root, file.doors);
    PushButtonBuilder::BuildPushButtons(root, file.pushButtons);
    BuildPulsingPlatforms(root, file.pulsingPlatforms, file.roadColour);
    BuildWaterfalls(root, file.waterfalls);
    BuildSpinners(root, file.spinners);
    BuildStoppers(root, file.stoppers);
    BuildTargets(root, file.targets);
}

// The number in a file name ("level12.json" -> 12); files without one sort last.
long FileNumber(const std::filesystem::path& p) {
    const std::string stem = p.stem().string();
    const auto first = stem.find_first_of("0123456789");
    if (first == std::string::npos) return std::numeric_limits<long>::max();
    return std::stol(stem.substr(first, stem.find_first_not_of("0123456789", first) - first));
}

}  // namespace

engine::ForceZone* LevelLoader::BuildForceZone(SceneObject& parent, size_t index,
                                               const LevelForceZone& z) {
    SceneObject* o = parent.CreateChild(fmt::format("ForceZone{}", index));
    o->SetLocalPosition(z.position);
    o->SetLocalEulerAngles(z.rotation);
    auto* zone = o->AddComponent<engine::ForceZone>();
    zone->radius = z.radius;
    zone->intensity = z.intensity;
    zone->falloff = z.falloff;
    zone->mode = z.mode == LevelForceZone::Mode::Radial   ? engine::ForceZoneMode::Radial
                 : z.mode == LevelForceZone::Mode::Vortex ? engine::ForceZoneMode::Vortex
                                                          : engine::ForceZoneMode::Directional;
    ForceZoneLook::Add(*o, z);
    o->SetActive(false);  // bound to the player's solver and activated when its level starts
    return zone;
}

engine::Prefab LevelLoader::BuildTemplate(const LevelFile& file) {
    std::vector<HolePlace> holes;
    auto road = RoadMesh(file, holes);
    // Without a sky index the level's place picks the sky; BuildLevels sets it for each file.
    auto world = WorldBuilder::Build(file, WorldBuilder::SkyColour(file, 0));
    return {"Background " + file.source, [file, road, holes, world](SceneObject& root) {
                Build(root, file, road, holes, world);
            }};
}

namespace {

// The same template, making its road and world meshes when it builds: a game of many levels
// starts without making the ones it does not show. The meshes are shared by the builds alive at
// once (a retry builds while the last play's background is still there) and freed with the last
// of them, so a game keeps the meshes of the level on show, not of every level played so far
// (about half a megabyte each). The file was checked when it was read, so the meshes build as
// they would have at load.
engine::Prefab LazyTemplate(const LevelFile& file) {
    struct Meshes {
        std::weak_ptr<engine::Mesh> road, water, land;
        std::vector<HolePlace> holes;
    };
    auto meshes = std::make_shared<Meshes>();
    return {"Background " + file.source, [file, meshes](SceneObject& root) {
                Meshes& m = *meshes;
                std::shared_ptr<engine::Mesh> road = m.road.lock();
                WorldBuilder::Meshes world{m.water.lock(), m.land.lock()};
                if (!road || !world.water || !world.land) {
                    m.holes.clear();
                    road = RoadMesh(file, m.holes);
                    world = WorldBuilder::Build(file, WorldBuilder::SkyColour(file, 0));
                    m.road = road;
                    m.water = world.water;
                    m.land = world.land;
                }
                Build(root, file, road, m.holes, world);
            }};
}

}  // namespace

std::vector<std::filesystem::path> LevelLoader::LevelFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(entry.path());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        const long na = FileNumber(a), nb = FileNumber(b);
        return na != nb ? na < nb : a.filename() < b.filename();
    });
    return out;
}

std::vector<LevelFile> LevelLoader::LoadDirectory(const std::filesystem::path& dir,
                                                  std::vector<std::string>* errors) {
    std::vector<LevelFile> out;
    const auto files = LevelFiles(dir);
    if (files.empty() && errors)
        errors->push_back(fmt::format("{}: no level files (*.json) found", dir.string()));
    for (const auto& path : files)
        if (auto file = LevelFile::Load(path.string(), errors)) out.push_back(std::move(*file));
    return out;
}

std::vector<Level*> LevelLoader::BuildLevels(SceneObject& parent, const std::filesystem::path& dir,
                                             std::vector<std::string>* errors) {
    return BuildLevels(parent, LoadDirectory(dir, errors));
}

std::vector<Level*> LevelLoader::BuildLevels(SceneObject& parent,
                                             const std::vector<LevelFile>& files) {
    std::vector<Level*> levels;
    for (const LevelFile& file : files) {
        SceneObject* o = parent.CreateChild(fmt::format("Level{}", levels.size() + 1));
        auto* level = o->AddComponent<Level>();
        LevelFile placed = file;  // the world's colours follow the sky this level shows
        if (!placed.sky) placed.sky = static_cast<int>(levels.size());
        level->SetBackgroundData({LazyTemplate(placed), file.position, file.rotation, 1});
        level->SetHints(file.hints);
        level->SetItemSpawns(file.items);
        level->SetSkyIndex(file.sky);
        level->SetBulletCount(file.bullets);
        level->SetShots(file.shots);
        o->SetActive(false);
        levels.push_back(level);
    }
    return levels;
}

std::optional<std::filesystem::path> LevelLoader::FindLevelsDir(
    const std::vector<std::filesystem::path>& starts) {
    std::error_code ec;
    for (const auto& start : starts) {
        for (auto p = std::filesystem::absolute(start, ec); !p.empty(); p = p.parent_path()) {
            const auto candidate = p / "content" / "levels";
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
            if (p == p.parent_path()) break;
        }
    }
    return std::nullopt;
}

}  // namespace game
