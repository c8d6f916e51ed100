#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"

namespace engine {

// A pass over the whole picture after the scene is drawn and before the UI, while the component is
// enabled on an active object. The material's shader names the effect:
//   "Noise"    : animated static over the picture, strength "_Alpha" (0..1).
//   "Overlay"  : the colour "_OverlayColor" blended over the picture by its alpha.
// Effects run in the order they were enabled.
class FullScreenEffect : public RenderComponent<FullScreenEffect> {
public:
    std::shared_ptr<Material> material;
};

} // namespace engine
