// The look's bloom, colours and vignette, for whichever pass is the last to work on the scene's colours.
uniform sampler2D _BloomMap;
uniform float _BloomIntensity;
uniform sampler2D _ColorTable;
uniform float _StandardGrade;
uniform float _Vignette;

// A look's own table is a row of 16 slices of 16 x 16, one for each level of blue.
vec3 LookUp(vec3 color) {
    vec3 cell = clamp(color, 0.0, 1.0) * 15.0;
    float slice = min(floor(cell.b), 14.0);
    vec2 at = (cell.rg + vec2(slice * 16.0 + 0.5, 0.5)) / vec2(256.0, 16.0);
    return mix(textureLod(_ColorTable, at, 0.0).rgb, textureLod(_ColorTable, at + vec2(0.0625, 0.0), 0.0).rgb,
               cell.b - slice);
}

// The grade of a look without a table: a little more contrast and colour, with cool shadows and warm highlights.
// Worked out here, since a processor that draws pays more for two reads of a table than for the sums.
vec3 StandardGrade(vec3 color) {
    color = clamp(color, 0.0, 1.0);
    float brightness = dot(color, vec3(0.3, 0.59, 0.11));
    color = mix(vec3(brightness), color, 1.08);
    color = mix(color, smoothstep(0.0, 1.0, color), 0.22);
    return color + vec3(0.016, 0.002, -0.018) * (2.0 * brightness - 1.0) * smoothstep(0.0, 0.15, brightness);
}

vec3 WithLook(vec3 color, vec2 uv) {
#ifdef HAS_BloomMap
    color += texture(_BloomMap, uv).rgb * _BloomIntensity * (1.0 - color);
#endif
#ifdef HAS_ColorTable
    color = LookUp(color);
#endif
#ifdef HAS_StandardGrade
    color = StandardGrade(color);
#endif
#ifdef HAS_Vignette
    vec2 fromCentre = uv - 0.5;
    float rim = dot(fromCentre, fromCentre) * 2.0;
    color *= 1.0 - _Vignette * rim * rim;
#endif
    return color;
}
