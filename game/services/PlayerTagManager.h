// PlayerTagManager: gives the player a display tag ("Player" and five random digits) on the first
// run and keeps it in the user record; later runs take the stored tag.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "game/app/Element.h"

namespace game {

class PlayerTagManager : public Element {
public:
    /// The player's tag ("" until assigned).
    const std::string& User() const { return _userTag; }
    /// Takes `tag` as the player's tag, stores it as the record's tagId and saves the record.
    void SetUser(std::string tag);

    /// Assigns the tag 0.1 s later, once the user record has been loaded.
    void Start() override;

private:
    engine::Routine AssignTag();

    std::string _userTag;
};

}  // namespace game
