#!/usr/bin/env bash
# exports.sh NM LIBRARY: fails unless the library's dynamic symbol table defines JNI_OnLoad and
# nothing else but natives Java may look up by name (Java_...).
set -euo pipefail
nm="$1" lib="$2"
defined="$("$nm" -D --defined-only "$lib" | awk 'NF >= 3 {print $3}')"
extra="$(grep -vE '^(JNI_OnLoad|Java_[A-Za-z0-9_]+)$' <<<"$defined" || true)"
if [ -n "$extra" ]; then
    echo "$(basename "$lib") exports more than the Java VM needs ($(wc -l <<<"$extra") symbols):"
    head -20 <<<"$extra" | sed 's/^/    /'
    exit 1
fi
if ! grep -qx JNI_OnLoad <<<"$defined"; then
    echo "$(basename "$lib") does not export JNI_OnLoad: System.loadLibrary would register nothing"
    exit 1
fi
echo "$(basename "$lib") exports only: $(tr '\n' ' ' <<<"$defined")"
