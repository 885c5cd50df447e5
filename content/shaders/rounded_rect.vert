// Rounded-rectangle UI graphic. The mesh is plain quads; every vertex carries what the fragment
// stage needs to round the corners, draw the border band and soften the shadow:
//   position.z  shadow: blur; border: 1 when the sprite applies to the border
//   uv0         fill window of the texture (the part of 0..1 the fill leaves)
//   uv1         full size of the rectangle, uv2 (corner radius, border thickness)
//   uv3         layer: (0, 1) shadow, (0, 0) body, (1, 0) border

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec2 aUv3;
layout(location = 6) in vec3 aNormal;
layout(location = 7) in vec4 aTangent;

uniform mat4 uLocalToClip;

out vec4 vColor;
out vec2 vUv0;
out vec2 vLocal;
flat out vec2 vSize;
flat out vec2 vParams;
flat out float vZ;
flat out int vLayer;
// One corner of the quad (whichever vertex the triangle takes flat values from): with it the
// shadow layer finds where its fragments lie in the body's frame.
flat out vec2 vCornerLocal;
flat out vec2 vCornerUv;

const int kLayerBody = 0;
const int kLayerBorder = 1;
const int kLayerShadow = 2;

void main() {
  vColor = aColor;
  vUv0 = aUv0;
  vLocal = aPosition.xy;
  vSize = aUv1;
  vParams = aUv2;
  vZ = aPosition.z;
  vLayer = aUv3.y > 0.5 ? kLayerShadow : (aUv3.x > 0.5 ? kLayerBorder : kLayerBody);
  vCornerLocal = aPosition.xy;
  vCornerUv = aUv0;
  // z carries data, not depth: every layer lies in the graphic's plane.
  gl_Position = uLocalToClip * vec4(aPosition.xy, 0.0, 1.0);
}
