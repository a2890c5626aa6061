#!/usr/bin/env bash
# The installed game stands on its own: PREFIX/bin/runway finds PREFIX/share/runway/assets
# from its own folder and plays from any working directory.
# Usage: install_and_play.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
  echo "install_and_play: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install failed"
for f in bin/runway bin/runway-tool share/runway/assets/Scenes/build.json share/runway/assets/Config \
  share/runway/assets/Fonts share/runway/assets/Settings/settings.json; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
leftovers=$(find "$prefix/share/runway/assets" \( -name CMakeFiles -o -name '*.cmake' -o -name '*.stamp' \) -print)
[ -z "$leftovers" ] || fail "build files installed: $leftovers"
"$prefix/bin/runway-tool" --help > /dev/null || fail "runway-tool does not run"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
assets="\"assets\": \"$prefix/share/runway/assets\""
# mode, frames, extra options
play() {
  local mode=$1 frames=$2
  shift 2
  "$prefix/bin/runway" "--$mode" --autoplay --fixed-dt 0.0166667 --frames "$frames" --seed 1 \
    --data-dir "$work/data-$mode" --report "$work/$mode.json" "$@" > "$work/$mode.log" 2>&1 ||
    fail "the installed game's $mode run failed: $(tail -5 "$work/$mode.log")"
  grep -qF "$assets" "$work/$mode.json" || fail "the $mode run did not use the installed assets"
  grep -q '"error": 0,' "$work/$mode.json" || fail "the $mode run logged errors: $(grep -A3 '"errors"' "$work/$mode.json")"
}
play headless 600
grep -q '"frames": 600' "$work/headless.json" || fail "the headless run did not play 600 frames"
grep -q '"scene": "Level01"' "$work/headless.json" || fail "the headless run did not reach the first level"
# A short offscreen run draws with the installed fonts and shaders.
play offscreen 30 --screenshot "29:$work/shot.png"
[ -s "$work/shot.png" ] || fail "no screenshot from the installed game"
echo "install_and_play: the installed game played from $work/elsewhere"
