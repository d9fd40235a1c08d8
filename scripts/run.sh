#!/usr/bin/env bash
# The main job: installs what is missing, builds everything in release mode,
# then renders the demo skin of examples/demo on the headless desktop, the
# mouse moving onto its play button, and prints the PNG files it wrote: the
# window as it ends up (out/demo.png) and every frame of the hover fade
# (out/frames/frame-NNNN.png).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

vitrel=build/release/tools/vitrel/vitrel
mkdir -p out
echo
"$vitrel" render examples/demo/demo.dfm -o out/demo.png --hover PlayButton --frames out/frames
echo
echo "Look at out/demo.png and out/frames/; run it live with:"
echo "  $vitrel run examples/demo/demo.dfm"
