// Assets: the data registry entry that holds the documents coming with the scene; today the
// localization document. Readers use it in place and keep no copies.
#pragma once

#include "game/app/Element.h"
#include "game/data/JSONDataLocalization.h"

namespace game {

class Assets : public Element {
public:
    const JSONDataLocalization& Localization() const { return _localization; }
    void SetLocalization(JSONDataLocalization localization);

private:
    JSONDataLocalization _localization;
};

}  // namespace game
