#!/usr/bin/env bash
# Builds everything and runs every test: the host build with all its tests,
# then the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Run as root on Debian, it first installs whatever package is missing.
# Elsewhere it names the missing packages, runs what it can, and the tests
# that need a missing tool report themselves as skipped. With VANTOR_STRICT=1
# (as CI runs it) a skipped test fails the run.
set -u
cd "$(dirname "$0")"

# Each package with a command that shows it is there.
need=(
  "cmake:cmake" "g++:g++" "make:make" "libgtest-dev:/usr/include/gtest/gtest.h"
  "libncurses-dev:/usr/include/ncursesw/curses.h" "tmux:tmux" "python3:python3"
  "g++-mingw-w64-i686:i686-w64-mingw32-g++" "wine:wine" "wine32:i386:/usr/lib/wine/wineserver32"
  "wine64:/usr/lib/wine/wine64" "xvfb:Xvfb" "xdotool:xdotool" "dosbox:dosbox"
  "dpkg-dev:dpkg-shlibdeps" "lintian:lintian" "man-db:lexgrog" "groff-base:groff" "file:file"
  "emscripten:emcc" "esbuild:esbuild" "chromium:/usr/bin/chromium" "firefox-esr:/usr/bin/firefox-esr"
  "webkit2gtk-driver:/usr/bin/WebKitWebDriver" "nodejs:node" "npm:npm"
  "bcc:bcc" "bin86:ld86" "elks-libc:/usr/lib/bcc/libdos.a"
  "python3-unicorn:/usr/lib/python3/dist-packages/unicorn"
  "python3-capstone:/usr/lib/python3/dist-packages/capstone" "pyflakes3:pyflakes3"
  "poppler-utils:pdftotext" "clang:clang++" "libclang-rt-14-dev:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a"
)
missing=()
for entry in "${need[@]}"; do
  pkg=${entry%:*}; probe=${entry##*:}
  case $probe in
    /*) [ -e "$probe" ] ;;
    *) command -v "$probe" >/dev/null 2>&1 ;;
  esac || missing+=("$pkg")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing: ${missing[*]}"
    case " ${missing[*]} " in *:i386*) dpkg --add-architecture i386 ;; esac
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" \
      || { echo "apt-get could not install: ${missing[*]}"; exit 1; }
  else
    echo "missing packages: ${missing[*]}"
    echo "the tests that need them will be reported as skipped"
  fi
fi

# The web page's node packages, from web/package-lock.json: esbuild, which
# bundles its script, uPlot, which the build copies into the page,
# workbox-build, which writes its service worker, playwright-core,
# puppeteer-core and selenium-webdriver, which drive Chromium, Firefox and
# WebKit in its tests, and axe-core, which checks the page's accessibility
# there: installed anew, as the build itself does, when the lock file is
# newer than what is installed.
if [ ! web/node_modules/.package-lock.json -nt web/package-lock.json ]; then
  if command -v npm >/dev/null 2>&1; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error) || echo "npm could not install web/'s packages"
  else
    echo "npm is missing: the web page's tests will be reported as skipped"
  fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

run() { # name, build dir, cmake options...
  local name=$1 dir=$2; shift 2
  echo "== $name"
  cmake -S . -B "$dir" -DVANTOR_WERROR=ON "$@" >/dev/null \
    && cmake --build "$dir" -j "$jobs" \
    && ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee -a "$log"
  local rc=${PIPESTATUS[0]}
  [ "$rc" = 0 ] || status=1
}

run "host build, all tests" build
run "sanitizers (ASan+UBSan), host tests" build-san -DVANTOR_SANITIZE=ON -DVANTOR_CROSS=OFF

passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed' "$log")
failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Exception|Timeout|Not Run)' "$log")
skipped=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*Skipped' "$log")
if [ "${VANTOR_STRICT:-0}" = 1 ] && [ "$skipped" != 0 ]; then
  echo "strict run: $skipped skipped test(s) count as failures"
  status=1
fi
[ "$passed" != 0 ] || status=1
echo "total: $passed passed, $failed failed, $skipped skipped"
exit $status
