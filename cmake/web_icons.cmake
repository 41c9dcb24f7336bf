# Run with cmake -P: writes OUTPUT, a script for the web page that holds each .svg file's
# text under its name (Module.tarnveltIcons), so the page draws the same icons as the desktop.
#   -DICONS=<list of .svg files> -DOUTPUT=<generated .js>

set(entries "")
foreach(icon IN LISTS ICONS)
  get_filename_component(name ${icon} NAME_WLE)
  file(READ ${icon} svg)
  string(REPLACE "\\" "\\\\" svg "${svg}")
  string(REPLACE "\"" "\\\"" svg "${svg}")
  string(REPLACE "\r" "" svg "${svg}")
  string(REPLACE "\n" "\\n" svg "${svg}")
  string(APPEND entries "  \"${name}\": \"${svg}\",\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from assets/icons by cmake/web_icons.cmake; edit the .svg files instead.\nModule.tarnveltIcons = {\n${entries}};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
