#!/usr/bin/env bash
# UsingCheck.sh SOURCE: no `using namespace` at file scope. The unity build
# (docs/build.md) compiles a target's sources in batches, one translation
# unit a batch, so a using-directive at namespace scope (in a named or an
# anonymous namespace, or outside any) reaches every source after it in the
# batch; names are brought in one by one (`using a::B;`). A directive inside
# a function body, a class or a lambda stays there and is allowed. Our
# sources (ListedFiles.sh) and the tests (not their fixtures) are read;
# comments, strings and preprocessor lines are not. Each one found is named
# by file:line.
set -euo pipefail
source=$1
source "$(dirname "$0")/ListedFiles.sh"

files=()
while IFS= read -r f; do files+=("$f"); done < <(
  our_sources "$source"
  [ -d "$source/tests" ] && (cd "$source" && find tests -path tests/fixtures -prune -o -type f \
    \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h' -o -name '*.hpp' -o -name '*.hh' \
       -o -name '*.inc' -o -name '*.ipp' \) -print | sort))
[ ${#files[@]} -gt 0 ] || { echo "found no sources under $source: the search is broken"; exit 1; }

# A brace opens a namespace when the code since the last ";", "{" or "}"
# ends with "namespace" and its name, if any (or extern "C"); any other brace
# opens a body.
# A directive found while no body is open is at file scope.
found=$(cd "$source" && awk "$code_awk"'
  FNR == 1 { block = 0; depth = 0; bodies = 0; pending = "" }
  /^[ \t]*#/ { next }
  {
    line = code_of($0)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    gsub(/'\''([^'\''\\]|\\.)*'\''/, "0", line)
    n = length(line)
    for (i = 1; i <= n; ++i) {
      c = substr(line, i, 1)
      if (bodies == 0 && c == "u" && (i == 1 || substr(line, i - 1, 1) !~ /[A-Za-z0-9_]/) &&
          substr(line, i) ~ /^using[ \t]+namespace[^A-Za-z0-9_]/)
        print FILENAME ":" FNR
      if (c == "{") {
        kind = (pending ~ /(^|[^A-Za-z0-9_])namespace([ \t]+[A-Za-z0-9_:]+)?[ \t]*$/ ||
                pending ~ /(^|[^A-Za-z0-9_])extern[ \t]*""[ \t]*$/) ? "n" : "b"
        stack[++depth] = kind
        if (kind == "b") ++bodies
        pending = ""
      } else if (c == "}") {
        if (depth > 0) { if (stack[depth] == "b") --bodies; --depth }
        pending = ""
      } else if (c == ";") {
        pending = ""
      } else {
        pending = pending c
      }
    }
    pending = pending " "
  }' "${files[@]}")

[ -z "$found" ] && exit 0
while IFS= read -r where; do
  echo "$where: a using-directive at file scope reaches every source after it in its unity batch: bring the names in one by one (using a::B;)"
done <<<"$found"
exit 1
