#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.hpp"
#include "engine/time.hpp"

namespace engine {

class GameObject;
class Random;

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, OutBack, OutBounce, InOutBounce };

// Maps progress t in [0, 1] through the curve; 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);

struct ShakeSettings {
  double seconds = 1.0;
  Vec3 strength{1.0f, 1.0f, 1.0f};
  int vibrato = 10;          // number of shakes over the duration
  float randomness = 90.0f;  // degrees of direction change between shakes
  bool fadeOut = true;
  bool snapping = false;
};

// Tweens are small values stepped by the world clock (step 8 of a frame). A tween whose
// target object is gone is dropped without its callback. A tween fires its completion in the
// first frame whose clock has reached its end; its final value is exact.
//
// A tween starts from the target's value when it is created. Tweens of the same value do not
// compose: each writes its own value every frame, in the order they were started, so the
// latest wins. A shake started during a move therefore shakes around where the object stood
// when the shake began, and puts it back there. Completion callbacks run after the pass;
// tweens they start are stepped from the next frame.
class TweenRunner {
 public:
  using Callback = std::function<void()>;

  explicit TweenRunner(const Ticks& clock);
  ~TweenRunner();

  // Layout position of the target to `to`.
  void Move(GameObject& target, Vec3 to, double seconds, Ease ease, Callback onComplete = {});
  // Scale of the target to `to`.
  void Scale(GameObject& target, Vec3 to, double seconds, Ease ease, Callback onComplete = {});
  // Shakes the layout position around where it was when the shake began, and puts it back.
  void Shake(GameObject& target, const ShakeSettings& settings, Callback onComplete = {});
  // Stops every tween of the target where it stands, without callbacks.
  void Kill(const GameObject& target);

  void Advance();
  bool Active() const { return !tweens_.empty(); }

 private:
  enum class Kind { Move, Scale, Shake };
  struct Tween;
  // A new tween of the target from now on, with what every kind shares filled in.
  Tween& Begin(Kind kind, GameObject& target, double seconds, Callback onComplete);
  const Ticks& clock_;
  // By value: a move starts dozens of tweens, each lasting a few frames.
  std::vector<Tween> tweens_;
  std::unique_ptr<Random> random_;
};

}  // namespace engine
