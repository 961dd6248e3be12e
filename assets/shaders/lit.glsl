// The everyday material: colour, picture, gloss, glow and cut-out, each paid for only when set.
#if defined(HAS_Smoothness) || defined(HAS_Metallic)
#define GLOSSY
#endif
#include "surface.glsl"

#ifdef FRAGMENT
uniform vec4 _BaseColor; // = 1 1 1 1
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST; // = 1 1 0 0
uniform vec4 _EmissionColor;
uniform sampler2D _EmissionMap;
uniform float _Smoothness;
uniform float _Metallic;
uniform float _Cutoff;
uniform float _EnableCameraFade; // dissolves what comes close to the camera
uniform float _TextureLayers; // how many pictures lie side by side in _BaseMap
uniform float _TextureIndex;
uniform float _Fade; // 0 solid .. 1 gone, as a screen-door pattern that needs no sorting

void Describe(inout Surface surface) {
    vec4 color = _BaseColor;
    vec2 uv = vUv * _BaseMap_ST.xy + _BaseMap_ST.zw;
#ifdef HAS_TextureLayers
    uv.x = (uv.x + _TextureIndex) / _TextureLayers;
#endif
#ifdef HAS_BaseMap
    color *= texture(_BaseMap, uv);
#endif
    surface.albedo *= ToLinear(color.rgb);
    surface.alpha *= color.a;
#ifdef HAS_Cutoff
    if (surface.alpha < _Cutoff) {
        discard;
    }
#endif
#if defined(HAS_Fade) || defined(HAS_EnableCameraFade)
    float fade = max(_Fade, _EnableCameraFade * (1.0 - smoothstep(0.35, 0.8, distance(vWorld, uCamera.xyz))));
    if (fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) < fade) {
        discard;
    }
#endif
    surface.emission = ToLinear(_EmissionColor.rgb) * vColor.rgb;
#ifdef HAS_EmissionMap
    surface.emission *= ToLinear(texture(_EmissionMap, uv).rgb);
#endif
    surface.smoothness = _Smoothness;
    surface.metallic = _Metallic;
}
#endif
