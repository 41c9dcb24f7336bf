# Run with cmake -P: writes OUTPUT, a C++ source holding each .svg file as a raw string
# literal named after the file, so the game needs no asset files beside its binary.
#   -DICONS=<list of .svg files> -DOUTPUT=<generated .cpp>

set(icons ${ICONS})

set(delimiter "svg")
set(entries "")
foreach(icon IN LISTS icons)
  get_filename_component(name ${icon} NAME_WLE)
  file(READ ${icon} svg)
  string(FIND "${svg}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${icon} contains )${delimiter}\", which would end its string literal")
  endif()
  string(APPEND entries "    {\"${name}\", R\"${delimiter}(${svg})${delimiter}\"},\n")
endforeach()

list(LENGTH icons count)
file(WRITE ${OUTPUT}.tmp
"// Generated from assets/icons by cmake/embed_icons.cmake; edit the .svg files instead.
#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace backends::embedded {

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, ${count}> kTable{{
${entries}}};
}  // namespace

extern const std::span<const std::pair<std::string_view, std::string_view>> kIcons;
constinit const std::span<const std::pair<std::string_view, std::string_view>> kIcons{kTable};

}  // namespace backends::embedded
")
# Unchanged text keeps its timestamp, so nothing recompiles for nothing.
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
