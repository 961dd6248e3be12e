// The interface: rounded boxes, pictures, frosted glass and distance-field glyphs. See draw_list.h for the attributes.
VARYING vec4 vLocalAndUv;
VARYING vec4 vColor;
flat VARYING vec4 vShape;
flat VARYING vec4 vClip;
flat VARYING vec2 vClipRadiusAndSharpness;
flat VARYING vec3 vStyle;

uniform vec2 _ScreenSize;

#ifdef VERTEX
layout(location = 0) in vec4 aPositionAndLocal;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aClip;
layout(location = 5) in vec2 aClipRadiusAndSoftness;
layout(location = 6) in vec3 aStyle;

void main() {
    vLocalAndUv = vec4(aPositionAndLocal.zw, aUv);
    vColor = aColor;
    vShape = aShape;
    vClip = aClip;
    vClipRadiusAndSharpness = vec2(aClipRadiusAndSoftness.x, 1.0 / aClipRadiusAndSoftness.y);
    vStyle = vec3(round(aStyle.x * 255.0), aStyle.yz);
    gl_Position = vec4(aPositionAndLocal.xy / _ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _Glyphs;
uniform sampler2D _Picture;
uniform sampler2D _Backdrop;
out vec4 oColor;

const float Picture = 1.0, Glyph = 2.0, Backdrop = 3.0;

float DepthInBox(vec2 point, vec2 halfSize, float radius) {
    vec2 beyond = abs(point) - halfSize + radius;
    return radius - length(max(beyond, 0.0)) - min(max(beyond.x, beyond.y), 0.0);
}

void main() {
    vec4 color = vColor;
    float kind = vStyle.x;
    // Each read is left out of the batches that hold no shape of its kind.
    float depth;
#ifdef HAS_Glyphs
    if (kind == Glyph) {
        depth = (textureLod(_Glyphs, vLocalAndUv.zw, 0.0).r - 0.5) * vShape.x + vShape.y;
    } else
#endif
    {
        depth = DepthInBox(vLocalAndUv.xy, vShape.xy, vShape.z);
        if (vShape.w > 0.0) depth = min(depth, vShape.w - depth);
#ifdef HAS_Picture
        if (kind == Picture) color *= texture(_Picture, vLocalAndUv.zw);
#endif
        if (kind == Backdrop) {
#ifdef HAS_Backdrop
            color.rgb = mix(textureLod(_Backdrop, gl_FragCoord.xy / _ScreenSize, 0.0).rgb, color.rgb, vStyle.z);
#else
            color.a *= vStyle.z;
#endif
        }
    }
    float sharpness = vClipRadiusAndSharpness.y;
    float coverage = clamp(depth * sharpness + 0.5, 0.0, 1.0);
    if (sharpness < 1.0) coverage *= coverage * (3.0 - 2.0 * coverage);
    coverage *= clamp(DepthInBox(gl_FragCoord.xy - vClip.xy, vClip.zw, vClipRadiusAndSharpness.x) + 0.5, 0.0, 1.0);

    color.rgb = mix(vec3(dot(color.rgb, vec3(0.3, 0.59, 0.11))), color.rgb, vStyle.y);
    oColor = vec4(color.rgb, color.a * coverage);
}
#endif
