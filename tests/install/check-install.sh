#!/usr/bin/env bash
# Usage: check-install.sh BUILD_DIR. Installs the build into a fresh prefix and checks that a
# desktop finds the game there (its menu entry and icon) and that the installed program plays
# from the installed content, not from the source tree it was built in.
set -euo pipefail
build="${1:?build dir}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/snake-ascent share/applications/snake-ascent.desktop share/snake-ascent/content/scenes/game.json; do
  [ -e "$prefix/$file" ] || { echo "FAIL: the install has no $file"; exit 1; }
done
# Each size of the icon is a PNG of that size where the theme looks for it.
for size in 48 64 72 96 128 144 192 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/snake-ascent.png"
  [ -f "$icon" ] || { echo "FAIL: the install has no ${size}x${size} icon"; exit 1; }
  read -r width height < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$icon")
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || { echo "FAIL: the ${size}x${size} icon is ${width}x${height}"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/snake-ascent.desktop"
fi
grep -q '^Icon=snake-ascent$' "$prefix/share/applications/snake-ascent.desktop"
grep -q '^Exec=snake-ascent' "$prefix/share/applications/snake-ascent.desktop"

# From elsewhere, with nothing pointing at any content: it plays.
run() { (cd "$work" && env -u SNAKE_ASCENT_CONTENT "$prefix/bin/snake-ascent" --headless --frames 5 --data-dir "$work/data"); }
run >/dev/null || { echo "FAIL: the installed program does not play"; exit 1; }

# Spoil the installed scene: a program that read the source tree's would still play.
echo '{"objects": [' > "$prefix/share/snake-ascent/content/scenes/game.json"
status=0
errors="$(run 2>&1 >/dev/null)" || status=$?
if [ "$status" -ne 2 ] || ! grep -q "scenes/game.json" <<<"$errors"; then
  echo "FAIL: the installed program did not read the installed content (exit $status: $errors)"
  exit 1
fi
echo "install: the program, its content, the menu entry and the icons are where a desktop finds them"
