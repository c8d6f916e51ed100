#pragma once

#include <string_view>

namespace engine::gl {

// GLSL 330 core sources of the scene's programs.
struct SceneShaders {
    // The most point lights a moving mesh's vertex adds up; the renderer keeps the ones nearest the camera.
    static constexpr int MAX_POINT_LIGHTS = 32;

    // Meshes, batches and figures: texture x colour, linear fog; ambient and the torch per pixel, the
    // point lights per vertex (baked into the static batch's vertices, added up here for moving meshes).
    // Both follow a "#version" line; the vertex one "#define BAKED" for the static batch, the fragment
    // one "#define NO_TORCH" where the spot light cannot reach.
    static const std::string_view litVertex;
    static const std::string_view litFragment;
    // Camera-facing pictures, cut out by a mask or by their alpha; fogged, not lit.
    static const std::string_view billboardVertex;
    static const std::string_view billboardFragment;
    // A full-screen triangle drawn blended over the picture: static noise or a flat colour.
    static const std::string_view effectVertex;
    static const std::string_view effectFragment;
};

} // namespace engine::gl
