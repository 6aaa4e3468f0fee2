#!/usr/bin/env bash
# Sets up this machine, builds, then runs the server or the tests.
#   ./build.sh server [args]   build and start QLXServer on its built-in content
#   ./build.sh test            build with AddressSanitizer and UBSan, run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
	cmake ninja-build g++ ccache clang libclang-rt-14-dev
	libgtest-dev libgmock-dev libbenchmark-dev
	zlib1g-dev libssl-dev libicu-dev libcurl4-openssl-dev rapidjson-dev libenet-dev
	libcpp-httplib-dev pkg-config
)

install_missing() {
	local missing=()
	for p in "${PACKAGES[@]}"; do
		dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
	done
	[ ${#missing[@]} -eq 0 ] && return 0
	local sudo=""
	[ "$(id -u)" -ne 0 ] && sudo="sudo"
	echo "Installing: ${missing[*]}"
	$sudo apt-get update -qq
	DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

jobs=$(nproc)
mode="${1:-}"
[ $# -gt 0 ] && shift
case "$mode" in
server)
	install_missing
	cmake -S . -B build/server -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLX_BUILD_TESTS=OFF >/dev/null
	cmake --build build/server --target QLXServer -j "$jobs"
	exec build/server/bin/QLXServer "$@"
	;;
test)
	install_missing
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQLX_SANITIZE=ON >/dev/null
	cmake --build build/test -j "$jobs"
	cd build/test
	exec ctest --output-on-failure -j "$jobs" --timeout 300
	;;
*)
	echo "usage: $0 server [args] | test" >&2
	exit 2
	;;
esac
