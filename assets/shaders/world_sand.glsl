// The desert floor. The fine terrain around the camera and the coarse one of the distance (_Far) overlap: each
// flattens where the other takes over, so that neither pops. Vertex alpha is the depth of the ripples.
#define DISPLACE
#include "surface.glsl"

#ifdef VERTEX
vec3 Displace(vec3 world) {
    float away = distance(world.xz, uCamera.xz) / (500.0 * uClip.w);
#ifdef HAS_Far
    world.y = world.y * smoothstep(0.4, 0.8, away) - 0.6;
#else
    world.y = min(world.y, world.y * smoothstep(1.0, 0.7, away));
#endif
    return world;
}
#endif

#ifdef FRAGMENT
uniform sampler2D _Ripples; // slope along x and z, grain
uniform sampler2D uNoise;

void Describe(inout Surface surface) {
#ifdef HAS_Far
    vec4 broad = texture(uNoise, vWorld.xz * 0.0011);
    surface.albedo *= 0.8 + 0.4 * broad.b;
    surface.normal = normalize(surface.normal + vec3(broad.r - 0.5, 0.0, broad.b - 0.5) * 0.7 * vColor.a);
#else
    vec4 broad = textureLod(uNoise, vWorld.xz * 0.009, 0.0);
    vec3 fine = texture(_Ripples, vWorld.xz * 0.21).rgb - 0.5;
    float rippled = vColor.a * smoothstep(0.25, 0.6, broad.r);
    surface.albedo *= (0.84 + 0.32 * broad.b) * (1.0 + fine.b * (1.3 - rippled));
    surface.normal = normalize(surface.normal + vec3(fine.r, 0.0, fine.g) * (0.08 + 0.36 * rippled));
#endif
}
#endif
