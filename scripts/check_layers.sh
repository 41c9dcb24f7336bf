#!/usr/bin/env bash
# Fails when a layer reaches past the ones it may use: the engine includes a header of the
# game, the scene, a backend or the app; a source climbs out of its folder with "../" (which
# would get round the include paths the build gives each layer); or SDL is named anywhere
# outside backends/sdl.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
report() {
  echo "layer check: $1" >&2
  echo "$2" >&2
  status=1
}

if found=$(grep -rnE '#include *"(board|progression|tutorial|screens|ads|feedback|scene|backends|app)/' src/engine); then
  report "the engine includes a header of a layer above it:" "$found"
fi
if found=$(grep -rnE '#include *"\.\./' src); then
  report "an include climbs out of its folder:" "$found"
fi
if found=$(grep -rn 'SDL' src | grep -v '^src/backends/sdl/'); then
  report "SDL is named outside backends/sdl:" "$found"
fi
exit $status
