#!/usr/bin/env bash
# Builds the game if needed and plays it (headless with the bot when there is no display).
set -euo pipefail
dir="$("$(dirname "$0")/build.sh" puckmerge | tail -n 1)"
exec "$dir/puckmerge" "$@"
