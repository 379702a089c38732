#!/bin/sh
# The installed program and its Debian package, in three parts:
#   install  cmake --install into a DESTDIR: exactly the files below, valid desktop entry, AppStream
#            metadata and manual page, a completion of every option, the icons the key script
#            draws, and the program running from the installed files alone;
#   package  cpack -G DEB: its name, fields, files and lintian;
#   dpkg     (root) dpkg -i on this machine, the installed program drawing and storing a screen on
#            a fresh HOME away from the source tree, then dpkg -r removing every file.
#   sh tests/package/package_test.sh install|package|dpkg SOURCE_DIR BUILD_DIR
set -eu
part=$1 source=$(cd "$2" && pwd) build=$(cd "$3" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
appstream_id=$(sed -n 's/^MERIGRAF_APPSTREAM_ID:STRING=//p' "$build/CMakeCache.txt")
work=$(mktemp -d /tmp/merigraf-package-test.XXXXXX)
installed_here=""
cleanup() {
  status=$?
  if [ -n "$installed_here" ]; then dpkg_waiting -r merigraf || status=1; fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every file installed, under the prefix.
expected_files() {
  cat <<EOF
bin/merigraf
share/applications/merigraf.desktop
share/bash-completion/completions/merigraf
share/doc/merigraf/changelog.gz
share/doc/merigraf/copyright
share/icons/hicolor/128x128/apps/merigraf.png
share/icons/hicolor/16x16/apps/merigraf.png
share/icons/hicolor/24x24/apps/merigraf.png
share/icons/hicolor/256x256/apps/merigraf.png
share/icons/hicolor/32x32/apps/merigraf.png
share/icons/hicolor/48x48/apps/merigraf.png
share/icons/hicolor/64x64/apps/merigraf.png
share/man/man1/merigraf.1.gz
share/merigraf/mergf.dft
share/merigraf/prntr1.tbl
share/merigraf/prntr2.tbl
share/merigraf/vesk.dft
share/merigraf/vesk.hlp
share/metainfo/$appstream_id.metainfo.xml
EOF
}

same_files() {  # what, expected list file, actual list file
  diff -u "$2" "$3" >"$work/files.diff" || { cat "$work/files.diff" >&2; fail "$1 differ from the table (- missing, + extra)"; }
}

# dpkg refuses to start while another dpkg or apt holds its lock; other work on the machine may.
dpkg_waiting() {
  tries=0
  until dpkg "$@" >"$work/dpkg.log" 2>&1; do
    tries=$((tries + 1))
    if ! grep -q "lock" "$work/dpkg.log" || [ "$tries" -ge 120 ]; then cat "$work/dpkg.log" >&2; return 1; fi
    sleep 5
  done
}

# Plays a key script that draws a box and stores the screen, with PROGRAM on a fresh HOME in a folder
# outside the source tree, and checks the stored screen and the new home against SHARE, the
# installed defaults (and the source's data folder, which they were installed from).
draw_and_store() {  # program, share
  run="$work/run" home="$work/run/home"
  rm -rf "$run"; mkdir -p "$home"
  cat >"$run/draw.keys" <<'EOF'
n
{F7} c {Right*40} {Down*30} {Esc} k
{F10} s box{Enter} y
{shot screen.png}
EOF
  (cd "$run" && env -u XDG_DATA_HOME HOME="$home" "$1" --keys draw.keys) || fail "$1 --keys: status $?"
  data="$home/.local/share/merigraf"
  [ -f "$data/b/box.scn" ] || fail "no stored screen $data/b/box.scn"
  [ -f "$run/screen.png" ] || fail "no {shot} of the screen"
  "$1" convert "$data/b/box.scn" "$run/box.png" >/dev/null
  # The box from (150, 100) to (190, 125) in colour 1, cyan, with black inside and around it.
  for pixel in "170,100 #55FFFF" "150,112 #55FFFF" "170,125 #55FFFF" "190,112 #55FFFF" \
               "170,110 #000000" "170,99 #000000"; do
    at=${pixel% *} colour=${pixel#* }
    got=$(convert "$run/box.png" -format "%[hex:p{$at}]" info:)
    [ "#$got" = "$colour" ] || fail "the stored screen at $at is #$got, not $colour"
  done
  for file in "$source"/data/*; do
    name=$(basename "$file")
    cmp "$file" "$2/$name" || fail "installed $name is not the shipped one"
    cmp "$file" "$data/$name" || fail "the new home's $name is not the shipped one"
  done
}

# Every option that the program's --help and convert --help list is in the manual page and is
# offered by the completion.
options_documented() {  # program, manual page as text, completion file
  for command in "" convert; do
    # shellcheck disable=SC2086
    options=$("$1" $command --help | { if [ -z "$command" ]; then grep -v 'merigraf convert'; else cat; fi; } |
              grep -o -- '\[--[a-z-]*\|^  --[a-z-]*' | tr -d '[ ' | sort -u)
    [ -n "$options" ] || fail "no options in merigraf $command --help"
    # shellcheck disable=SC2086
    offered=$(bash -c '. "$1"; compopt() { :; }; shift; COMP_WORDS=("$@" --); COMP_CWORD=$#;
                       _merigraf; printf "%s\n" "${COMPREPLY[@]}"' - "$3" merigraf $command)
    for option in $options; do
      grep -q -- "$option" "$2" || fail "the manual page lacks $command $option"
      echo "$offered" | grep -qx -- "$option" || fail "the completion lacks $command $option"
    done
  done
}

# What the completion offers for a command line, split into words as bash splits it (at blanks and
# at "="), the last word the one completed (_ for an empty one), in a folder that holds the file
# keys.txt and the folder drawings.
completion_cases() {
  cat <<'EOF'
merigraf --sc|--scale
merigraf --scale _|integer sharp smooth
merigraf --scale = sm|smooth
merigraf --scale =|integer sharp smooth
merigraf --home _|drawings
merigraf --home = d|drawings
merigraf --keys _|- drawings keys.txt
merigraf --fault _|a= b= c= printer=
merigraf --fault printer = t|timeout
merigraf --fault b = _|full notready protect
merigraf --drive a = _|drawings
merigraf --fault --home = _|drawings
merigraf --fullscreen --f|--fault --fullscreen
merigraf c|convert
merigraf convert k|keys.txt
merigraf convert --d|--dither
merigraf convert keys.txt x.png --mode _|1 2
merigraf convert --dither = _|diffuse none
EOF
}

check_completion() {  # completion file
  mkdir -p "$work/complete/drawings"; : >"$work/complete/keys.txt"
  completion_cases | (cd "$work/complete" && bash -c '
    . "$1"; compopt() { :; }
    status=0
    while IFS="|" read -r line expected; do
      read -r -a COMP_WORDS <<<"$line"
      [[ ${COMP_WORDS[-1]} == _ ]] && COMP_WORDS[-1]=""
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      _merigraf
      got=$(printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | xargs)
      [[ $got == "$expected" ]] || { echo "FAIL: completing \"$line\": \"$got\", not \"$expected\"" >&2; status=1; }
    done
    exit $status' - "$1") || fail "the completion"
}

install_part() {
  dest="$work/dest"
  # cmake --install writes its list of files into the build folder: the user's own stays.
  manifest="$build/install_manifest.txt"
  if [ -f "$manifest" ]; then cp "$manifest" "$work/manifest"; fi
  DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
  if [ -f "$work/manifest" ]; then mv "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
  expected_files | sort >"$work/expected"
  (cd "$dest/usr" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$work/installed"
  same_files "the installed files" "$work/expected" "$work/installed"
  [ -z "$(cd "$dest" && find . ! -path ./usr ! -path './usr/*' ! -path .)" ] || fail "files outside the prefix"

  share="$dest/usr/share"
  out=$(desktop-file-validate "$share/applications/merigraf.desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  grep -qx 'Exec=merigraf' "$share/applications/merigraf.desktop" || fail "the desktop entry does not start merigraf"
  appstreamcli validate --no-net "$share/metainfo/$appstream_id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$share/man/man1/merigraf.1.gz" >"$work/man.txt" 2>"$work/man.err"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "the manual page has warnings"; }
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONVERT "KEY SCRIPTS" "EXIT STATUS" ENVIRONMENT FILES; do
    grep -qx "$section" "$work/man.txt" || fail "the manual page has no section $section"
  done
  for name in XDG_DATA_HOME HOME; do grep -q "^ *$name" "$work/man.txt" || fail "the manual page does not tell $name"; done
  options_documented "$dest/usr/bin/merigraf" "$work/man.txt" "$share/bash-completion/completions/merigraf"
  check_completion "$share/bash-completion/completions/merigraf"

  # The icons are what the key script draws, at their sizes, and those are what is installed.
  sh "$source/scripts/make-icons.sh" "$build" "$work/drawn" >/dev/null
  for size in 16 24 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x$size/apps/merigraf.png"
    cmp "$icon" "$source/packaging/icons/merigraf-$size.png" || fail "installed icon $size is not the packaged one"
    [ "$(identify -format %wx%h "$icon")" = "${size}x$size" ] || fail "icon $size is not ${size}x$size"
    differ=$(compare -metric AE "$icon" "$work/drawn/icons/merigraf-$size.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "icon $size: $differ pixels differ from what packaging/icon.keys draws"
  done
  differ=$(compare -metric AE "$source/packaging/screenshot.png" "$work/drawn/screenshot.png" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "the screenshot: $differ pixels differ from what the first drawing shows"

  # The installed tree alone, moved away from the build: the program finds its defaults under it.
  draw_and_store "$dest/usr/bin/merigraf" "$share/merigraf"
}

make_package() {
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
  package="$work/pkg/merigraf_${version}_$(dpkg --print-architecture).deb"
  [ -f "$package" ] || fail "no $(basename "$package"): $(ls "$work/pkg")"
}

package_part() {
  make_package
  field() { dpkg-deb -f "$package" "$1"; }
  [ "$(field Package)" = merigraf ] || fail "Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
  [ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
  field Maintainer | grep -q '^[^<]* <[^@>]*@[^>]*>$' || fail "Maintainer: $(field Maintainer)"
  [ "$(field Description | wc -l)" -gt 5 ] || fail "Description without its long part"
  # The dependencies come from dpkg-shlibdeps: the libraries the program links, with versions.
  for library in libc6 libpng16-16 libsdl2-2.0-0 libstb0 libx11-6 libstdc++6; do
    field Depends | tr ',' '\n' | grep -q "^ *$library\( (>= [^)]*)\)\?$" || fail "Depends lacks $library: $(field Depends)"
  done

  dpkg-deb -x "$package" "$work/x"
  changelog=$(zcat "$work/x/usr/share/doc/merigraf/changelog.gz" | sed -n '1s/^merigraf (\([^)]*\)).*/\1/p')
  [ "$changelog" = "$version" ] || fail "the changelog's last entry is $changelog, the package $version"

  expected_files | sed 's|^|usr/|' | sort >"$work/expected"
  dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/packaged"
  same_files "the packaged files" "$work/expected" "$work/packaged"

  # No path into the source or build tree is left in the program that is installed.
  for tree in "$source" "$build"; do
    ! grep -q -F "$tree" "$work/x/usr/bin/merigraf" || fail "the packaged program holds the path $tree"
  done

  lintian --fail-on error,warning "$package" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }
}

dpkg_part() {
  [ "$(id -u)" -eq 0 ] || { echo "dpkg -i needs root: skipped"; exit 77; }
  make_package
  # Other checkouts on this machine run the same test: one at a time installs the package.
  exec 9>/tmp/merigraf-package-test.lock
  flock -w 1200 9 || fail "another package test holds /tmp/merigraf-package-test.lock"
  if dpkg-query -W -f='${Status}' merigraf 2>/dev/null | grep -q "ok installed"; then
    fail "merigraf is installed on this machine already: the test installs and removes its own package"
  fi
  installed_here=yes
  dpkg_waiting -i "$package" || fail "dpkg -i"
  [ "$(command -v merigraf)" = /usr/bin/merigraf ] || fail "merigraf on PATH is $(command -v merigraf)"
  merigraf --version | grep -q "$version" || fail "merigraf --version: $(merigraf --version)"
  [ "$(man -w merigraf)" = /usr/share/man/man1/merigraf.1.gz ] || fail "man merigraf finds $(man -w merigraf)"
  draw_and_store merigraf /usr/share/merigraf

  installed_here=""
  dpkg_waiting -r merigraf || fail "dpkg -r"
  ! dpkg-query -W -f='${Status}' merigraf 2>/dev/null | grep -q "ok installed" || fail "still installed"
  expected_files | while read -r file; do
    [ ! -e "/usr/$file" ] || fail "dpkg -r left /usr/$file"
  done
  for folder in /usr/share/merigraf /usr/share/doc/merigraf; do [ ! -e "$folder" ] || fail "dpkg -r left $folder"; done
}

case "$part" in
  install) install_part ;;
  package) package_part ;;
  dpkg) dpkg_part ;;
  *) fail "no part $part" ;;
esac
echo "$part: passed"
