/*
 * Gives each haptic kind its name as a string literal, so the caller frees nothing; a value
 * outside the enum gives the same name as Selection.
 */
#include "engine/services.hpp"

namespace engine {

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "Selection";
    case HapticKind::Success: return "Success";
    case HapticKind::Warning: return "Warning";
    case HapticKind::Failure: return "Failure";
    case HapticKind::LightImpact: return "LightImpact";
    case HapticKind::RigidImpact: return "RigidImpact";
    case HapticKind::SoftImpact: return "SoftImpact";
  }
  return "Selection";
}

}  // namespace engine
