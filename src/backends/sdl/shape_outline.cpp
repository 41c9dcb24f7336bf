/*
 * Builds closed outlines of rounded rectangles and capsules as lists of points, and cuts parts out
 * of them. Arc appends the curved pieces, the straight sides are simply the gaps between
 * consecutive arcs, and DropRepeats removes the points where pieces meet. RadialSlice measures
 * angles from straight up, so it needs an outline whose first point lies directly above the
 * centre, as RoundedRectOutline provides.
 */
#include "backends/sdl/shape_outline.hpp"

#include <algorithm>
#include <cmath>

namespace backends {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTolerance = 0.25f;  // pixels between a curve and its chords

// Segments for an arc of `angle` radians at `radius` so no chord strays past the tolerance.
int ArcSegments(float radius, float angle) {
  // One chord is enough here, and the acos below never sees a zero radius or an argument under -1.
  if (radius <= kTolerance) return 1;
  // A chord spanning this angle strays from its arc by exactly the tolerance at its middle. At
  // radius 10 the step is about 0.448, so a quarter circle (1.571) takes 4 segments.
  const float step = 2.0f * std::acos(1.0f - kTolerance / radius);
  return std::clamp(static_cast<int>(std::ceil(angle / step)), 1, 64);
}

// Points at angles from `from` to `to` (both included), angle 0 pointing right, growing
// clockwise on the screen.
void Arc(SDL_FPoint centre, float radius, float from, float to, std::vector<SDL_FPoint>& out) {
  const int n = ArcSegments(radius, std::fabs(to - from));
  for (int i = 0; i <= n; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
}

bool Near(SDL_FPoint a, SDL_FPoint b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }

// Drops points that repeat the one before, so every edge has a length.
void DropRepeats(std::vector<SDL_FPoint>& outline) {
  // This compares neighbours only; the outline is closed, so its last point is checked against its
  // first separately.
  auto end = std::unique(outline.begin(), outline.end(), Near);
  outline.erase(end, outline.end());
  while (outline.size() > 1 && Near(outline.front(), outline.back())) outline.pop_back();
}

float Cross(SDL_FPoint a, SDL_FPoint b) { return a.x * b.y - a.y * b.x; }

// Clockwise from straight up, 0 to 2π, or counter-clockwise when not `clockwise`.
float AngleFromTop(SDL_FPoint centre, SDL_FPoint p, bool clockwise) {
  float dx = p.x - centre.x;
  if (!clockwise) dx = -dx;
  // The arguments are swapped to put zero at the top. Clockwise, a point to the right gives π/2,
  // and one to the left gives -π/2, returned as 3π/2.
  float a = std::atan2(dx, centre.y - p.y);
  return a < 0.0f ? a + 2.0f * kPi : a;
}

}  // namespace

void RoundedRectOutline(SDL_FPoint centre, SDL_FPoint half, float radius, std::vector<SDL_FPoint>& out) {
  out.clear();
  // Half sizes 20 by 5 with radius 8 give 5, which turns the short sides into half circles.
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const float left = centre.x - half.x + r;
  const float right = centre.x + half.x - r;
  const float top = centre.y - half.y + r;
  const float bottom = centre.y + half.y - r;
  // The corner arcs alone would start at the top right; this point puts the start at angle 0.
  out.push_back({centre.x, centre.y - half.y});
  Arc({right, top}, r, -0.5f * kPi, 0.0f, out);
  Arc({right, bottom}, r, 0.0f, 0.5f * kPi, out);
  Arc({left, bottom}, r, 0.5f * kPi, kPi, out);
  Arc({left, top}, r, kPi, 1.5f * kPi, out);
  DropRepeats(out);
}

void CapsuleOutline(SDL_FPoint a, SDL_FPoint b, float radius, std::vector<SDL_FPoint>& out) {
  out.clear();
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  // Ends this close give no dependable heading, so one full circle is drawn, from the top.
  if (std::hypot(dx, dy) < 1e-3f) {
    Arc(a, radius, -0.5f * kPi, 1.5f * kPi, out);
  } else {
    const float heading = std::atan2(dy, dx);
    Arc(b, radius, heading - 0.5f * kPi, heading + 0.5f * kPi, out);
    Arc(a, radius, heading + 0.5f * kPi, heading + 1.5f * kPi, out);
  }
  DropRepeats(out);
}

void ClipOutline(std::vector<SDL_FPoint>& outline, bool vertical, float at, bool keepBelow) {
  if (outline.empty()) return;
  auto coordinate = [vertical](SDL_FPoint p) { return vertical ? p.x : p.y; };
  auto inside = [&](SDL_FPoint p) { return keepBelow ? coordinate(p) <= at : coordinate(p) >= at; };
  std::vector<SDL_FPoint> kept;
  // A line crosses a convex outline at most twice, hence two points to spare.
  kept.reserve(outline.size() + 2);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const SDL_FPoint p = outline[i];
    const SDL_FPoint q = outline[(i + 1) % outline.size()];
    if (inside(p)) kept.push_back(p);
    if (inside(p) != inside(q)) {
      // The ends lie on different sides, so the divisor is not zero. From 0 to 10 with the line at
      // 4, t is 0.4.
      const float t = (at - coordinate(p)) / (coordinate(q) - coordinate(p));
      kept.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
    }
  }
  outline.swap(kept);
  DropRepeats(outline);
}

void RadialSlice(const std::vector<SDL_FPoint>& outline, SDL_FPoint centre, float sweep, bool clockwise,
                 std::vector<SDL_FPoint>& out) {
  out.clear();
  const std::size_t n = outline.size();
  if (n < 3 || sweep <= 0.0f) return;
  // The ray at the end of the sweep.
  const SDL_FPoint ray{clockwise ? std::sin(sweep) : -std::sin(sweep), -std::cos(sweep)};
  out.push_back(outline[0]);
  for (std::size_t step = 1; step <= n; ++step) {
    const SDL_FPoint p = out.back();
    const SDL_FPoint q = outline[clockwise ? step % n : (n - step) % n];
    // The last step returns to the first point, whose angle would read as 0; it counts as a full
    // turn.
    const float angle = step == n ? 2.0f * kPi : AngleFromTop(centre, q, clockwise);
    if (angle <= sweep) {
      out.push_back(q);
      continue;
    }
    const SDL_FPoint edge{q.x - p.x, q.y - p.y};
    const float denominator = Cross(edge, ray);
    // Finds where the edge meets the ray. With centre (0, 0), an edge from (0, -10) to (10, -10)
    // and a ray along (1, -2), t is 0.5 and the slice ends at (5, -10). A parallel edge keeps its
    // start.
    float t = denominator == 0.0f ? 0.0f : Cross({centre.x - p.x, centre.y - p.y}, ray) / denominator;
    t = std::clamp(t, 0.0f, 1.0f);
    out.push_back({p.x + edge.x * t, p.y + edge.y * t});
    return;
  }
}

}  // namespace backends
