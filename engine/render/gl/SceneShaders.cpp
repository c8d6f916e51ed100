/*
 * Holds the GLSL for the scene's three kinds of drawing: lit surfaces, billboards and full-screen
 * effects. The lit pair has no "#version" line because LitProgram::Make adds it along with the
 * defines; the other sources carry their own. Surfaces add ambient, point light and torch, cap the
 * sum at 1.6, multiply it by the texture and colour, then mix in the fog. The torch has a soft
 * edge: with a half angle of 30 degrees it starts at a cosine of 0.866 and is full at about 0.9.
 * Billboards use the same fog formula, so both fade alike at the same distance.
 */
#include "engine/render/gl/SceneShaders.h"

namespace engine::gl {

// Compiled twice: with BAKED defined for the static batch, whose vertices carry their point light.
const std::string_view SceneShaders::litVertex = R"(
#define MAX_POINT_LIGHTS 32
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aLight;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec4 uPointPosition[MAX_POINT_LIGHTS]; // xyz, range
uniform vec3 uPointColor[MAX_POINT_LIGHTS];    // colour x intensity
uniform int uPointCount;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor * uColor;
#ifdef BAKED
    vLight = aLight;
#else
    // Per vertex: moving meshes are small, and a per-pixel loop costs too much on a software rasteriser.
    vec3 n = normalize(vNormal);
    vLight = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosition[i].xyz - vWorld;
        float dist = length(d);
        float fall = max(1.0 - dist / uPointPosition[i].w, 0.0);
        vLight += uPointColor[i] * (fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
#endif
    gl_Position = uViewProjection * world;
}
)";

// Compiled with NO_TORCH defined too, for the parts of the batch the torch's cone cannot reach.
const std::string_view SceneShaders::litFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec4 uSpotPosition;  // xyz, range (0: no torch)
uniform vec4 uSpotDirection; // xyz, cos of the half angle
uniform vec3 uSpotColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog; // start, 1 / (end - start)
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    vec3 light = uAmbient + vLight;
#ifndef NO_TORCH
    if (uSpotPosition.w > 0.0) {
        vec3 d = uSpotPosition.xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float cone = smoothstep(uSpotDirection.w, mix(uSpotDirection.w, 1.0, 0.25), dot(-l, uSpotDirection.xyz));
        float fall = clamp(1.0 - dist / uSpotPosition.w, 0.0, 1.0);
        light += uSpotColor * (cone * fall * max(dot(normalize(vNormal), l), 0.0));
    }
#endif
    vec3 lit = albedo.rgb * min(light, vec3(1.6));
    float fog = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), 1.0);
}
)";

// Takes no model matrix: DrawBillboards has already put the corners in world space. The position
// is passed on as it is so the fragment shader can measure the distance to the eye.
const std::string_view SceneShaders::billboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Keeps a pixel when the mask's red, or the picture's alpha without a mask, is at least 0.5. What
// is kept is written fully opaque, so no blending is needed. With fog from 10 to 30, uFog is (10,
// 0.05) and a pixel 20 away is half fog.
const std::string_view SceneShaders::billboardFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform int uHasMask;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec4 picture = texture(uTexture, vUv);
    float keep = uHasMask != 0 ? texture(uMask, vUv).r : picture.a;
    if (keep < 0.5) {
        discard;
    }
    float fog = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(picture.rgb, uFogColor, fog), 1.0);
}
)";

// Makes one triangle without a vertex buffer. Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and
// (-1, 3), which covers the whole screen; what sticks out is clipped. It has to be drawn with
// exactly three vertices.
const std::string_view SceneShaders::effectVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Halving the pixel position before the floor gives a 2x2 block one value: pixels centred at
// (10.5, 7.5) and (11.5, 6.5) both become (5, 3). The seed shifts the pattern, and the alpha sets
// how strongly the result is blended over the picture.
const std::string_view SceneShaders::effectFragment = R"(#version 330 core
uniform int uNoise;   // 1: static, 0: flat colour
uniform vec4 uColor;  // the overlay colour, or the static's strength in alpha
uniform float uSeed;
out vec4 fragColor;
float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
void main() {
    if (uNoise != 0) {
        // Grains of 2x2 pixels, a new pattern every frame.
        float grain = Hash(floor(gl_FragCoord.xy * 0.5) + vec2(uSeed, uSeed * 1.7));
        fragColor = vec4(vec3(grain), uColor.a);
    } else {
        fragColor = uColor;
    }
}
)";

} // namespace engine::gl
