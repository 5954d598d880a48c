#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, only those that are missing.
# Safe to run again and again; uses apt-get as root, or through sudo otherwise.
set -euo pipefail

packages=(
    build-essential cmake make git pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
    nlohmann-json3-dev libsqlite3-dev libsodium-dev libcurl4-openssl-dev libcpp-httplib-dev
    libcli11-dev libicu-dev libfontconfig-dev fonts-dejavu-core fonts-noto-cjk
    libgtest-dev libgmock-dev libbenchmark-dev libboost-dev libbox2d-dev
    xvfb xauth xdotool
)
# `install-deps.sh fuzz`: also the compiler and runtime of the libFuzzer programs.
if [ "${1:-}" = "fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "install-deps: missing packages and neither root nor sudo: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
