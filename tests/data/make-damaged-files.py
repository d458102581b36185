#!/usr/bin/env python3
"""Writes the damaged files under tests/data/fuzz/<target>/ that were made by hand: one small file
for each kind of damage a reader of outside bytes checks for (a length past the end, an offset
that wraps, a count that overflows, a refusal half-way), fed by tst_fuzz_reproducers through the
fuzz targets' entries. Needs nothing but Python.

    tests/data/make-damaged-files.py tests/data/fuzz tests/data build-fuzz/fuzz/seeds

The last folder is the seeds scripts/fuzz.sh made (its CID-keyed CFF subset is damaged for three
files). The files are committed; run this again only to change them."""
import struct, os, sys
root = sys.argv[1]
def put(target, name, data):
    d = os.path.join(root, target); os.makedirs(d, exist_ok=True)
    open(os.path.join(d, name), 'wb').write(data)

# ---------- Type 1
def eexec(plain, key=55665):
    r = key; out = bytearray()
    for p in plain:
        c = p ^ (r >> 8); out.append(c); r = ((c + r) * 52845 + 22719) & 0xffff
    return bytes(out)
def charstring(code, lenIV=4):
    return eexec(b'\0' * lenIV + code, 4330)
clear = b'%!PS-AdobeFont-1.0: Fuzzed 001.000\n/FontName /Fuzzed def\ncurrentfile eexec\n'
trailer = b'\n' + (b'0' * 64 + b'\n') * 8 + b'cleartomark\n'
def private(entries, lenIV=b'/lenIV 4 def\n', count=None):
    body = b''.join(entries)
    n = count if count is not None else len(entries)
    return b'\0\0\0\0' + b'dup /Private 8 dict dup begin\n' + lenIV + b'end\n/CharStrings %d dict dup begin\n' % n + body + b'end\nend\nmark currentfile closefile\n'
def entry(name, cs, declared=None):
    return b'/' + name + b' %d RD ' % (len(cs) if declared is None else declared) + cs + b' ND\n'
notdef = charstring(bytes([139, 139, 13, 14]))   # 0 0 hsbw endchar
a = charstring(bytes([139, 139+50, 13, 14]))
put('type1', 'charstring-past-private-part.pfa', clear + eexec(private([entry(b'.notdef', notdef), entry(b'A', a, 5000)])) + trailer)
put('type1', 'charstring-length-negative.pfa', clear + eexec(private([entry(b'.notdef', notdef), entry(b'A', a, -3)])) + trailer)
put('type1', 'charstrings-without-end.pfa', clear + eexec(private([entry(b'.notdef', notdef)])[:-40]) + trailer)
put('type1', 'lenIV-beyond-charstring.pfa', clear + eexec(private([entry(b'.notdef', notdef), entry(b'A', a)], lenIV=b'/lenIV 99999 def\n')) + trailer)
# seac (12 6) split over the charstring's end: its escape byte is the last one.
put('type1', 'escape-at-charstring-end.pfa', clear + eexec(private([entry(b'.notdef', notdef), entry(b'A', charstring(bytes([139, 139, 13, 255, 0, 0, 12])))])) + trailer)
hexpart = eexec(private([entry(b'.notdef', notdef), entry(b'A', a)])).hex().encode()
put('type1', 'hex-part-odd-digits.pfa', clear + hexpart[:-1] + trailer)
put('type1', 'trailer-zeros-only.pfa', clear + trailer)
put('type1', 'cleartomark-before-eexec.pfa', b'%!PS-AdobeFont-1.0\ncleartomark\ncurrentfile eexec\n0000\n')
def seg(t, data, length=None):
    return b'\x80' + bytes([t]) + struct.pack('<I', len(data) if length is None else length) + data
put('type1', 'pfb-segment-past-end.pfb', seg(1, clear) + seg(2, b'\x01\x02\x03', 0xfffffff0))
put('type1', 'pfb-one-segment.pfb', seg(1, clear) + b'\x80\x03')
put('type1', 'pfb-header-cut-short.pfb', seg(1, clear) + b'\x80\x02\x10')

# ---------- CFF inside OpenType
def sfnt(tables, version=b'OTTO', lie=None):
    n = len(tables); off = 12 + 16 * n; dirs = b''; body = b''
    for i, (tag, data) in enumerate(tables):
        length = len(data)
        if lie and tag in lie: length = lie[tag]
        dirs += tag + struct.pack('>III', 0, off + len(body), length)
        body += data + b'\0' * (-len(data) % 4)
    return version + struct.pack('>HHHH', n, 0, 0, 0) + dirs + body
def index(items, offsize=1, offsets=None):
    if not items and offsets is None: return b'\0\0'
    offs = offsets or [1]
    if offsets is None:
        for it in items: offs.append(offs[-1] + len(it))
        if offs[-1] > 255: offsize = 2
    return struct.pack('>HB', len(offs) - 1, offsize) + b''.join(o.to_bytes(offsize, 'big') for o in offs) + b''.join(items)
def int5(v): return b'\x1d' + struct.pack('>i', v)
def cff(charset_at=None, charset=b'', glyphs=3, top_extra=b'', name_offsets=None, top_offsets=None, charset_last=False):
    if charset_last:
        base = cff(charset_at=0, glyphs=glyphs)
        return cff(charset_at=len(base), glyphs=glyphs) + charset
    header = b'\x01\x00\x04\x04'
    names = index([b'F'], offsets=name_offsets)
    def top(cs, chs): return int5(cs) + b'\x0f' + int5(chs) + b'\x11' + top_extra
    tsize = len(index([top(0, 0)], offsets=top_offsets and [1, 1 + len(top(0, 0))]))
    strings = index([]); gsubrs = index([])
    cs_at = len(header) + len(names) + tsize + len(strings) + len(gsubrs)
    chs_at = cs_at + len(charset)
    t = top(cs_at if charset_at is None else charset_at, chs_at)
    topi = index([t], offsets=top_offsets) if top_offsets else index([t])
    charstrings = index([b'\x0e'] * glyphs)
    return header + names + topi + strings + gsubrs + charset + charstrings
put('cff_charset', 'charset-past-table.otf', sfnt([(b'CFF ', cff(charset_at=5000, charset=b'\0\0\1\0\2'))]))
put('cff_charset', 'charset-ranges-past-table.otf', sfnt([(b'CFF ', cff(charset=b'\x02\0\1\0', glyphs=3000, charset_last=True))]))
put('cff_charset', 'charset-format-unknown.otf', sfnt([(b'CFF ', cff(charset=b'\x07\0\1\0\2'))]))
put('cff_charset', 'top-dict-index-past-table.otf', sfnt([(b'CFF ', cff(charset=b'\0\0\1\0\2', top_offsets=[1, 250]))]))
put('cff_charset', 'name-index-offsets-backwards.otf', sfnt([(b'CFF ', cff(charset=b'\0\0\1\0\2', name_offsets=[3, 1]))]))
put('cff_charset', 'operand-cut-at-dict-end.otf', sfnt([(b'CFF ', cff(charset=b'\0\0\1\0\2', top_extra=b'\x1d\x00'))]))
put('cff_charset', 'table-past-file.otf', sfnt([(b'CFF ', cff(charset=b'\0\0\1\0\2'))], lie={b'CFF ': 0x7ffffff0}))
put('cff_charset', 'sound-format-0.otf', sfnt([(b'CFF ', cff(charset=b'\0\0\1\0\2'))]))

# ---------- OpenType tables for facets
def os2(): return struct.pack('>H', 4) + b'\0' * 28 + b'\x08\x01' + bytes([2, 11, 6, 3, 0, 0, 0, 0, 0, 0]) + b'\0' * 54
put('face_tables', 'directory-past-end.ttf', b'\0\1\0\0' + struct.pack('>HHHH', 0xffff, 0, 0, 0))
put('face_tables', 'collection-face-past-end.ttc', b'ttcf\0\1\0\0' + struct.pack('>II', 2, 12))
put('face_tables', 'collection-offset-past-end.ttc', b'ttcf\0\1\0\0' + struct.pack('>III', 2, 20, 0xfffffff0) + b'\0' * 8)
put('face_tables', 'os2-past-end.ttf', sfnt([(b'OS/2', os2())], b'\0\1\0\0', lie={b'OS/2': 100000}))
gsub = struct.pack('>HHHHH', 1, 0, 10, 10, 10) + struct.pack('>H', 0x4000) + b'smcp\0\0'
put('face_tables', 'feature-list-past-table.ttf', sfnt([(b'GSUB', gsub), (b'OS/2', os2())], b'\0\1\0\0'))
fvar = struct.pack('>HHHHHHHH', 1, 0, 16, 2, 0x2000, 20, 1, 8) + b'wght' + b'\0' * 16
put('face_tables', 'axes-past-table.ttf', sfnt([(b'fvar', fvar)], b'\0\1\0\0'))
fvar_big = struct.pack('>HHHHHHHH', 1, 0, 0xffff, 2, 0xffff, 0xffff, 1, 8) + b'\0' * 4
put('face_tables', 'axis-record-sizes-overflow.ttf', sfnt([(b'fvar', fvar_big)], b'\0\1\0\0'))

# ---------- ELF
def elf(cls64=True, big=False, sections=None, shstrndx=None, shnum=None, shoff_lie=None, strtab_lie=None, version_lie=None):
    e = '>' if big else '<'
    names = b'\0.shstrtab\0.typeshelf_version\0'
    block = b'\x10\x00\x00\x00' * 4
    ehsize = 64 if cls64 else 52; shent = 64 if cls64 else 40
    body_at = ehsize
    strtab_at = body_at; block_at = strtab_at + len(names)
    shoff = block_at + len(block)
    def sh(name, typ, off, size):
        if cls64: return struct.pack(e + 'IIQQQQIIQQ', name, typ, 0, 0, off, size, 0, 0, 1, 0)
        return struct.pack(e + 'IIIIIIIIII', name, typ, 0, 0, off, size, 0, 0, 1, 0)
    secs = [sh(0, 0, 0, 0), sh(1, 3, strtab_at, strtab_lie or len(names)), sh(11, 1, block_at, version_lie or len(block))]
    if sections: secs = sections(sh, strtab_at, names, block_at, block)
    n = len(secs) if shnum is None else shnum
    ident = b'\x7fELF' + bytes([2 if cls64 else 1, 2 if big else 1, 1]) + b'\0' * 9
    if cls64:
        hdr = ident + struct.pack(e + 'HHIQQQIHHHHHH', 2, 62, 1, 0, 0, shoff_lie or shoff, 0, ehsize, 0, 0, shent, n, 1 if shstrndx is None else shstrndx)
    else:
        hdr = ident + struct.pack(e + 'HHIIIIIHHHHHH', 2, 3, 1, 0, 0, shoff_lie or shoff, 0, ehsize, 0, 0, shent, n, 1 if shstrndx is None else shstrndx)
    return hdr + names + block + b''.join(secs)
put('elf_section', 'sound-32-bit-big-endian.elf', elf(cls64=False, big=True))
put('elf_section', 'section-table-past-end.elf', elf(shnum=40))
put('elf_section', 'section-table-offset-overflows.elf', elf(shoff_lie=0xfffffffffffffff0))
put('elf_section', 'string-table-index-past-table.elf', elf(shstrndx=9))
put('elf_section', 'string-table-past-end.elf', elf(strtab_lie=0xffffffff))
put('elf_section', 'version-section-past-end.elf', elf(version_lie=0x7fffffffffff))
put('elf_section', 'count-in-section-zero-past-limit.elf', elf(shnum=0, sections=lambda sh, sa, names, ba, b: [sh(0, 0, 0, 1 << 40), sh(1, 3, sa, len(names)), sh(11, 1, ba, len(b))]))
put('elf_section', 'name-without-its-zero.elf', elf(sections=lambda sh, sa, names, ba, b: [sh(0, 0, 0, 0), sh(1, 3, sa, len(names) - 1), sh(len(names) - 8, 1, ba, len(b))]))

# ---------- VS_VERSIONINFO
def node(key, value=b'', children=b'', text=False, length=None, vlen=None):
    k = (key + '\0').encode('utf-16-le')
    head = 6 + len(k); pad = b'\0' * (-head % 4)
    body = k + pad + value + b'\0' * (-len(value) % 4) + children
    n = 6 + len(body)
    vl = (len(value) // 2 if text else len(value)) if vlen is None else vlen
    return struct.pack('<HHH', n if length is None else length, vl, 1 if text else 0) + body
def text(s): return (s + '\0').encode('utf-16-le')
def block(strings_node):
    return node('VS_VERSION_INFO', b'\0' * 52, node('StringFileInfo', children=node('040904E4', children=strings_node)))
put('version_block', 'sound-one-string.bin', block(node('CompanyName', text('Tarnwick'), text=True)))
put('version_block', 'root-longer-than-block.bin', node('VS_VERSION_INFO', b'\0' * 52, length=0xffff))
put('version_block', 'key-without-zero.bin', struct.pack('<HHH', 14, 0, 0) + 'VS_V'.encode('utf-16-le'))
inner = node('CompanyName', text('Tarnwick'), text=True)
put('version_block', 'child-longer-than-parent.bin', block(struct.pack('<H', 0x400) + inner[2:]))
put('version_block', 'value-longer-than-node.bin', block(node('CompanyName', text('Tarnwick'), text=True, vlen=0x7fff)))
put('version_block', 'text-without-zero.bin', block(node('CompanyName', 'Tarnwick'.encode('utf-16-le'), text=True)))
put('version_block', 'odd-length-node.bin', block(node('CompanyName', b'T\0a', text=False)))
put('version_block', 'child-shorter-than-header.bin', block(struct.pack('<HHH', 4, 0, 0) + b'\0\0'))

# ---------- names files
put('name_file', 'escapes-cut-at-line-end.txt', b'DejaVu Sans\\x4\nNimbus\\u20\nTail\\\n\\')
put('name_file', 'lone-surrogates.txt', b'\\ud800 Sans\n\\udfff\n\\u0000\n')
put('name_file', 'not-utf8.txt', b'Caf\xe9\r\n\xff\xfe\x00S\x00\n\xc3\n')
put('name_file', 'blank-and-cr-lines.txt', b'\r\n\n \t\r\nSans\r\r\n\\r\\n\\t\n')
put('name_file', 'nul-bytes.txt', b'Dejavu\x00Sans\n\x00\n')

# ---------- faces opened, drawn and embedded
data = sys.argv[2]
seeds = sys.argv[3]
tall = open(os.path.join(data, 'TypeshelfTall.ttf'), 'rb').read()
put('font_details', 'cut-in-table-directory.ttf', tall[:40])
put('font_details', 'cut-in-half.ttf', tall[:len(tall) // 2])
put('font_details', 'type1-header-only.pfa', clear)
def tables_of(font):
    n = struct.unpack('>H', font[4:6])[0]
    return {font[12 + 16 * i:16 + 16 * i]: struct.unpack('>III', font[16 + 16 * i:28 + 16 * i]) for i in range(n)}
def patched(font, tag, at, data):
    _, off, _ = tables_of(font)[tag]
    b = bytearray(font); b[off + at:off + at + len(data)] = data; return bytes(b)
put('font_face', 'head-units-per-em-zero.ttf', patched(tall, b'head', 18, b'\0\0'))
put('font_face', 'head-cut-short.ttf', sfnt([(b'head', b'\0' * 20), (b'maxp', struct.pack('>IH', 0x5000, 3))], b'\0\1\0\0'))
cid = open(os.path.join(seeds, 'cff_charset', 'cid-subset.otf'), 'rb').read()
_, cff_at, cff_len = tables_of(cid)[b'CFF ']
# The Name INDEX's offsets as four-byte values that wrap around when added to where its data starts.
b = bytearray(cid)
hdr = b[cff_at + 2]
b[cff_at + hdr + 2] = 4
b[cff_at + hdr + 3:cff_at + hdr + 11] = b'\xff\xff\xff\xff\x00\x00\x00\x02'
put('font_face', 'cff-name-index-offsets-wrap.otf', bytes(b))
b = bytearray(cid)
b[cff_at + hdr + 2] = 4
put('font_face', 'cff-name-index-offset-size-grown.otf', bytes(b))
put('pdf_embed', 'cid-cff-cut-in-charstrings.otf', cid[:cff_at + cff_len * 3 // 4])
put('pdf_embed', 'type1-charstring-past-private-part.pfa', open(os.path.join(root, 'type1', 'charstring-past-private-part.pfa'), 'rb').read())
put('pdf_embed', 'truetype-cut-in-half.ttf', tall[:len(tall) // 2])

# ---------- numbers of a face the writers check before they size anything (glyph ids, units an em)
def replaced(font, tag, data):
    tables = tables_of(font)
    return sfnt([(t, data if t == tag else font[off:off + length]) for t, (_, off, length) in sorted(tables.items())],
                font[:4])
# Two character maps: the face's own (format 4: space, H, I, O, T), which FreeType and so fontconfig
# read, and one of format 12 that HarfBuzz prefers, sending every printable ASCII character to glyph
# ids near 822,000,000 in a face of six glyphs. FreeType refuses the second for its last group,
# which ends before it starts (HarfBuzz's search never meets it), so the characters are listed as
# covered and shaped as glyphs past the glyph count: a table sized by the largest id met would
# take gigabytes.
groups = [(c, c, 822000000 + c) for c in range(0x20, 0x7f)] + [(0x2000, 0x1fff, 1)]
cmap12 = struct.pack('>HHIII', 12, 0, 16 + 12 * len(groups), 0, len(groups)) + b''.join(struct.pack('>III', *g) for g in groups)
_, cmap_at, cmap_len = tables_of(tall)[b'cmap']
cmap4 = tall[cmap_at + 20:cmap_at + cmap_len]
cmap_far = struct.pack('>HH', 0, 2) + struct.pack('>HHI', 3, 1, 20) + struct.pack('>HHI', 3, 10, 20 + len(cmap4)) + cmap4 + cmap12
put('pdf_embed', 'cmap-past-glyph-count.ttf', replaced(tall, b'cmap', cmap_far))
# The glyph count (maxp) says three glyphs (.notdef, space, H); the character map names I, O and T too.
put('pdf_embed', 'maxp-three-glyphs.ttf', patched(tall, b'maxp', 4, b'\0\3'))
# 16 units an em with the outlines left as they were drawn at 1,000: glyphs over 100 ems tall,
# whose outlines need charstring operands past 32,767 when drawn at 1,000 units an em.
put('pdf_embed', 'units-per-em-16.ttf', patched(tall, b'head', 18, struct.pack('>H', 16)))
