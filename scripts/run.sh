#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from the built program folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/deps.sh"
bash "$here/build.sh"
exec "$here/../build/program/quellaro"
