# PNG icons rendered from an SVG at build time with librsvg's rsvg-convert (librsvg2-bin), for
# the desktop's icon theme and the web app's manifest alike.
find_program(TARNVELT_RSVG_CONVERT rsvg-convert)
if(NOT TARNVELT_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found (Debian package librsvg2-bin)")
endif()

# tarnvelt_icon_png(<svg> <size> <png> [BACKGROUND <colour>] [SMALL])
# A <size> px square of the picture on a transparent ground. With BACKGROUND: a maskable icon,
# the picture shrunk into the middle of a full square of that colour, inside the circle a
# phone may cut the icon to. SMALL: reduced to a palette by pngquant, for a download.
function(tarnvelt_icon_png svg size png)
  cmake_parse_arguments(ARG "SMALL" "BACKGROUND" "" ${ARGN})
  get_filename_component(folder ${png} DIRECTORY)
  set(render ${TARNVELT_RSVG_CONVERT} --width ${size} --height ${size})
  if(ARG_BACKGROUND)
    # Five eighths of the side: the crown's corners stay inside the central circle of 80 %.
    math(EXPR inner "${size} * 5 / 8")
    math(EXPR margin "(${size} - ${inner}) / 2")
    set(render ${TARNVELT_RSVG_CONVERT} --width ${inner} --height ${inner} --page-width ${size} --page-height ${size}
               --left ${margin} --top ${margin} --background-color ${ARG_BACKGROUND})
  endif()
  set(shrink)
  if(ARG_SMALL)
    find_program(TARNVELT_PNGQUANT pngquant)
    if(NOT TARNVELT_PNGQUANT)
      message(FATAL_ERROR "pngquant not found (Debian package pngquant)")
    endif()
    set(shrink COMMAND ${TARNVELT_PNGQUANT} --quality 85-98 --speed 1 --strip --force --output ${png} ${png})
  endif()
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${render} --output ${png} ${svg}
    ${shrink}
    DEPENDS ${svg}
    COMMENT "Rendering ${png}"
    VERBATIM)
endfunction()
