// Scales the scene up to the screen and adds bloom, the colour table and the vignette.
#include "screen_pass.glsl"

#ifdef FRAGMENT
uniform sampler2D _BloomMap;
uniform float _BloomIntensity;
uniform sampler2D _ColorTable;
uniform float _Vignette;

// The table is a row of 16 slices of 16 x 16, one for each level of blue.
vec3 LookUp(vec3 color) {
    vec3 cell = clamp(color, 0.0, 1.0) * 15.0;
    float slice = min(floor(cell.b), 14.0);
    vec2 at = (cell.rg + vec2(slice * 16.0 + 0.5, 0.5)) / vec2(256.0, 16.0);
    return mix(textureLod(_ColorTable, at, 0.0).rgb, textureLod(_ColorTable, at + vec2(0.0625, 0.0), 0.0).rgb,
               cell.b - slice);
}

void main() {
    vec3 color = texture(_MainTex, vUv).rgb;
#ifdef HAS_BloomMap
    color += texture(_BloomMap, vUv).rgb * _BloomIntensity * (1.0 - color);
#endif
#ifdef HAS_ColorTable
    color = LookUp(color);
#endif
#ifdef HAS_Vignette
    vec2 fromCentre = vUv - 0.5;
    float rim = dot(fromCentre, fromCentre) * 2.0;
    color *= 1.0 - _Vignette * rim * rim;
#endif
    oColor = vec4(color, 1.0);
}
#endif
