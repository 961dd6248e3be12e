// A polished floor that shows the picture made by its PlanarReflector.
#define SHEEN
#include "surface.glsl"

#ifdef FRAGMENT
uniform vec4 _BaseColor; // = 1 1 1 1
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;    // = 1 1 0 0
uniform float _Reflectivity; // = 0.25
uniform sampler2D _MirrorMap;

void Describe(inout Surface surface) {
    surface.albedo *= ToLinear(_BaseColor.rgb);
#ifdef HAS_BaseMap
    surface.albedo *= ToLinear(texture(_BaseMap, vUv * _BaseMap_ST.xy + _BaseMap_ST.zw).rgb);
#endif
    surface.smoothness = 0.5;
#ifdef HAS_MirrorMap
    float grazing = 1.0 - max(surface.view.y, 0.0);
    vec3 mirrored = ToLinear(texture(_MirrorMap, gl_FragCoord.xy * uScreen.xy).rgb);
    surface.emission = mirrored * _Reflectivity * (0.4 + 1.2 * grazing * grazing * grazing);
#endif
}
#endif
