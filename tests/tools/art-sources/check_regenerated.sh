#!/usr/bin/env bash
# usage: check_regenerated.sh REPO_ROOT OUT_DIR
# Regenerates everything into OUT_DIR and compares it byte for byte with the
# committed files. Skipped (77) on a machine without the regeneration tools.
set -euo pipefail
root="$1" out="$2"
for tool in rsvg-convert fluidsynth oggenc sox; do
  command -v "$tool" >/dev/null || { echo "no $tool; skipped"; exit 77; }
done
[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ] || { echo "no General MIDI soundfont; skipped"; exit 77; }
/usr/bin/python3 -c "import mido, fontTools, PIL" 2>/dev/null || { echo "no python3-mido, fonttools or python3-pil; skipped"; exit 77; }
[ -d "$root/node_modules/@iconify-json/fluent-emoji-flat" ] || { echo "no npm packages; skipped"; exit 77; }

rm -rf "$out"
"$root/tools/art/regenerate" --out "$out" >/dev/null
stale=0
while IFS= read -r file; do
  if ! cmp -s "$out/$file" "$root/$file"; then
    echo "$file: not what its source makes; run tools/art/regenerate"
    stale=$((stale + 1))
  fi
done < <(cd "$out" && find content -type f | sort)
echo "regenerated: $(cd "$out" && find content -type f | wc -l) file(s), ${stale} stale"
[ "$stale" -eq 0 ]
