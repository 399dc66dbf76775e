#!/usr/bin/env bash
# The Win32 programs run on any Windows: they import from KERNEL32 and msvcrt
# only, and the calculator formats and reads numbers with the mingw-w64
# library's printf and scanf, linked in, rather than msvcrt's (which rounds a
# double to 17 significant digits).
#
#   imports.sh VANTOR32.EXE VANTORSET32.EXE
set -u
objdump=i686-w64-mingw32-objdump
for tool in i686-w64-mingw32-g++ "$objdump"; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not found: test skipped"
    exit 77
  fi
done
fail=0
for exe in "$@"; do
  if [ ! -e "$exe" ]; then
    echo "$exe has not been built"
    exit 1
  fi
  dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort | tr '\n' ' ')
  if [ "$dlls" != "KERNEL32.dll msvcrt.dll " ]; then
    echo "$(basename "$exe") imports from: $dlls"
    fail=1
  fi
done
# The functions imported from msvcrt, one name a line.
msvcrt=$("$objdump" -p "$2" | sed -n '/DLL Name: msvcrt.dll/,/^$/p' | awk 'NF == 3 { print $3 }')
for f in printf scanf sscanf; do
  if grep -qx "$f" <<<"$msvcrt"; then
    echo "$(basename "$2") takes $f from msvcrt"
    fail=1
  fi
done
[ "$fail" = 0 ] && echo "imports: KERNEL32 and msvcrt only; no printf or scanf from msvcrt"
exit $fail
