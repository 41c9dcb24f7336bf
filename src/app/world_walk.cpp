/*
 * Finds a component in a running world by its class name and runs one of its operations by name.
 * CallOperation splits its text, searches through ForEachObject with ClassNameOf as the test, and
 * calls the component only after the walk is over, so the operation can change the object tree
 * without disturbing the iteration.
 */
#include "app/world_walk.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

void ForEachObject(engine::World& world, const std::function<void(engine::GameObject&)>& visit) {
  // A std::function because a lambda cannot name itself to recurse. Inactive and destroyed objects
  // are not filtered here; that is left to `visit`.
  std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& object) {
    visit(object);
    for (const auto& child : object.Children()) walk(*child);
  };
  for (const auto& root : world.Roots()) walk(*root);
}

std::string ClassNameOf(const engine::Component& component) {
  int status = 0;
  // The demangled text is allocated with malloc, hence std::free; on failure the raw type name
  // stands in.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(component).name();
  // "tarnvelt::GridHolder" is cut after its last "::" to "GridHolder".
  std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string CallOperation(engine::World& world, std::string_view classAndOperation) {
  const std::size_t dot = classAndOperation.find('.');
  if (dot == std::string_view::npos) return "usage: call Class.Operation";
  const std::string_view className = classAndOperation.substr(0, dot);
  const std::string_view operation = classAndOperation.substr(dot + 1);
  engine::Component* live = nullptr;
  ForEachObject(world, [&](engine::GameObject& object) {
    // The walk cannot be broken off, so once a match is held the remaining visits return at once.
    if (live || object.Destroyed()) return;
    for (const auto& component : object.Components()) {
      if (ClassNameOf(*component) == className && object.ActiveInHierarchy()) {
        live = component.get();
        return;
      }
    }
  });
  if (!live) return "no live component '" + std::string(className) + "'";
  if (!live->CallOperation(operation)) {
    return "'" + std::string(className) + "' has no operation '" + std::string(operation) + "'";
  }
  return "";
}

}  // namespace tarnvelt
