#!/usr/bin/env bash
# Lint: the C++ sources as clang-format-14 writes them (.clang-format) and clang-tidy-14 clean
# (.clang-tidy). Needs a configured build for clang-tidy's compile commands.
#   scripts/lint.sh                    format over the tree; tidy over the .cpp files changed
#                                      since main (on main itself: those of the newest commit)
#   WP_LINT_TIDY=all scripts/lint.sh   tidy over every source of the build
#   WP_LINT_BUILD=build/debug          the build whose compile_commands.json tidy reads
#                                      (default: build/default, or build/ci under CI)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
[ -z "${CI:-}" ] || preset=ci
build=${WP_LINT_BUILD:-build/$preset}
jobs=$(nproc)
status=0

# --- Format ---
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
mapfile -t unformatted < <(printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -n 40 sh -c 'for f; do clang-format-14 --dry-run -Werror "$f" 2>/dev/null || echo "$f"; done' _)
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "lint: ${#unformatted[@]} files are not as clang-format-14 writes them (clang-format-14 -i FILE):"
    printf '  %s\n' "${unformatted[@]}"
    status=1
else
    echo "lint: all ${#sources[@]} C++ files are formatted"
fi

# --- clang-tidy ---
if [ ! -f "$build/compile_commands.json" ]; then
    echo "lint: no $build/compile_commands.json; configure a build first (cmake --preset default)" >&2
    exit 1
fi
if [ "${WP_LINT_TIDY:-changed}" = all ]; then
    mapfile -t tidied < <(python3 -c 'import json, sys, os
root = os.getcwd() + "/"
for e in json.load(open(sys.argv[1])):
    f = e["file"]
    if f.startswith(root) and not f.startswith(root + "build/"):
        print(f[len(root):])' "$build/compile_commands.json" | sort -u)
else
    base=main
    [ "$(git rev-parse HEAD)" != "$(git rev-parse main 2>/dev/null)" ] || base=HEAD~1
    mapfile -t tidied < <(git diff --name-only --diff-filter=d "$(git merge-base HEAD "$base")" -- '*.cpp' |
        grep -Fxf <(python3 -c 'import json, sys, os
root = os.getcwd() + "/"
for e in json.load(open(sys.argv[1])):
    if e["file"].startswith(root):
        print(e["file"][len(root):])' "$build/compile_commands.json") || true)
fi
tidy=clean
# A tree-wide change (a reformat, a rename) would take clang-tidy many minutes here.
if [ "${WP_LINT_TIDY:-changed}" != all ] && [ ${#tidied[@]} -gt 60 ]; then
    echo "lint: ${#tidied[@]} files changed; clang-tidy left to WP_LINT_TIDY=all scripts/lint.sh"
    tidied=()
    tidy="skipped"
fi
if [ ${#tidied[@]} -gt 0 ]; then
    # Our headers too (a finding in one is named once for each source that includes it).
    headers="^$PWD/(adconfig|ads|ambient|app|bench|content|desktop|gameplay|hostbridge|menus|platform|tests)/"
    if ! printf '%s\n' "${tidied[@]}" | xargs -P "$jobs" -n 4 clang-tidy-14 -p "$build" --quiet --warnings-as-errors='*' \
        --header-filter="$headers" \
        2> >(grep -v "warnings generated\|Suppressed\|Use -header-filter\|^$" >&2); then
        tidy="warnings above"
        status=1
    fi
fi
echo "lint: clang-tidy over ${#tidied[@]} files: $tidy"
exit $status
