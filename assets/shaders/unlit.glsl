// Colour times picture times vertex colour, untouched by light: sprites, lines, particles, glows, world-space text.
#include "frame.glsl"

VARYING vec4 vColor;
VARYING vec2 vUv;
VARYING vec4 vHaze;
VARYING float vAboveGround;

#ifdef VERTEX
#include "geometry.glsl"
uniform vec4 _BaseColor;  // = 1 1 1 1
uniform vec4 _BaseMap_ST; // = 1 1 0 0

void main() {
    vec3 world, normal;
    ToWorld(world, normal);
    vColor = aColor * _BaseColor;
    vUv = aUv * _BaseMap_ST.xy + _BaseMap_ST.zw;
    vAboveGround = aUv2.x;
    vec3 ray = world - uCamera.xyz;
    vHaze = vec4(ToDisplay(HazeColor(normalize(ray + 1e-5))), HazeAmount(length(ray)));
    gl_Position = uViewProjection * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _BaseMap;
uniform float _Cutoff;
uniform float _Haze;
uniform float _GroundFade;
out vec4 oColor;

void main() {
    oColor = vColor;
#ifdef HAS_BaseMap
    oColor *= texture(_BaseMap, vUv);
#endif
#ifdef HAS_GroundFade
    oColor.a *= smoothstep(0.0, _GroundFade, vAboveGround);
#endif
#ifdef HAS_Cutoff
    if (oColor.a < _Cutoff) {
        discard;
    }
#endif
#ifdef HAS_Haze
    oColor.rgb = mix(oColor.rgb, vHaze.rgb, vHaze.a * _Haze);
#endif
}
#endif
