// PlayerFixture: the flow test scene with the game's player parts (its soft-body solver holding
// the player's root, the follow object, the particle manager), one body template and two
// distinguishable collision materials. EnterPlay() does the Home entry's player steps and enters
// Play, so player control and input run as in a play. Contacts are faked: Touch() raises the
// solver's collision event with a contact on a named object's soft-body collider, Enter()/Exit()
// call the follow relay's trigger callbacks; the real simulation runs but nothing here depends on
// its tuning.
#pragma once

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "game/level/BodyTemplates.h"
#include "game/props/TriggerListener.h"
#include "tests/game/flow/FlowFixture.h"

namespace testsupport {

class PlayerFixture : public FlowFixture {
protected:
    static constexpr float kLowFriction = 0.1f;
    static constexpr float kHighFriction = 0.9f;

    engine::SoftBodySolver* solver = nullptr;
    engine::SceneObject* root = nullptr;
    engine::SceneObject* follow = nullptr;
    game::Player* player = nullptr;
    game::PlayerControlManager* control = nullptr;

    void SetUp() override {
        FlowFixture::SetUp();
        solver = s.playerSolver;
        root = s.playerRoot;
        follow = s.playerFollow;
        player = s.managers.player;
        control = s.managers.playerControl;
        player->SetCollisionLowMaterial({kLowFriction, 0, 0});
        player->SetCollisionHighMaterial({kHighFriction, 0, 0});
        s.managers.playerFactory->SetSource(
            {game::BodyTemplates::Make("BodyTest", {1, 0, 0, 1}, 0.5f)});
    }

    /// The Home entry's player steps, then Play (input and player control started).
    void EnterPlay() {
        control->Initialize();
        s.managers.playerFactory->Generate();
        player->Initialize();
        player->Show();
        s.game->Initialize();
        Modes().Change(game::GameMode::Play, 0);
        StepFrames(1);
    }

    engine::ClothActor& Body() { return *player->SoftBody(); }

    /// An object named `name` far from the road, with a box collider the particles can touch.
    engine::SceneObject* Prop(const std::string& name, engine::SceneObject* parent = nullptr,
                              bool trigger = false) {
        engine::SceneObject* o = Scene().CreateObject(name, parent);
        o->SetPosition({100, 0, float(Scene().RootCount())});
        o->AddComponent<engine::BoxCollider>()->SetTrigger(trigger);
        if (!trigger) o->AddComponent<engine::SoftBodyCollider>();
        return o;
    }

    /// The solver index of `prop`'s soft-body collider (found through the solver's own lookup).
    int IndexOf(engine::SceneObject* prop) {
        auto* sbc = prop->GetComponent<engine::SoftBodyCollider>();
        for (int i = 0; i < 4096; ++i)
            if (solver->ColliderAt(i) == sbc) return i;
        throw std::logic_error("no solver index for " + prop->Name());
    }

    /// One simulation step's worth of contacts on `prop` at `distance`.
    void Touch(engine::SceneObject* prop, float distance = 0.0f, int contacts = 3) {
        std::vector<engine::SoftBodyContact> list(contacts);
        const int index = IndexOf(prop);
        for (auto& c : list) {
            c.colliderIndex = index;
            c.distance = distance;
        }
        solver->OnCollision.Invoke(*solver, std::span<const engine::SoftBodyContact>(list));
    }

    /// The follow point's relay sees `prop` enter / leave.
    game::TriggerListener& Relay() { return *follow->GetComponent<game::TriggerListener>(); }
    void Enter(engine::SceneObject* prop) {
        Relay().OnTriggerEnter(*prop->GetComponent<engine::Collider>());
    }
    void Exit(engine::SceneObject* prop) {
        Relay().OnTriggerExit(*prop->GetComponent<engine::Collider>());
    }

    int Count(const std::string& change) const {
        return static_cast<int>(std::count(modeChanges.begin(), modeChanges.end(), change));
    }
};

}  // namespace testsupport
