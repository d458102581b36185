#!/usr/bin/env bash
# check-install.sh tree|package SOURCE_DIR BUILD_DIR VERSION
#   tree:    `cmake --install --strip` into a DESTDIR; the installed programs, launcher entry,
#            software-centre metadata, icons, manual pages and completion are checked there.
#   package: `cpack -G DEB`; the package lists computed dependencies, and its program still
#            carries its version block after CPack has stripped it.
set -euo pipefail
mode=$1 source=$2 build=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The ten fields of the version block, from the installed typeshelf-cli on the installed
# typeshelf beside it, with the build folder out of reach (moved away under a new name).
check_version() {
    local bin=$1 out
    if ! out=$(cd / && "$bin/typeshelf-cli" version 2>"$work/version.err"); then
        out+=$(cat "$work/version.err")
        fail "typeshelf-cli version: $out"
        return
    fi
    local fields
    fields=$(cut -d: -f1 <<<"$out" | tr '\n' ' ')
    [[ $fields == "CompanyName FileDescription FileVersion InternalName LegalCopyright LegalTrademarks OriginalFilename ProductName ProductVersion Comments " ]] ||
        fail "version fields: $fields"
    grep -qx "FileVersion: $version" <<<"$out" || fail "FileVersion is not $version: $out"
    ! grep -q "Not defined" <<<"$out" || fail "a field is not defined: $out"
    local program
    for program in "$bin/typeshelf" "$bin/typeshelf-cli"; do
        ! grep -qF -e "$source" -e "$build" "$program" || fail "$program names the source or build folder"
    done
}

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

check_tree() {
    local root=$work/root
    DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null
    local usr=$root/usr
    check_version "$usr/bin"

    local out
    out=$(desktop-file-validate "$usr/share/applications/typeshelf.desktop" 2>&1) || fail "desktop-file-validate: $out"
    grep -Eq 'error|warning' <<<"$out" && fail "desktop-file-validate: $out"

    local metainfo=$usr/share/metainfo/example.tarnwick.typeshelf.metainfo.xml
    # Pedantic and with the network allowed: the metadata names no address that cannot be reached.
    out=$(appstreamcli validate --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo names no GPL-3.0-or-later"
    grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "metainfo has no release $version"
    grep -q "<launchable type=\"desktop-id\">typeshelf.desktop</launchable>" "$metainfo" || fail "metainfo launches no typeshelf.desktop"

    local size
    for size in 16 22 24 32 48 64 128 256; do
        local png=$usr/share/icons/hicolor/${size}x${size}/apps/typeshelf.png
        if [[ ! -f $png ]]; then fail "no $size x $size icon"; continue; fi
        [[ $(png_size "$png") == "${size}x${size}" ]] || fail "$png is $(png_size "$png")"
    done
    grep -q '<svg ' "$usr/share/icons/hicolor/scalable/apps/typeshelf.svg" || fail "no scalable icon"

    # The manual pages render without warnings, and typeshelf-cli(1) has every command and option
    # that docs/cli.md and --help name.
    local page
    for page in typeshelf typeshelf-cli; do
        out=$(MANWIDTH=200 man --warnings -E UTF-8 -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null) || fail "man $page: $out"
        [[ -z $out ]] || fail "man $page warns: $out"
    done
    local manual help
    manual=$(MANWIDTH=200 man -E UTF-8 -l "$usr/share/man/man1/typeshelf-cli.1.gz" 2>/dev/null | col -b)
    help=$("$usr/bin/typeshelf-cli" --help)
    local verbs options word
    verbs=$(grep -oE '^typeshelf-cli [a-z]+' "$source/docs/cli.md" | cut -d' ' -f2 | sort -u)
    options=$( (grep -oE -- '--[a-z][a-z-]*' "$source/docs/cli.md"; grep -oE -- '--[a-z][a-z-]*' <<<"$help") | sort -u)
    [[ -n $verbs && -n $options ]] || fail "no commands or options found in docs/cli.md"
    local completion=$usr/share/bash-completion/completions/typeshelf-cli
    bash -n "$completion" || fail "completion is not valid bash"
    for word in $verbs; do
        grep -Eq "^ *typeshelf-cli $word( |$)" <<<"$manual" || fail "typeshelf-cli(1) has no synopsis of '$word'"
        grep -qw -- "$word" "$completion" || fail "completion lacks '$word'"
    done
    for word in $options; do
        grep -qw -- "$word" <<<"$manual" || fail "typeshelf-cli(1) lacks '$word'"
        [[ $word == --help ]] || grep -qw -- "$word" "$completion" || fail "completion lacks '$word'"
    done
}

check_package() {
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
    local deb
    deb=$(ls "$work"/out/typeshelf_*.deb)
    local info
    info=$(dpkg-deb --info "$deb")
    local depends
    depends=$(grep '^ Depends:' <<<"$info") || fail "package has no Depends: $info"
    # Computed from the programs' libraries: Qt, fontconfig, HarfBuzz, CUPS, each with a version.
    local library
    for library in libqt6widgets6 libqt6gui6 libfontconfig1 libharfbuzz0b libcups2 libc6; do
        grep -Eq "$library \(>= [0-9]" <<<"$depends" || fail "Depends lacks $library: $depends"
    done
    grep -q "^ Version: $version" <<<"$info" || fail "package version is not $version"
    # The listing is read whole first: grep -q leaving a pipe early kills dpkg-deb's tar with
    # SIGPIPE, which pipefail reports as a failure when the listing is long.
    local contents
    contents=$(dpkg-deb --contents "$deb")
    grep -q '\./usr/share/man/man1/typeshelf-cli.1.gz$' <<<"$contents" || fail "package lacks typeshelf-cli(1)"
    grep -Eq '^ Recommends:.*bash-completion' <<<"$info" || fail "package does not recommend bash-completion"
    dpkg-deb -x "$deb" "$work/unpacked"
    check_version "$work/unpacked/usr/bin"
    local doc=$work/unpacked/usr/share/doc/typeshelf
    grep -q '^License: GPL-3+' "$doc/copyright" || fail "package's copyright names no GPL-3+"
    zcat "$doc/changelog.gz" | head -1 | grep -q "^typeshelf ($version) " || fail "package's changelog is not of $version"
    # What Debian's archive checks: no error and no warning, and the programs built hardened.
    local lint
    # lintian keeps its ELF cache in the temporary folder and leaves it there: it gets the work folder.
    lint=$(TMPDIR=$work lintian --display-info --fail-on error,warning "$deb" 2>&1) || fail "lintian: $lint"
    # Only builds that take the distribution's flags are hardened (the sanitizer build is not).
    if [[ ${TYPESHELF_HARDENED:-1} == 1 ]]; then
        ! grep -q 'hardening-' <<<"$lint" || fail "lintian: $lint"
    fi
}

case $mode in
    tree) check_tree ;;
    package) check_package ;;
    *) echo "usage: $0 tree|package SOURCE BUILD VERSION" >&2; exit 2 ;;
esac
[[ $failures -eq 0 ]] || { echo "$failures failure(s)" >&2; exit 1; }
echo "all checks passed ($mode)"
