#!/usr/bin/env bash
# Checks the include lines against the rooms of the source tree:
#   - nothing under src/core includes gui/ or a Qt header;
#   - base and markup stand below the model; the model includes no layer above it;
#   - the text engine does not reach back into the document (TUVAset.h).
# Prints each offending line and exits 1 when there is one.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0

offend() { # pattern, files..., message
  local pattern=$1 message=$2; shift 2
  local hits
  hits=$(grep -nE "$pattern" "$@" 2>/dev/null || true)
  if [ -n "$hits" ]; then
    echo "$message:"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
}

files() { find "$@" -name '*.h' -o -name '*.cpp' 2>/dev/null | sort; }

mapfile -t core < <(files src/core)
offend '^\s*#\s*include\s*[<"](gui/|Q[A-Za-z]+[>"/]|qt)' "The core includes the GUI or Qt" "${core[@]}"

mapfile -t low < <(files src/core/base src/core/markup)
offend '^\s*#\s*include\s*"core/(model|textengine|composition|conversion|printing|network|shell|services)/' \
  "base and markup include a layer above them" "${low[@]}"

mapfile -t model < <(files src/core/model)
offend '^\s*#\s*include\s*"core/(textengine|composition|conversion|printing|network|shell|services)/' \
  "The model includes a layer above it" "${model[@]}"

mapfile -t engine < <(files src/core/textengine)
offend '^\s*#\s*include\s*"core/model/TUVAset\.h"' "The text engine includes the document" "${engine[@]}"

mapfile -t all < <(files src tests bench fuzz tools)
offend '^\s*#\s*include\s*"(base|model|textengine|composition|conversion|shell|markup|services)/' \
  "An include does not name its side (core/... or gui/...)" "${all[@]}"

[ $status -eq 0 ] && echo "Include lines keep to their rooms."
exit $status
