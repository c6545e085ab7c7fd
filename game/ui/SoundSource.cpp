/*
 * Creates the object's audio source against the engine's audio module on first request, then keeps
 * returning that one.
 */
#include "game/ui/SoundSource.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"

namespace game {

engine::AudioSource& SoundSource::Source() {
    if (!_source)
        _source = std::make_unique<engine::AudioSource>(GetEngine().Module<engine::AudioEngine>());
    return *_source;
}

}  // namespace game
