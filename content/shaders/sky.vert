// One triangle that covers the whole screen; no vertex data. It lies on the far plane, so it is
// drawn after the opaque scene only where nothing covers it.
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
