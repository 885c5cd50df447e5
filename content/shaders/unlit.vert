layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

out vec4 vColor;
out vec2 vUv;
#ifdef HAZE
out vec3 vFromEye;  // linear across a triangle, unlike its length
#endif

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vColor = aColor;
  vUv = aUv;
#ifdef HAZE
  vFromEye = world.xyz - uCameraPosition;
#endif
  gl_Position = uViewProjection * world;
}
