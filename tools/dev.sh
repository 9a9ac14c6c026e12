#!/usr/bin/env bash
# Datewell developer entry point.
#   tools/dev.sh run    install what is missing, build, start Datewell
#   tools/dev.sh test   install what is missing, build with warnings as errors,
#                       run the whole test suite, then run it again in a build
#                       with AddressSanitizer and UndefinedBehaviorSanitizer
#   tools/dev.sh deps   only install the Debian packages
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ git pkg-config
    qtbase5-dev qtbase5-private-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
    libimage-exiftool-perl perl
    fonts-freefont-ttf
    xvfb imagemagick ffmpeg desktop-file-utils
    fuse3 python3-fusepy
    openbox xdotool x11-utils
    exfatprogs exfat-fuse
)

install_dependencies() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

jobs=$(nproc)

configure_and_build() { # build-dir extra-cmake-args...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
}

run_tests() { # build-dir
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 900
}

case "${1:-}" in
deps)
    install_dependencies
    ;;
run)
    install_dependencies
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec ./build/bin/datewell
    ;;
test)
    install_dependencies
    configure_and_build build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDATEWELL_WERROR=ON
    run_tests build-ci
    configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDATEWELL_WERROR=ON -DDATEWELL_SANITIZE=ON
    run_tests build-sanitize
    echo "All tests passed, plain and under AddressSanitizer/UndefinedBehaviorSanitizer."
    ;;
*)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
