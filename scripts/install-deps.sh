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
# `install-deps.sh web`: the web build's compiler, its library sources' tools, the font subsetter
# and the browser of the page's test; and the deb-src entry that `apt-get source` needs.
web_sources=/etc/apt/sources.list.d/zibber-web-src.sources
if [ "${1:-}" = "web" ]; then
    packages+=(emscripten dpkg-dev autoconf automake libtool tcl fonttools fontconfig chromium python3-websocket)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

need_sources=0
if [ "${1:-}" = "web" ] && [ ! -f "$web_sources" ] &&
    ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    need_sources=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_sources -eq 0 ]; then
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
if [ $need_sources -eq 1 ]; then
    # Debian's own source packages, for the web build's libraries (scripts/build-web-deps.sh):
    # the same archives as the binary packages come from, as deb-src.
    echo "install-deps: adding $web_sources" >&2
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | awk '{print "Types: deb-src\nURIs: " $2 "\nSuites: " $3 "\nComponents: " $4 "\n"}'
    fi | "${as_root[@]}" tee "$web_sources" >/dev/null
fi
"${as_root[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
