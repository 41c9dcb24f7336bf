#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/json.hpp"

namespace tarnvelt {

class AdNetworks;

// The automation driver's `ads …` commands (docs/automation.md): outcomes for the scripted
// network, settings of the house network, and `ads state`. `line` is the whole command line,
// `args` its words after "ads". Returns an error text, or an empty one when the command was
// done; `answer` may gain fields.
std::string RunAdCommand(AdNetworks& ads, const std::vector<std::string_view>& args, std::string_view line, Json& answer);

}  // namespace tarnvelt
