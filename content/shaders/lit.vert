// Instanced: each copy brings its model matrix and its main colour.
//
// Without GLOSSY the light is worked out per vertex: faces of boxes are flat, so that is exact
// there, and round shapes without a highlight are small on screen. With it, per pixel (lit.frag).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec4 uLightColor;
uniform vec4 uSkyAmbient;
uniform vec4 uGroundAmbient;
uniform mat4 uShadowMatrix;         // world to the shadow map: texture coordinates and depth, 0 to 1
uniform float uShadowNormalOffset;  // world units

out vec4 vColor;
out vec2 vUv;
#ifdef GLOSSY
out vec3 vNormal;
out vec3 vWorld;
#else
out vec3 vAmbient;
out vec3 vSun;  // the sun's share, before shadows
#endif
#ifdef SHADOWS
out vec3 vShadow;
#endif
#ifdef HAZE
out vec3 vFromEye;  // linear across a triangle, unlike its length
#endif

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Inverse transpose, so normals stay perpendicular under non-uniform scale.
  vec3 normal = normalize(transpose(inverse(mat3(aModel))) * aNormal);
  vColor = aColor;
  vUv = aUv;
#ifdef GLOSSY
  vNormal = normal;
  vWorld = world.xyz;
#else
  vAmbient = mix(uGroundAmbient.rgb, uSkyAmbient.rgb, 0.5 + 0.5 * normal.y);
  vSun = uLightColor.rgb * max(dot(normal, -uLightDirection), 0.0);
#endif
#ifdef SHADOWS
  // The map is an orthographic view: its coordinates interpolate straight across a triangle.
  vShadow = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
#endif
#ifdef HAZE
  vFromEye = world.xyz - uCameraPosition;
#endif
  gl_Position = uViewProjection * world;
}
