#!/usr/bin/env bash
# DocsIndex.sh SOURCE: docs/README.md names every document of docs/, and
# every document it names is there.
set -euo pipefail
source=$1
index="$source/docs/README.md"
status=0
for doc in "$source"/docs/*.md; do
  name=$(basename "$doc")
  [ "$name" = README.md ] && continue
  grep -qF "\`$name\`" "$index" || { echo "docs/README.md does not name docs/$name"; status=1; }
done
for name in $(grep -o '`[a-z0-9-]*\.md`' "$index" | tr -d '`' | sort -u); do
  [ -f "$source/docs/$name" ] || { echo "docs/README.md names docs/$name, which is not there"; status=1; }
done
exit $status
