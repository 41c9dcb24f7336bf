#pragma once

#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"

namespace engine {

// A particle effect the renderer draws around its object while it plays. With a play time
// it switches itself off in the first frame that time has passed; with 0 it plays until
// stopped. Its time runs on the world clock, hidden or not.
class ParticleEffect : public Behaviour<ParticleEffect> {
 public:
  // A glow and a ring are drawn behind the object's parent: a soft halo, a crisp rim.
  enum class Kind { Burst, Trail, Glow, Ring };

  ParticleEffect() : Behaviour(false) {}

  Color startColor;
  double playTime = 1.0;  // seconds; 0: until stopped
  Kind kind = Kind::Burst;
  // Plays whenever the object becomes visible, as effects placed in a scene usually do.
  bool playOnEnable = false;

  void Play();
  void Stop();
  bool Playing() const { return playing_; }
  // Seconds since the last Play, for the renderer's simulation.
  double Age() const;

  void OnEnable() override;
  bool AdvanceAnimation() override;
  bool CallOperation(std::string_view name) override;

 private:
  bool playing_ = false;
  Ticks startedAt_ = 0;
};

}  // namespace engine
