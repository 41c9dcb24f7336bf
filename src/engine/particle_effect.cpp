#include "engine/particle_effect.hpp"

#include "engine/world.hpp"

namespace engine {

void ParticleEffect::Play() {
  playing_ = true;
  startedAt_ = GetWorld().Now();
  GetWorld().KeepAnimating(*this);
}

void ParticleEffect::Stop() { playing_ = false; }

double ParticleEffect::Age() const { return ToSeconds(GetWorld().Now() - startedAt_); }

void ParticleEffect::OnEnable() {
  if (playOnEnable) {
    Play();
  } else if (playing_) {
    GetWorld().KeepAnimating(*this);
  }
}

bool ParticleEffect::AdvanceAnimation() {
  if (!playing_) return false;
  if (playTime > 0.0 && GetWorld().Now() - startedAt_ >= ToTicks(playTime)) {
    playing_ = false;
    return false;
  }
  // A timed effect keeps counting while hidden; an endless one needs no frames until it is
  // visible again, and OnEnable asks for them.
  return playTime > 0.0 || IsActiveAndEnabled();
}

bool ParticleEffect::CallOperation(std::string_view name) {
  return CallNamed(*this, name, {{"Play", &ParticleEffect::Play}, {"Stop", &ParticleEffect::Stop}});
}

}  // namespace engine
