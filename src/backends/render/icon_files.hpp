#pragma once

#include <string_view>
#include <vector>

namespace backends {

// The SVG text of the icon assets/icons/<name>.svg, compiled into the binary; empty when
// there is no such icon.
std::string_view IconSvg(std::string_view name);

// Every embedded icon's name, in alphabetical order.
std::vector<std::string_view> IconNames();

}  // namespace backends
