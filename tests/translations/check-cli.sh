#!/usr/bin/env bash
# check-cli.sh TYPESHELF_CLI: the command line speaks the user's language where a translation of
# it is there, and English, exactly as without any translation, where there is none.
set -uo pipefail
cli=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Each run in a locale of its own: LANG decides, as on a desktop; LANGUAGE lists the preferences.
run() { env -u LC_ALL -u LC_MESSAGES -u LANGUAGE "$@" 2>&1; }

english=$(run LANG=C.UTF-8 "$cli" fonts --help)
german=$(run LANG=de_DE.UTF-8 "$cli" fonts --help)
grep -q 'Zeigt diese Hilfe' <<<"$german" || fail "fonts --help is not German under de_DE: $german"
grep -q 'Shows this help' <<<"$english" || fail "fonts --help is not English under C: $english"
for locale in LANG=fr_FR.UTF-8 LANG=en_GB.UTF-8 "LANGUAGE=en:de LANG=de_DE.UTF-8"; do
  # shellcheck disable=SC2086
  out=$(run $locale "$cli" fonts --help)
  [[ $out == "$english" ]] || fail "fonts --help under '$locale' differs from the English: $out"
done

# A usage error, through the same translation: German text, the same status.
out=$(run LANG=de_DE.UTF-8 "$cli" fonts --printer 0 --covering x); status=$?
[[ $status -eq 2 ]] || fail "usage error status under de_DE: $status"
grep -q 'lassen sich nicht verbinden' <<<"$out" || fail "usage error is not German: $out"
out=$(run LANG=C.UTF-8 "$cli" fonts --printer 0 --covering x)
grep -q -- '--printer and --covering cannot be combined' <<<"$out" || fail "usage error is not English: $out"

[[ $failures -eq 0 ]] || exit 1
echo "all checks passed"
