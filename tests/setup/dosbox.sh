#!/usr/bin/env bash
# Runs a DOS batch file in DOSBox, headless, with DIR mounted as drive C:
# and as the current directory.
#   dosbox.sh DIR BATCH.BAT [SECONDS]
# DOSBox's own exit status says nothing about the programs it ran, so the
# batch file writes its results into DIR. Exits 77 when dosbox is missing,
# 1 when DOSBox did not finish within SECONDS (default 120).
set -u
dir=$1 batch=$2 limit=${3:-120}
command -v dosbox >/dev/null 2>&1 || { echo "dosbox is not installed"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cat > "$home/dosbox.conf" <<'CONF'
[sdl]
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
mididevice=none
[dos]
keyboardlayout=none
CONF
HOME=$home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout "$limit" dosbox -conf "$home/dosbox.conf" -c "mount c \"$dir\"" -c "c:" \
  -c "call $batch" -c "exit" >"$home/dosbox.log" 2>&1
rc=$?
if [ $rc = 124 ]; then
  echo "DOSBox did not finish within $limit s"; tail -20 "$home/dosbox.log"; exit 1
fi
exit 0
