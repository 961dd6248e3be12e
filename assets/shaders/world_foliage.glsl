// Cut-out leaves that sway; vertex alpha is how much. Both sides keep the one normal, as if light shone through.
#define DISPLACE
#include "surface.glsl"

#ifdef VERTEX
vec3 Displace(vec3 world) {
    float gust = uCamera.w * 1.4 + world.x * 0.3 + world.z * 0.2;
    return world + vec3(sin(gust), sin(gust * 1.7) * 0.6, cos(gust * 0.8)) * 0.09 * aColor.a;
}
#endif

#ifdef FRAGMENT
uniform sampler2D _BaseMap;
uniform float _Cutoff;

void Describe(inout Surface surface) {
    vec4 leaf = texture(_BaseMap, vUv);
    if (leaf.a < _Cutoff) {
        discard;
    }
    surface.albedo *= ToLinear(leaf.rgb);
    surface.normal = normalize(vNormal);
}
#endif
