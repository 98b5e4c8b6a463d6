#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, if any are missing.
set -euo pipefail

packages=(
    cmake ninja-build pkg-config clang libclang-rt-14-dev libstdc++-12-dev llvm
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
    nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
    libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "error: these packages are missing and there is no sudo to install them:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
fi
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
