#!/usr/bin/env bash
# The Python package as a user gets it: the wheel built from this repository, installed into a
# new virtual environment, imported from outside the source tree; then its tests (against the
# build's trd2html and document builder) and the type check of its stubs.
#   usage: python/test.sh [BUILD_DIR]   (the build holding trd2html and make-sample;
#                                        default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=$repo/${1:-build/release}
export PARSETTA_TRD2HTML=$build/src/cli/trd2html PARSETTA_MAKE_SAMPLE=$build/examples/make-sample

python=${PYTHON:-python3}
work=$(mktemp -d "${TMPDIR:-/tmp}/parsetta-python.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The wheel, built with pyproject.toml's pinned build requirements in an environment kept under
# build/python, so that its build folder (build/python/<wheel tag>) is reused and a second run
# compiles only what changed. `pip wheel .` in a fresh environment builds the same wheel.
builder=$repo/build/python/build-env-$("$python" -c 'import sys; print(sys.implementation.cache_tag)')
[ -x "$builder/bin/python" ] || "$python" -m venv "$builder"
mapfile -t requires < <("$builder/bin/python" -c '
import tomllib
print("\n".join(tomllib.load(open("pyproject.toml", "rb"))["build-system"]["requires"]))')
"$builder/bin/pip" install -q "${requires[@]}"
"$builder/bin/pip" wheel -q --no-deps --no-build-isolation -w "$work/wheel" "$repo"

# A new environment with the wheel and the test tools alone.
"$python" -m venv "$work/venv"
bin=$work/venv/bin
"$bin/pip" install -q "$work"/wheel/parsetta-*.whl pytest==9.2.0 mypy==2.4.1

cd "$work"
# The installed package, not the sources.
"$bin/python" -c 'import parsetta; assert "/site-packages/parsetta/" in parsetta.__file__'
"$bin/python" -m pytest -q -p no:cacheprovider "$repo/python/tests"
"$bin/python" -m mypy --strict --cache-dir "$work/mypy" "$repo/python/src/parsetta" \
  "$repo/python/tests/typing_example.py"
