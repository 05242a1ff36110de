#!/usr/bin/env bash
# Sets up, builds both modules, installs them for the current user and renders
# the built-in demo through the built VST3 module with the host tool.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
tools/build.sh build/release Release

artefacts=build/release/plugin/Zentavo_free_artefacts/Release
mkdir -p ~/.vst3 ~/.vst
rm -rf ~/.vst3/Zentavo_free.vst3
cp -r "$artefacts/VST3/Zentavo_free.vst3" ~/.vst3/
cp "$artefacts/VST/Zentavo_free.so" ~/.vst/
echo "installed: ~/.vst3/Zentavo_free.vst3 and ~/.vst/Zentavo_free.so"

mkdir -p out
host=build/release/tools/host/zentavo_host
"$host" render ~/.vst3/Zentavo_free.vst3 --bpm 120 --seconds 8 \
    --set simpl_timel_sync=1 --set simpl_timer_sync=1 --set simpl_fb=0.55 --set simpl_pingpong=1 \
    --set master_mix=0.5 --out out/demo.wav --state-out out/demo.state
echo "rendered audio: $PWD/out/demo.wav (state chunk: $PWD/out/demo.state)"

# The whole editor at scale 1, painted headless next to the rendered audio.
build/release/tools/snapshot/zentavo_snapshot --editor out/editor.png >/dev/null
echo "picture of the editor: $PWD/out/editor.png"

# Pictures of the editor's looks, painted into images (no display needed).
build/release/tools/snapshot/zentavo_snapshot out/gallery >/dev/null
echo "gallery of the looks: $PWD/out/gallery ($(ls out/gallery | tr '\n' ' '))"
