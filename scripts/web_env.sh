# Sourced by the web scripts: Debian's emscripten runs its tools under node, which must find
# node-acorn's module; every em++ step, the configure checks included, needs NODE_PATH.
acorn_package=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
if [ -z "$acorn_package" ]; then
  echo "web: node-acorn is not installed (scripts/setup.sh --web installs it)" >&2
  exit 1
fi
NODE_PATH=$(dirname "$(dirname "$acorn_package")")
export NODE_PATH
