// A picture-to-picture pass, for Graphics::Blit. A shader includes this and writes its fragment main().
VARYING vec2 vUv;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;

void main() {
    vUv = aPosition.xy * 0.5 + 0.5;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
out vec4 oColor;
#endif
