// SoundSource: the component that gives a scene object an audio source of the engine's audio
// module, made on first use and released with the object.
#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "game/app/Element.h"

namespace game {

class SoundSource : public Element {
public:
    /// The object's audio source (made on the first call).
    engine::AudioSource& Source();

private:
    std::unique_ptr<engine::AudioSource> _source;
};

}  // namespace game
