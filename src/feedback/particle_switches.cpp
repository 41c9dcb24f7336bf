/*
 * Hides effect objects after a delay and tints them from a tile image; enabling schedules RunFun
 * by name, and CallOperation turns that name back into the call.
 */
#include "feedback/particle_switches.hpp"

#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/particle_effect.hpp"

namespace tarnvelt {

void SetParticleOff::OnEnable() { Invoke("RunFun", time); }

void SetParticleOff::RunFun() { Object().SetActive(false); }

bool SetParticleOff::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"RunFun", &SetParticleOff::RunFun}});
}

void SetParticleEffectColors::OnEnable() {
  auto* effect = Object().GetComponent<engine::ParticleEffect>();
  if (effect && tile) effect->startColor = tile->color;
  // This override replaces the base OnEnable, so the hide is scheduled only through this call.
  if (time > 0.0f) SetParticleOff::OnEnable();
}

void SetParticleEffectColors::RemapReferences(const engine::CloneMap& map) { map.RemapInPlace(tile); }

}  // namespace tarnvelt
