#!/usr/bin/env bash
# Reads a PDF's text with pdf.js (as Firefox and many web viewers copy it) and compares each line
# with poppler's (pdftotext) and mupdf's (mutool): prints the lines where they differ and a count.
# Run by hand, not by `make test`: it needs Node and pdfjs-dist from npm, installed on first use
# into ~/.cache/typeshelf-pdfjs (or $TYPESHELF_PDFJS_DIR).
#   scripts/pdfjs-check.sh report.pdf
set -euo pipefail
pdf=${1:?usage: scripts/pdfjs-check.sh FILE.pdf}
dir=${TYPESHELF_PDFJS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/typeshelf-pdfjs}
if [[ ! -f "$dir/node_modules/pdfjs-dist/legacy/build/pdf.js" ]]; then
  mkdir -p "$dir"
  # Version 3 runs on Debian 12's Node; later ones need a newer Node.
  (cd "$dir" && npm install --silent --no-audit --no-fund pdfjs-dist@3.11.174)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/text.js" <<'JS'
// Each page's text as pdf.js gives it: items joined, a new line where pdf.js ends one. pdf.js's
// own notes (no canvas for drawing, which reading text does not need) go to standard error.
console.log = console.warn = (...args) => console.error(...args);
const pdfjs = require(process.argv[2] + '/node_modules/pdfjs-dist/legacy/build/pdf.js');
(async () => {
  const doc = await pdfjs.getDocument({ url: process.argv[3], verbosity: 0 }).promise;
  let out = '';
  for (let n = 1; n <= doc.numPages; ++n) {
    const content = await (await doc.getPage(n)).getTextContent();
    for (const item of content.items)
      out += item.str + (item.hasEOL ? '\n' : '');
    out += '\n';
  }
  process.stdout.write(out);
})().catch((e) => { console.error(e.message); process.exit(1); });
JS
node "$work/text.js" "$dir" "$pdf" > "$work/pdfjs.txt"
pdftotext "$pdf" "$work/poppler.txt"
mutool draw -q -F txt -o "$work/mupdf.txt" "$pdf" 2>/dev/null
# Lines compared without white space and direction marks and controls, blank lines left out.
normal() { LC_ALL=C sed -e 's/[[:space:]]//g' -e 's/\xe2\x80[\x8e\x8f\xaa-\xae]//g' "$1" | grep -v '^$' || true; }
normal "$work/poppler.txt" > "$work/p"
normal "$work/mupdf.txt" > "$work/m"
normal "$work/pdfjs.txt" > "$work/j"
status=0
for reader in m j; do
  name=$([[ $reader == m ]] && echo mupdf || echo pdf.js)
  differing=$(diff "$work/p" "$work/$reader" | grep -c '^>' || true)
  echo "$name: $differing lines differ from poppler's"
  diff "$work/p" "$work/$reader" | grep '^[<>]' | head -20 || true
  [[ $differing -eq 0 ]] || status=1
done
exit $status
