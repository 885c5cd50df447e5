// Rounded-rectangle UI graphic: see rounded_rect.vert for what each vertex carries.
//
// Distances are measured in the frame of the full rectangle (origin at its lower-left corner,
// local layout units), even where the fill cuts the quad, so a cut quad keeps the outer corners
// of the whole shape and its cut edge stays straight.

in vec4 vColor;
in vec2 vUv0;
in vec2 vLocal;
flat in vec2 vSize;
flat in vec2 vParams;
flat in float vZ;
flat in int vLayer;
flat in vec2 vCornerLocal;
flat in vec2 vCornerUv;

uniform sampler2D _MainTex;
// A glyph atlas holds its coverage alone, in red: it reads as white with that coverage in alpha.
uniform bool _MainTexIsCoverage;

vec4 MainTexel(vec2 uv) {
  vec4 texel = texture(_MainTex, uv);
  return _MainTexIsCoverage ? vec4(1.0, 1.0, 1.0, texel.r) : texel;
}
uniform float uPixelsPerUnit;

out vec4 fragColor;

const int kLayerBody = 0;
const int kLayerBorder = 1;
const int kLayerShadow = 2;

// Signed distance (negative inside) from p to the rectangle of this size with its lower-left
// corner at the origin and its corners rounded by radius.
float RoundedBoxDistance(vec2 p, vec2 size, float radius) {
  vec2 halfSize = max(size * 0.5, vec2(0.0));
  float r = clamp(radius, 0.0, min(halfSize.x, halfSize.y));
  vec2 q = abs(p - halfSize) - (halfSize - r);
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

// Signed distance from p to the sharp box [lo, hi].
float BoxDistance(vec2 p, vec2 lo, vec2 hi) {
  vec2 q = abs(p - (lo + hi) * 0.5) - max((hi - lo) * 0.5, vec2(0.0));
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0);
}

// How much of a fragment `pixel` units wide lies inside (d < 0).
float Coverage(float d, float pixel) { return clamp(0.5 - d / pixel, 0.0, 1.0); }

// How fast uv0 changes per local unit along each axis, whatever the rotation on screen.
vec2 UvPerUnit() {
  float du = length(vec2(dFdx(vUv0.x), dFdy(vUv0.x)));
  float dv = length(vec2(dFdx(vUv0.y), dFdy(vUv0.y)));
  float dx = length(vec2(dFdx(vLocal.x), dFdy(vLocal.x)));
  float dy = length(vec2(dFdx(vLocal.y), dFdy(vLocal.y)));
  return vec2(du / max(dx, 1e-20), dv / max(dy, 1e-20));
}

vec4 ShadeShadow(vec2 size, float radius, float pixel, vec2 uvPerUnit) {
  // The shadow quad is the fill bounds grown by an outset s on every side, and uv0 runs over the
  // fill window across it: per axis, local units per uv = size + 2s / w, w being the window's
  // share of that axis. A fill cuts one axis at most, so the other one (w = 1) tells s.
  vec2 unitsPerUv = 1.0 / max(uvPerUnit, vec2(1e-20));
  vec2 excess = unitsPerUv - size;
  float s = 0.5 * min(excess.x, excess.y);
  vec2 window = vec2(1.0);
  if (s > 1e-4) window = clamp(2.0 * s / max(excess, vec2(1e-20)), 0.0, 1.0);

  // The flat corner is a corner of the quad: on its lower edge of an axis when the fragment lies
  // above it. From it, where the fragment lies in the full rectangle's frame (shadow offset
  // undone), and the fill window's edges in that frame.
  bvec2 onLowEdge = lessThanEqual(vCornerLocal, vLocal);
  vec2 towardInside = mix(vec2(1.0), vec2(-1.0), vec2(onLowEdge));
  vec2 p = vCornerUv * size + (vLocal - vCornerLocal) + towardInside * s;
  vec2 cornerEdge = vCornerUv * size;
  vec2 lo = mix(cornerEdge - window * size, cornerEdge, vec2(onLowEdge));
  vec2 hi = lo + window * size;

  float d = max(RoundedBoxDistance(p, size, radius), BoxDistance(p, lo, hi));
  float blur = max(vZ, pixel);
  float coverage = 1.0 - smoothstep(-0.5 * blur, 0.5 * blur, d);
  // A shape thinner than the blur casts a fainter shadow (a fill of 0 casts none).
  vec2 extent = hi - lo;
  coverage *= clamp(min(extent.x, extent.y) / blur, 0.0, 1.0);
  return vec4(vColor.rgb, vColor.a * coverage);
}

void main() {
  // Derivatives and the texture read stay outside the branches on the layer.
  vec2 uvPerUnit = UvPerUnit();
  vec4 sprite = MainTexel(vUv0);
  float pixel = uPixelsPerUnit > 0.0 ? 1.0 / uPixelsPerUnit : max(length(fwidth(vLocal)) * 0.70710678, 1e-6);

  vec2 size = vSize;
  float radius = vParams.x;
  float thickness = vParams.y;

  if (vLayer == kLayerShadow) {
    fragColor = ShadeShadow(size, radius, pixel, uvPerUnit);
    return;
  }

  // Body and border quads span exactly the fill window of the full rectangle.
  vec2 p = vUv0 * size;
  float d = RoundedBoxDistance(p, size, radius);
  float outer = Coverage(d, pixel);
  if (vLayer == kLayerBody) {
    vec4 c = vColor * sprite;
    fragColor = vec4(c.rgb, c.a * outer);
    return;
  }
  // Border: the band between the outline and the outline moved inwards by the thickness.
  float inner = Coverage(d + thickness, pixel);
  vec4 c = vZ > 0.5 ? vColor * sprite : vColor;
  fragColor = vec4(c.rgb, c.a * max(outer - inner, 0.0));
}
