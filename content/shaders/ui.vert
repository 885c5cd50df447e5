layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;

uniform mat4 uLocalToClip;

out vec4 vColor;
out vec2 vUv0;

void main() {
  vColor = aColor;
  vUv0 = aUv0;
  gl_Position = uLocalToClip * vec4(aPosition, 1.0);
}
