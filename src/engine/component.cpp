/*
 * Connects a component to the world through its owning object: enabling, delayed calls and
 * routines are passed on, and the component keeps no list of them itself. The destructor, Weak,
 * SetEnabled and IsActiveAndEnabled cope with having no owner; the other methods here need one.
 */
#include "engine/component.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace engine {

// Only the two switches are copied. The owner, update order and lifecycle flags start afresh, so a
// clone is not taken for one already awake or started.
Component::Component(const Component& other)
    : enabled_(other.enabled_),
      receivesUpdate_(other.receivesUpdate_) {}

Component::~Component() {
  if (owner_) owner_->GetWorld().Forget(*this);
}

World& Component::GetWorld() const { return owner_->GetWorld(); }

// Found in its object's few components rather than kept in each of the thousands of
// components a scene holds.
std::weak_ptr<Component> Component::Weak() const {
  if (owner_) {
    for (const auto& held : owner_->Components()) {
      if (held.get() == this) return held;
    }
  }
  return {};
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner the switch is only stored, as there is no world to notify yet.
  if (owner_) GetWorld().SyncLifecycle(*this);
}

bool Component::IsActiveAndEnabled() const {
  return owner_ && enabled_ && owner_->ActiveInHierarchy();
}

void Component::Invoke(std::string_view operation, double seconds) {
  GetWorld().ScheduleCall(*this, operation, seconds);
}

void Component::CancelInvoke() { GetWorld().CancelCalls(*this); }

bool Component::IsInvoking(std::string_view operation) const {
  return GetWorld().HasCall(*this, operation);
}

RoutineRef Component::StartRoutine(Routine routine) {
  return GetWorld().AdoptRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineRef routine) { GetWorld().StopRoutine(routine); }

void Component::StopAllRoutines() { GetWorld().StopRoutinesOf(*this); }

bool Component::IsRunning(RoutineRef routine) const {
  return GetWorld().IsRoutineRunning(routine);
}

}  // namespace engine
