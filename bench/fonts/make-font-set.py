#!/usr/bin/python3
"""Synthetic font sets for the benchmarks: N fonts, each a copy of an installed font under a
family name of its own, in a folder with a fontconfig configuration that names only that folder.

    bench/fonts/make-font-set.py N [--root DIR] [--max-kb K]

prints the path of the set's fonts.conf; run a benchmark against it with

    FONTCONFIG_FILE=$(bench/fonts/make-font-set.py 10000) build/bench/sheet/typeshelf-bench-sheet

Copies are made once into a shared pool (ROOT/pool, copy i is always the same font) and each set
ROOT/set-N holds hard links to the first N of them, so sets of 1,500, 5,000 and 10,000 fonts cost
the disk of the largest. The set's fontconfig cache is built here, so a benchmark starts warm,
as it would on a machine whose fonts are installed. A set that is already complete is reused.

Every copy is one family: the name table's family, full and PostScript names are replaced
(and the typographic family names dropped, which would list a second family per file), so N
copies give N family names. Family names read "<source family> NNNNN"; the sources are the
machine's TrueType and CFF OpenType files (not collections) up to --max-kb each, taken in turn.
"""
import argparse
import multiprocessing
import os
import subprocess
import sys

from fontTools.ttLib import TTFont

# Name IDs: 1 family, 2 subfamily, 3 unique id, 4 full, 6 PostScript, 16/17 typographic
# family/subfamily, 18 Mac compatible full, 21/22 WWS family/subfamily.
REPLACED = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22}
STYLES = {"Regular", "Bold", "Italic", "Bold Italic"}


def default_root():
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(cache, "typeshelf-bench")


def source_files(max_bytes):
    """The installed single-face TrueType/OpenType files, sorted by path, from the system's own
    fontconfig configuration (never a set's)."""
    env = dict(os.environ)
    env.pop("FONTCONFIG_FILE", None)
    out = subprocess.run(["fc-list", "--format", "%{file}\n"], env=env, check=True,
                         capture_output=True, text=True).stdout
    files = sorted({f for f in out.splitlines() if f.lower().endswith((".ttf", ".otf"))})
    return [f for f in files if os.path.getsize(f) <= max_bytes]


def english_name(font, name_id):
    table = font["name"]
    record = table.getName(name_id, 3, 1, 0x409) or table.getName(name_id, 1, 0, 0)
    return record.toUnicode().strip() if record else None


def make_copy(job):
    index, source, target = job
    if os.path.exists(target):
        return target
    font = TTFont(source, lazy=True, recalcTimestamp=False, recalcBBoxes=False)
    family_root = english_name(font, 16) or english_name(font, 1) or "Font"
    style = english_name(font, 2) or "Regular"
    if style not in STYLES:
        style = "Regular"
    family = f"{family_root} {index:05d}"
    full = family if style == "Regular" else f"{family} {style}"
    ps_root = "".join(c for c in family_root if c.isalnum())[:40] or "Font"
    postscript = f"{ps_root}{index:05d}-{style.replace(' ', '')}"

    table = font["name"]
    table.names = [n for n in table.names if n.nameID not in REPLACED]
    for name_id, text in ((1, family), (2, style), (3, postscript), (4, full), (6, postscript)):
        table.setName(text, name_id, 3, 1, 0x409)
    partial = target + ".part"
    font.save(partial)
    font.close()
    os.replace(partial, target)
    return target


def write_config(set_dir):
    fonts = os.path.join(set_dir, "fonts")
    cache = os.path.join(set_dir, "cache")
    conf = os.path.join(set_dir, "fonts.conf")
    with open(conf + ".part", "w", encoding="utf-8") as out:
        out.write(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- A synthetic benchmark font set: only this folder, none of the system's configuration. -->
<fontconfig>
  <dir>{fonts}</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
""")
    os.replace(conf + ".part", conf)
    return conf


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("count", type=int, help="number of fonts in the set")
    parser.add_argument("--root", default=default_root(),
                        help="folder of the pool and the sets (default: %(default)s)")
    parser.add_argument("--max-kb", type=int, default=400,
                        help="largest source file taken, in KiB (default: %(default)s)")
    args = parser.parse_args()
    if args.count < 1:
        parser.error("the count must be 1 or more")

    root = os.path.abspath(args.root)
    pool = os.path.join(root, "pool")
    set_dir = os.path.join(root, f"set-{args.count}")
    set_fonts = os.path.join(set_dir, "fonts")
    conf = os.path.join(set_dir, "fonts.conf")
    os.makedirs(pool, exist_ok=True)
    os.makedirs(set_fonts, exist_ok=True)

    # A finished set (its configuration is written last) is reused as it stands.
    if os.path.exists(conf) and len(os.listdir(set_fonts)) == args.count:
        print(conf)
        return 0

    sources = source_files(args.max_kb * 1024)
    if not sources:
        sys.exit("make-font-set: no installed TrueType or OpenType files found "
                 "(scripts/install-deps.sh --bench installs the Noto collections)")
    jobs = []
    for i in range(args.count):
        source = sources[i % len(sources)]
        ext = os.path.splitext(source)[1].lower()
        jobs.append((i, source, os.path.join(pool, f"{i:05d}{ext}")))

    todo = [j for j in jobs if not os.path.exists(j[2])]
    if todo:
        print(f"make-font-set: copying {len(todo)} fonts into {pool}", file=sys.stderr)
        with multiprocessing.Pool(os.cpu_count() or 1) as workers:
            for _ in workers.imap_unordered(make_copy, todo, chunksize=32):
                pass

    wanted = {os.path.basename(j[2]) for j in jobs}
    for name in os.listdir(set_fonts):
        if name not in wanted:
            os.remove(os.path.join(set_fonts, name))
    for _, _, target in jobs:
        link = os.path.join(set_fonts, os.path.basename(target))
        if not os.path.exists(link):
            os.link(target, link)

    print(f"make-font-set: building the fontconfig cache of {set_dir}", file=sys.stderr)
    conf = write_config(set_dir)
    env = dict(os.environ, FONTCONFIG_FILE=conf)
    subprocess.run(["fc-cache"], env=env, check=True)
    print(conf)
    return 0


if __name__ == "__main__":
    sys.exit(main())
