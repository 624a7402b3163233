#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (e.g. --headless --script FILE).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" >/dev/null
exec "$root/build/src/app/quendra" "$@"
