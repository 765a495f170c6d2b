#!/usr/bin/env bash
# Sets up the machine, then builds and runs the whole test suite twice: a normal build, and a
# build under AddressSanitizer + UndefinedBehaviorSanitizer + LeakSanitizer that fails on any
# report. Finally runs each fuzz target for a short, bounded time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup.sh

echo "== normal build"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$jobs" -LE fuzz

echo "== sanitizer build (address, undefined, leak)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$here/scripts/lsan.supp"
BUILD_TYPE=Debug scripts/build.sh build-asan -DWQ_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE fuzz

echo "== fuzz targets (bounded)"
CC=clang CXX=clang++ BUILD_TYPE=Debug scripts/build.sh build-fuzz -DWQ_FUZZ=ON
ctest --test-dir build-fuzz --output-on-failure -j"$jobs" -L fuzz
