#!/usr/bin/env bash
# Configures and builds one build tree, warnings as errors (the developer and CI build).
# Usage: scripts/build.sh DIR [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DWQ_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j"$jobs"
