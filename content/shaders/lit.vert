// Instanced: each copy brings its model matrix and its main colour.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;

uniform mat4 uViewProjection;

out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Inverse transpose, so normals stay perpendicular under non-uniform scale.
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
