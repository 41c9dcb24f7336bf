#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace tarnvelt {

// Every object of the world, parents before their children, in creation order.
void ForEachObject(engine::World& world, const std::function<void(engine::GameObject&)>& visit);

// The class name of a component without its namespace, e.g. "GridHolder".
std::string ClassNameOf(const engine::Component& component);

// Runs a named operation ("GridHolder.SaveData") of the first live, visible component of that
// class. Returns an error text, or an empty one when the operation ran.
std::string CallOperation(engine::World& world, std::string_view classAndOperation);

}  // namespace tarnvelt
