#pragma once
// The scene renderer's shader texts. The lit program comes in variants by #define:
//   LIGHTMAP   light from the mesh's baked lightmap (and its switch lamp) instead of the
//              scene's lamps, which the bake already holds
//   NORMALMAP  a tangent-space normal map bends the carried lamp's light
//   ALPHATEST  texels under the material's cutoff are not drawn
//   SHADOW     the carried lamp's shadow map is read
//   SKIN       the vertices follow the bones of a skinned figure (up to 4 weights a vertex, the
//              palette in the uniform block Bones, bound at kBonesBinding); the depth and
//              flat programs take it too
// Everything is lit in linear light and leaves tone mapped and sRGB-encoded, since the target
// is a plain 8-bit one (cheapest to fill and to scale up under software rendering).
namespace wm::shaders {

// The uniform block binding of the bone palette.
inline constexpr int kBonesBinding = 0;

// Included by every vertex shader of the SKIN variant: Skinning() blends the vertex's bones.
inline const char* kSkinVertex = R"(
#ifdef SKIN
const int kMaxBones = 64;
layout(location = 5) in uvec4 aJoints;
layout(location = 6) in vec4 aWeights;
layout(std140) uniform Bones { mat4 uBones[kMaxBones]; };
mat4 Skinning() {
  return uBones[aJoints.x] * aWeights.x + uBones[aJoints.y] * aWeights.y + uBones[aJoints.z] * aWeights.z +
         uBones[aJoints.w] * aWeights.w;
}
#endif
)";

inline const char* kLitVertex = R"(
const int kMaxLights = 8;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUv0;
layout(location = 4) in vec2 aUv1;
uniform mat4 uModel, uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uAmbient, uMoonDir, uMoonColor;
uniform int uLightCount;
uniform vec3 uLightPos[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform float uLightRange[kMaxLights];
uniform vec3 uEye;
uniform float uFogDensity;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv0;
out float vFog;
#ifdef LIGHTMAP
out vec2 vUv1;
#else
out vec3 vLight;
#endif
#ifdef NORMALMAP
out vec4 vTangent;
#endif
void main() {
#ifdef SKIN
  mat4 skin = Skinning();
  vec3 pos = (skin * vec4(aPos, 1.0)).xyz, nrm = mat3(skin) * aNormal, tng = mat3(skin) * aTangent.xyz;
#else
  vec3 pos = aPos, nrm = aNormal, tng = aTangent.xyz;
#endif
  vec4 w = uModel * vec4(pos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMatrix * nrm;
  vUv0 = aUv0;
  vFog = exp(-uFogDensity * length(uEye - vWorld));  // per vertex: smooth enough, and cheap
#ifdef LIGHTMAP
  vUv1 = aUv1;
#else
  // The scene's lamps per vertex: cheap, and soft enough for lamplight.
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient + uMoonColor * max(dot(n, uMoonDir), 0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 d = uLightPos[i] - vWorld;
    float len = length(d);
    float fall = clamp(1.0 - len / max(uLightRange[i], 1e-3), 0.0, 1.0);
    light += uLightColor[i] * (0.25 + 0.75 * max(dot(n, d / max(len, 1e-4)), 0.0)) * fall * fall;
  }
  vLight = light;
#endif
#ifdef NORMALMAP
  vTangent = vec4(mat3(uModel) * tng, aTangent.w);
#endif
  gl_Position = uViewProj * w;
})";

inline const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv0;
in float vFog;
#ifdef LIGHTMAP
in vec2 vUv1;
uniform sampler2D uLightmap;
uniform float uLightmapScale;
uniform vec3 uSwitchLight;
uniform vec3 uAmbient;
#else
in vec3 vLight;
#endif
#ifdef NORMALMAP
in vec4 vTangent;
uniform sampler2D uNormalMap;
#endif
#ifdef SHADOW
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
#endif
uniform sampler2D uBase;
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform float uAlphaCutoff;
uniform vec3 uLampPos, uLampDir, uLampColor;
uniform vec2 uLampCone;   // cosines of the outer and inner edges
uniform float uLampRange;
uniform vec3 uFogColor;
uniform float uExposure;
out vec4 outColor;

vec3 Filmic(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }

void main() {
  vec4 base = texture(uBase, vUv0) * uBaseColor;
#ifdef ALPHATEST
  if (base.a < uAlphaCutoff) discard;
#endif
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#ifdef NORMALMAP
  vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
  vec3 b = cross(n, t) * vTangent.w;
  vec3 m = texture(uNormalMap, vUv0).xyz * 2.0 - 1.0;
  n = normalize(t * m.x + b * m.y + n * m.z);
#endif
#ifdef LIGHTMAP
  vec4 lm = texture(uLightmap, vUv1);
  vec3 light = (lm.rgb * lm.rgb + lm.a * lm.a * uSwitchLight) * uLightmapScale + uAmbient * 0.3;
#else
  vec3 light = vLight;
#endif
  // The carried lamp.
  vec3 d = uLampPos - vWorld;
  float dist = length(d);
  vec3 l = d / max(dist, 1e-4);
  float cone = smoothstep(uLampCone.x, uLampCone.y, dot(-l, uLampDir));
  float reach = clamp(1.0 - dist / uLampRange, 0.0, 1.0);
  float lamp = max(dot(n, l), 0.0) * (0.15 + 0.85 * cone) * reach * reach;
#ifdef SHADOW
  if (cone > 0.0) {
    vec4 s = uShadowMatrix * vec4(vWorld, 1.0);
    lamp *= mix(1.0, textureProj(uShadowMap, s), cone);
  }
#endif
  vec3 lit = base.rgb * (light + uLampColor * lamp) + uEmissive;
  vec3 c = Filmic(mix(uFogColor, lit, vFog) * uExposure);
  outColor = vec4(sqrt(c), base.a);  // gamma 2: a pow per pixel costs more than it shows
})";

inline const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uViewProj;
void main() {
#ifdef SKIN
  gl_Position = uViewProj * (uModel * (Skinning() * vec4(aPos, 1.0)));
#else
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
#endif
})";

inline const char* kDepthFragment = R"(
void main() {})";

// Outline rims: a flat colour, as it is (not lit, fogged or tone mapped).
inline const char* kFlatFragment = R"(
uniform vec3 uColor;
out vec4 outColor;
void main() { outColor = vec4(uColor, 1.0); })";

// One full-screen triangle: the scene scaled up (SCENE) and the screen effects over it: the
// effect volumes' tint and vignette, the quality's vignette and film grain. Without SCENE the
// same effects are blended over what is drawn (src + dst × src.a).
inline const char* kPostVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

inline const char* kPostFragment = R"(
in vec2 vUv;
uniform vec4 uTint;       // rgb, strength
uniform float uVignette;  // 0..1
uniform float uGrain;     // amplitude
uniform float uSeed;
#ifdef SCENE
uniform sampler2D uScene;
#endif
out vec4 outColor;
void main() {
  vec2 q = vUv - 0.5;
  float v = 1.0 - uVignette * smoothstep(0.2, 1.0, dot(q, q) * 2.0);  // 1 at the corners
  // Grain only darkens: a blended target clamps factors above 1.
  float g = 1.0 - uGrain * fract(sin(dot(gl_FragCoord.xy + uSeed, vec2(12.9898, 78.233))) * 43758.5453);
  float keep = (1.0 - uTint.a) * v * g;
  vec3 add = uTint.rgb * uTint.a * v * g;
#ifdef SCENE
  outColor = vec4(texture(uScene, vUv).rgb * keep + add, 1.0);
#else
  outColor = vec4(add, keep);
#endif
})";

}  // namespace wm::shaders
