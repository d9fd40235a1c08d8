#!/usr/bin/env bash
# The main job: installs what is missing, builds everything in release mode and
# shows what was built. Once the vitrel program exists it renders the demo skin.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

vitrel=build/release/tools/vitrel/vitrel
if [ -x "$vitrel" ] && [ -f examples/demo/demo.dfm ]; then
  mkdir -p out/frames
  "$vitrel" render examples/demo/demo.dfm -o out/demo.png --hover PlayButton --frames out/frames
else
  echo
  echo "Built libraries:"
  find build/release -name 'libvitrel_*.a' -printf '  %P\n' | sort
  echo "Built programs:"
  find build/release -type f -perm -u+x \( -path '*/tests/*' -o -path '*/examples/*' -o -path '*/bench/*' -o -path '*/tools/*' \) \
    ! -name '*.so' ! -name 'CMake*' -printf '  %P\n' | grep -v CMakeFiles | sort
fi
