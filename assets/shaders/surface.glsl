// The lit surface. A shader includes this and defines, under FRAGMENT, `void Describe(inout Surface surface)`.
// Before including it may define GLOSSY (highlights and reflections), SHEEN (highlights alone) and CLEAR_COAT;
// with DISPLACE it also defines, under VERTEX, `vec3 Displace(vec3 world)`.
#include "frame.glsl"

VARYING vec3 vWorld;
VARYING vec3 vLocal;
VARYING vec3 vNormal;
VARYING vec4 vColor;
VARYING vec2 vUv;
VARYING vec2 vUv2;
VARYING vec2 vUv3;
#if SHADOW_CASCADES > 0
VARYING vec3 vShadow[SHADOW_CASCADES];
#endif

#ifdef VERTEX
#include "geometry.glsl"

vec3 Displace(vec3 world);

void main() {
    ToWorld(vWorld, vNormal);
#ifdef DISPLACE
    vWorld = Displace(vWorld);
#endif
    vLocal = aPosition;
    vColor = vec4(ToLinear(aColor.rgb), aColor.a);
    vUv = aUv;
    vUv2 = aUv2;
    vUv3 = aUv3;
#if SHADOW_CASCADES > 0
    for (int i = 0; i < SHADOW_CASCADES; ++i) {
        vShadow[i] = (uShadowMatrix[i] * vec4(vWorld + vNormal * uShadow[i], 1.0)).xyz;
    }
#endif
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
#endif

#ifdef FRAGMENT
struct Surface {
    vec3 albedo;
    float alpha;
    vec3 normal;
    vec3 view; // towards the camera
    vec3 emission;
    float smoothness;
    float metallic;
    float occlusion;
    float clearCoat;
};

void Describe(inout Surface surface);

uniform samplerCube uReflection;
out vec4 oColor;

#if SHADOW_CASCADES > 0
uniform sampler2DArrayShadow uShadowMap;

float Edge(vec3 at) { return 2.0 * max(abs(at.x - 0.5), abs(at.y - 0.5)); }

float SunVisibility() {
    vec4 at = vec4(vShadow[SHADOW_CASCADES - 1].xy, float(SHADOW_CASCADES - 1), vShadow[SHADOW_CASCADES - 1].z);
    float strength = uSunDirection.w * clamp((1.0 - Edge(at.xyw)) * 6.0, 0.0, 1.0) * step(at.w, 1.0);
    if (strength <= 0.0) {
        return 1.0;
    }
#if SHADOW_CASCADES > 1
    if (Edge(vShadow[0]) < 0.98 && vShadow[0].z < 1.0) {
        at = vec4(vShadow[0].xy, 0.0, vShadow[0].z);
    }
#endif
    // Several taps at every quality: with one, the smaller maps of the lower qualities show their texels as steps.
#if QUALITY == 0
    // Three taps a texel out at thirds of a turn are as soft as four here, and a processor that draws pays for each.
    vec4 reach = vec4(0.985, 0.0, -0.49, 0.85) * uShadow.z;
    float lit = (texture(uShadowMap, at + reach.xyyy) + texture(uShadowMap, at + reach.zwyy) +
                 texture(uShadowMap, at + vec4(reach.z, -reach.w, 0.0, 0.0))) / 3.0;
#else
    vec4 reach = vec4(0.9, 0.4, -0.9, 0.0) * uShadow.z;
    float lit = 0.25 * (texture(uShadowMap, at + reach.xyww) + texture(uShadowMap, at - reach.xyww) +
                        texture(uShadowMap, at + reach.yzww) + texture(uShadowMap, at - reach.yzww));
#endif
    return mix(1.0, lit, strength);
}
#else
float SunVisibility() { return 1.0; }
#endif

vec3 Surroundings(vec3 direction, float smoothness) {
    return ToLinear(textureLod(uReflection, direction, (1.0 - smoothness) * 6.0).rgb) * 4.0 * uAmbientGround.w;
}

float Highlight(Surface surface, vec3 toLight, float smoothness) {
    vec3 between = normalize(toLight + surface.view);
    float roughness = max((1.0 - smoothness) * (1.0 - smoothness), 0.02);
    float facing = max(dot(surface.normal, between), 0.0);
    float spread = facing * facing * (roughness * roughness - 1.0) + 1.00001;
    float opening = max(dot(toLight, between), 0.32);
    return min(roughness * roughness / (spread * spread * opening * opening * (roughness * 4.0 + 2.0)), 200.0);
}

void main() {
#ifdef MIRRORED
    if (vWorld.y < uClip.z) {
        discard;
    }
#endif
    vec3 normal = normalize(vNormal);
#ifdef TWO_SIDED
    normal = gl_FrontFacing ? normal : -normal;
#endif
    Surface surface = Surface(vColor.rgb, vColor.a, normal, normalize(uCamera.xyz - vWorld), vec3(0.0), 0.0, 0.0, 1.0, 1.0);
    Describe(surface);

    vec3 sun = uSunColor.rgb * max(dot(surface.normal, uSunDirection.xyz), 0.0) * SunVisibility();
    vec3 incoming = sun + mix(uAmbientGround.rgb, uAmbientSky.rgb, surface.normal.y * 0.5 + 0.5) * surface.occlusion;
    vec3 shine = vec3(0.0);
#if defined(GLOSSY) || defined(SHEEN)
    vec3 tint = mix(vec3(0.04), surface.albedo, surface.metallic);
    shine = sun * tint * Highlight(surface, uSunDirection.xyz, surface.smoothness);
#endif
#ifdef POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float squared = dot(toLight, toLight) + 1e-4;
        float reach = max(1.0 - squared * uLightPosition[i].w, 0.0);
        toLight *= inversesqrt(squared);
        vec3 light = uLightColor[i].rgb * reach * reach * max(dot(surface.normal, toLight), 0.0);
        incoming += light;
#ifdef GLOSSY
        shine += light * tint * Highlight(surface, toLight, surface.smoothness);
#endif
    }
#endif
    vec3 body = surface.albedo * incoming;
    float mirror = 0.0;
#ifdef GLOSSY
    vec3 bounce = reflect(-surface.view, surface.normal);
    float grazing = 1.0 - clamp(dot(surface.normal, surface.view), 0.0, 1.0);
    grazing *= grazing;
    grazing *= grazing;
    // Where a surface turns within a pixel, as on a crease, a sharp reflection would break up into dashes.
    float turn = min(length(fwidth(surface.normal)) * 3.0, 0.6);
    surface.smoothness *= 1.0 - turn;
    mirror = grazing * surface.smoothness * surface.smoothness * 0.7;
    body *= 1.0 - surface.metallic * 0.8;
#ifdef CLEAR_COAT
    float coat = (0.05 + 0.6 * grazing) * surface.clearCoat;
    body = (body + shine + Surroundings(bounce, surface.smoothness * 0.65) * tint * surface.occlusion) * (1.0 - coat);
    shine = Surroundings(bounce, 0.97 - turn) * coat * surface.occlusion +
            sun * 0.04 * surface.clearCoat * Highlight(surface, uSunDirection.xyz, 0.88 - turn);
    mirror = coat;
#else
    shine += Surroundings(bounce, surface.smoothness) * mix(tint, vec3(1.0), mirror) * surface.occlusion;
#endif
#endif

#ifdef BLENDED
    // Glass lets the scene through but keeps its reflections at full strength.
    float alpha = min(surface.alpha + (1.0 - surface.alpha) * (mirror + shine.g), 1.0);
    vec3 light = ((body + surface.emission) * surface.alpha + shine) / max(alpha, 0.001);
#else
    float alpha = 1.0;
    vec3 light = body + surface.emission + shine;
#endif
    oColor = vec4(ToDisplay(mix(light, HazeColor(-surface.view), HazeAmount(distance(uCamera.xyz, vWorld)))), alpha);
}
#endif
