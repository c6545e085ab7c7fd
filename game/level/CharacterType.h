// CharacterType: the side a character or projectile belongs to.
#pragma once

namespace game {

enum class CharacterType { Hero = 0, Enemy = 1 };

}  // namespace game
