#!/usr/bin/env bash
# Builds the engine for this terminal and starts it; `run.sh web` builds the
# web page instead and serves it on a local port (PORT, 8000 by default).
set -eu
cd "$(dirname "$0")"
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  for p in cmake g++ make libncurses-dev libgtest-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || need="${need:-} $p"
  done
  if [ "${1:-}" = web ]; then  # by command: npm may come with a node from elsewhere
    for p in emscripten:emcc npm:npm python3:python3; do
      command -v "${p#*:}" >/dev/null || need="${need:-} ${p%:*}"
    done
  fi
  if [ -n "${need:-}" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $need
  fi
fi
cmake -S . -B build >/dev/null
if [ "${1:-}" = web ]; then
  cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target web
  port=${PORT:-8000}
  echo "The page: http://localhost:$port/ (or open build/web/index.html); Ctrl+C ends the server"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
fi
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target vantor vantorset
exec ./build/vantor
