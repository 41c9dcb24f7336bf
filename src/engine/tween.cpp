#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/random.hpp"

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;

double OutBounce(double t) {
  constexpr double n1 = 7.5625;
  constexpr double d1 = 2.75;
  if (t < 1.0 / d1) return n1 * t * t;
  if (t < 2.0 / d1) {
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 Round(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

}  // namespace

float Evaluate(Ease ease, float t) {
  // Exact ends whatever the curve's rounding, so a finished tween lands where it was sent.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const double x = t;
  double y = x;
  switch (ease) {
    case Ease::Linear: y = x; break;
    case Ease::InSine: y = 1.0 - std::cos(x * kPi / 2.0); break;
    case Ease::OutSine: y = std::sin(x * kPi / 2.0); break;
    case Ease::InOutSine: y = -(std::cos(kPi * x) - 1.0) / 2.0; break;
    case Ease::InQuad: y = x * x; break;
    case Ease::OutQuad: y = 1.0 - (1.0 - x) * (1.0 - x); break;
    case Ease::OutBack: {
      constexpr double c1 = 1.70158;
      constexpr double c3 = c1 + 1.0;
      y = 1.0 + c3 * std::pow(x - 1.0, 3.0) + c1 * std::pow(x - 1.0, 2.0);
      break;
    }
    case Ease::OutBounce: y = OutBounce(x); break;
    case Ease::InOutBounce:
      y = x < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * x)) / 2.0 : (1.0 + OutBounce(2.0 * x - 1.0)) / 2.0;
      break;
  }
  return static_cast<float>(y);
}

struct TweenRunner::Tween {
  Kind kind = Kind::Move;
  // The target while `alive` says it is there: a frame only looks, without taking a share of
  // it for every tween (the world runs on one thread, and a tween's write destroys nothing).
  GameObject* target = nullptr;
  std::weak_ptr<GameObject> alive;
  Ticks start = 0;
  Ticks end = 0;
  Vec3 from;
  Vec3 to;
  Ease ease = Ease::Linear;
  Callback onComplete;
  // Shake only: offsets from `from` visited at equal spacing, the last one zero.
  std::vector<Vec3> offsets;
  bool snapping = false;

  // Progress in [0, 1] at `now`.
  float Progress(Ticks now) const {
    if (end <= start) return 1.0f;
    double t = static_cast<double>(now - start) / static_cast<double>(end - start);
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
  }

  Vec3 ShakeOffset(float t) const {
    // Segment 0 runs from the origin to offsets[0], segment i from offsets[i-1] to offsets[i].
    const float scaled = t * static_cast<float>(offsets.size());
    const std::size_t segment =
        std::min(static_cast<std::size_t>(scaled), offsets.size() - 1);
    const Vec3 a = segment == 0 ? Vec3{} : offsets[segment - 1];
    const Vec3 offset = Lerp(a, offsets[segment], scaled - static_cast<float>(segment));
    return snapping ? Round(offset) : offset;
  }

  // Writes the value for progress t, `eased` through the tween's curve, into the target.
  void Apply(GameObject& object, float t, float eased) const {
    switch (kind) {
      case Kind::Move: object.position = t >= 1.0f ? to : Lerp(from, to, eased); break;
      case Kind::Scale: object.scale = t >= 1.0f ? to : Lerp(from, to, eased); break;
      case Kind::Shake: object.position = t >= 1.0f ? from : from + ShakeOffset(t); break;
    }
  }
};

TweenRunner::TweenRunner(const Ticks& clock) : clock_(clock), random_(std::make_unique<Random>()) {}

TweenRunner::~TweenRunner() = default;

TweenRunner::Tween& TweenRunner::Begin(Kind kind, GameObject& target, double seconds, Callback onComplete) {
  Tween& tween = tweens_.emplace_back();
  tween.kind = kind;
  tween.target = &target;
  tween.alive = target.weak_from_this();
  tween.start = clock_;
  tween.end = clock_ + std::max<Ticks>(0, ToTicks(seconds));
  tween.onComplete = std::move(onComplete);
  return tween;
}

void TweenRunner::Move(GameObject& target, Vec3 to, double seconds, Ease ease, Callback onComplete) {
  Tween& tween = Begin(Kind::Move, target, seconds, std::move(onComplete));
  tween.from = target.position;
  tween.to = to;
  tween.ease = ease;
}

void TweenRunner::Scale(GameObject& target, Vec3 to, double seconds, Ease ease, Callback onComplete) {
  Tween& tween = Begin(Kind::Scale, target, seconds, std::move(onComplete));
  tween.from = target.scale;
  tween.to = to;
  tween.ease = ease;
}

void TweenRunner::Shake(GameObject& target, const ShakeSettings& settings, Callback onComplete) {
  Tween& tween = Begin(Kind::Shake, target, settings.seconds, std::move(onComplete));
  tween.from = target.position;
  tween.snapping = settings.snapping;

  // Each shake jumps roughly to the opposite side, turned by up to `randomness` degrees, so
  // the motion reads as a shake rather than a drift.
  const int shakes = std::max(1, settings.vibrato);
  float angle = random_->Value() * 360.0f;
  for (int i = 0; i < shakes; ++i) {
    if (i > 0) angle += 180.0f + (random_->Value() * 2.0f - 1.0f) * settings.randomness;
    const float magnitude =
        settings.fadeOut ? static_cast<float>(shakes - i) / static_cast<float>(shakes) : 1.0f;
    const double radians = static_cast<double>(angle) * kPi / 180.0;
    const float depth = random_->Value() * 2.0f - 1.0f;
    tween.offsets.push_back({static_cast<float>(std::cos(radians)) * settings.strength.x * magnitude,
                             static_cast<float>(std::sin(radians)) * settings.strength.y * magnitude,
                             depth * settings.strength.z * magnitude});
  }
  tween.offsets.push_back({});
}

void TweenRunner::Kill(const GameObject& target) {
  std::erase_if(tweens_, [&target](const Tween& tween) {
    return tween.alive.expired() || tween.target == &target;
  });
}

void TweenRunner::Advance() {
  const Ticks now = clock_;
  std::vector<Callback> completed;
  // Tweens begun together for as long on the same curve (a board's falling tiles) share their
  // progress and eased value, worked out once.
  struct Shared {
    Ticks start = 0;
    Ticks end = -1;
    Ease ease = Ease::Linear;
    float t = 1.0f;
    float eased = 1.0f;
  } shared;
  // Nothing starts or kills tweens during the pass.
  Tween* const tweens = tweens_.data();
  const std::size_t count = tweens_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tween = tweens[i];
    if (tween.alive.expired() || tween.target->Destroyed()) continue;  // dropped without its callback
    if (now >= tween.end) {
      tween.Apply(*tween.target, 1.0f, 1.0f);
      if (tween.onComplete) completed.push_back(std::move(tween.onComplete));
      continue;
    }
    if (tween.start != shared.start || tween.end != shared.end || tween.ease != shared.ease) {
      const float t = tween.Progress(now);
      shared = {tween.start, tween.end, tween.ease, t, Evaluate(tween.ease, t)};
    }
    tween.Apply(*tween.target, shared.t, shared.eased);
    if (kept != i) tweens[kept] = std::move(tween);
    ++kept;
  }
  tweens_.resize(kept);
  // Callbacks run after the pass, so tweens they start or kill do not disturb it; tweens
  // they start are stepped from the next frame.
  for (Callback& callback : completed) callback();
}

}  // namespace engine
