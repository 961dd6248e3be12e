// The body of a distant car: one colour and the livery.
#define GLOSSY
#include "surface.glsl"

#ifdef FRAGMENT
uniform vec4 _BaseColor;   // = 1 1 1 1
uniform float _Smoothness; // = 0.85
uniform float _Metallic;
uniform sampler2D _MainTex;

void Describe(inout Surface surface) {
    vec3 paint = _BaseColor.rgb;
#ifdef HAS_MainTex
    vec4 livery = texture(_MainTex, vUv);
    paint = mix(paint, livery.rgb, livery.a);
#endif
    surface.albedo *= ToLinear(paint);
    surface.smoothness = _Smoothness;
    surface.metallic = _Metallic;
}
#endif
