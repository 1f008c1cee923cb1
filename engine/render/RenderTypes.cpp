/*
 * Adds each component type of RenderComponents.h to the registry it is given, under the same
 * spelling as its class; it keeps no state.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/RenderComponents.h"

namespace engine {

void registerRenderTypes(TypeRegistry& types) {
    types.add<MeshRenderer>("MeshRenderer");
    types.add<ModelRenderer>("ModelRenderer");
    types.add<LightFlicker>("LightFlicker");
    types.add<Light>("Light");
    types.add<RenderSettings>("RenderSettings");
    types.add<FullBright>("FullBright");
    types.add<PostProcessVolume>("PostProcessVolume");
}

}  // namespace engine
