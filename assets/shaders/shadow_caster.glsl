// Depth as seen from the sun. Drawn with the caster's own material values, so cut-outs keep their holes.
#include "frame.glsl"

VARYING vec2 vUv;

#ifdef VERTEX
#include "geometry.glsl"
uniform vec4 _BaseMap_ST; // = 1 1 0 0

void main() {
    vec3 world, normal;
    ToWorld(world, normal);
    vUv = aUv * _BaseMap_ST.xy + _BaseMap_ST.zw;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _BaseMap;
uniform float _Cutoff;

void main() {
#ifdef HAS_Cutoff
    if (texture(_BaseMap, vUv).a < _Cutoff) {
        discard;
    }
#endif
}
#endif
