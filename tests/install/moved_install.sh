#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere and plays from the
# moved copy: a headless round, and a screenshot that needs the generated pictures and font.
# Usage: moved_install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
game="$work/moved/bin/facechase"
data="$work/moved/share/facechase"
fail() { echo "moved install: $*" >&2; exit 1; }

for folder in levels tuning textures sounds fonts config; do
    [ -d "$data/$folder" ] || fail "no $folder/ in $data"
done

"$game" --headless --scene BackDoor --seconds 1 --seed 3 --data-dir "$work/home" \
    --screenshot "$work/shot.png" >"$work/out" 2>"$work/err" || fail "the round failed: $(cat "$work/err")"
grep -q '"scene":"BackDoor"' "$work/out" || fail "no summary line: $(cat "$work/out")"
[ -s "$work/shot.png" ] || fail "no screenshot"
# The services' success line is at error level on purpose; anything else is a fault.
! grep -E '^\[(warning|error)\]' "$work/err" | grep -vxF '[error] Korvane Initialized!' || fail "the round logged warnings or errors"

# The copy reads its own files, not the source tree's: breaking its deployment settings or its
# tuning stops it, naming the file.
cp "$data/config/deployment.json" "$work/deployment.json"
echo '{' >"$data/config/deployment.json"
if "$game" --headless --seconds 1 --data-dir "$work/home" >/dev/null 2>"$work/err"; then
    fail "a broken installed deployment file went unnoticed"
fi
grep -qF "$data/config/deployment.json" "$work/err" || fail "the error does not name the installed file: $(cat "$work/err")"
cp "$work/deployment.json" "$data/config/deployment.json"

echo '{' >"$data/tuning/game_config.json"
if "$game" --headless --seconds 1 --data-dir "$work/home" >/dev/null 2>"$work/err"; then
    fail "a broken installed tuning file went unnoticed"
fi
grep -qF "$data/tuning/game_config.json" "$work/err" || fail "the error does not name the installed file: $(cat "$work/err")"
echo "moved install: ok"
