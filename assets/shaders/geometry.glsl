// Vertex inputs, and their way into world space.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec2 aUv3;
layout(location = 8) in vec4 aRow0;
layout(location = 9) in vec4 aRow1;
layout(location = 10) in vec4 aRow2;

#ifdef SKINNED
layout(location = 6) in vec4 aBones;
layout(location = 7) in vec4 aWeights;
uniform vec4 uBones[192];

vec4 BlendedRow(ivec4 first, int row) {
    return uBones[first.x + row] * aWeights.x + uBones[first.y + row] * aWeights.y +
           uBones[first.z + row] * aWeights.z + uBones[first.w + row] * aWeights.w;
}
#endif

void ToWorld(out vec3 position, out vec3 normal) {
#ifdef SKINNED
    ivec4 first = ivec4(aBones) * 3;
    vec4 x = BlendedRow(first, 0), y = BlendedRow(first, 1), z = BlendedRow(first, 2);
#else
    vec4 x = aRow0, y = aRow1, z = aRow2;
#endif
    vec4 local = vec4(aPosition, 1.0);
    position = vec3(dot(x, local), dot(y, local), dot(z, local));
    // Cofactors keep normals right under uneven scale; the determinant's sign keeps them right in a mirror image.
    vec3 yz = cross(y.xyz, z.xyz);
    normal = vec3(dot(yz, aNormal), dot(cross(z.xyz, x.xyz), aNormal), dot(cross(x.xyz, y.xyz), aNormal));
    normal *= sign(dot(x.xyz, yz)) * inversesqrt(dot(normal, normal) + 1e-30);
}
