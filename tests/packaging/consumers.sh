#!/usr/bin/env bash
# Vitrel as other projects take it up: the tutorial's program built outside
# the tree and run headless, its picture compared with what vitrel render
# makes of the same form.
#
#   consumers.sh install BUILD_DIR SOURCE WORK  install BUILD_DIR to a prefix;
#                       check what is there; build through find_package and
#                       through pkg-config
#   consumers.sh subproject SOURCE WORK  add_subdirectory with shared
#                       libraries: only the libraries and the program are
#                       built, nothing is written into SOURCE, the libraries
#                       have versioned names and export the public API only
#   consumers.sh deb SOURCE WORK  the Debian package of a shared build: its
#                       control fields and files, and a build against its
#                       unpacked contents
set -euo pipefail

mode=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
jobs=${VITREL_CONSUMER_JOBS:-3}
export VITREL_WIDGETSET=headless
# The builds here run beside the desktop suites, which wait for windows and
# double clicks in real time: they yield the processor to them.
cmake_build="nice -n 19 cmake --build"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# consumer DIR ARGS...: configures and builds the consumer project in DIR.
consumer() {
  local dir=$1
  shift
  mkdir -p "$dir/src"
  cp "$here/consumer.cmake" "$dir/src/CMakeLists.txt"
  cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCONSUMER_PROGRAM="$source/docs/tutorial/hello_skin.cpp" "$@" >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log"; fail "configuring the consumer in $dir"; }
  $cmake_build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1 ||
    { tail -40 "$dir/build.log"; fail "building the consumer in $dir"; }
}

# renders PROGRAM REFERENCE_VITREL OUT: the program's picture of the tutorial
# form equals vitrel render's but for the rounding of the premultiplied push.
renders() {
  local program=$1 vitrel=$2 out=$3
  "$program" "$source/docs/tutorial/skin.dfm" "$out.png" || fail "$program did not render"
  "$vitrel" render "$source/docs/tutorial/skin.dfm" -o "$out-vitrel.png" >/dev/null ||
    fail "$vitrel render failed"
  local differ
  differ=$(compare -metric AE -fuzz 1% "$out.png" "$out-vitrel.png" null: 2>&1) || true
  [ "$differ" = "0" ] || fail "$program's picture differs from vitrel render's in $differ pixels"
  local size
  size=$(identify -format '%wx%h' "$out.png")
  [ "$size" = "300x150" ] || fail "$program's picture is $size, not 300x150"
  # The library's exception reaches the program's handler, across a shared
  # library's boundary too.
  local status=0 message
  message=$("$program" "$out-missing.dfm" "$out-missing.png" 2>&1) || status=$?
  if [ "$status" != 1 ] || [[ "$message" != "hello_skin: Cannot open file \"$out-missing.dfm\"."* ]]; then
    fail "$program with a missing form: status $status, \"$message\""
  fi
  echo "ok: $program renders the tutorial skin as vitrel render does, and reports a missing form"
}

# linked PROGRAM: a program that links the Qt backend keeps it, though only
# a static initialiser of the backend's refers to it: the library stays among
# its shared libraries, or the registration is inside it.
linked() {
  local program=$1
  if readelf -d "$program" | grep -q 'NEEDED.*libvitrel-qt\.so' ||
    nm "$program" | grep -q ' vitrel_qt_autoregister$'; then
    echo "ok: $program keeps the Qt backend"
  else
    fail "$program links the Qt backend but dropped it"
  fi
}

# block FILE FIRST_LINE: the fenced block of FILE that begins with FIRST_LINE.
block() {
  awk -v want="$2" '
    /^```/ { if (inside) { inside = 0; if (hit) exit } else { inside = 1; first = 1 }; next }
    inside { if (first) { hit = index($0, want) == 1; first = 0 } if (hit) print }' "$1"
}

# tutorial VITREL: what docs/tutorial.md shows is what docs/tutorial holds:
# its program and CMakeLists.txt, and its form, which with the pictures its
# "vitrel images add" puts in is the skin the consumers render.
tutorial() {
  local vitrel=$1 dir=$source/docs/tutorial md=$source/docs/tutorial.md
  diff <(block "$md" "#include <cstdio>") <(sed '/^\/\//d' "$dir/hello_skin.cpp") >&2 ||
    fail "the program in tutorial.md is not docs/tutorial/hello_skin.cpp"
  diff <(block "$md" "cmake_minimum_required") "$dir/CMakeLists.txt" >&2 ||
    fail "the CMakeLists.txt in tutorial.md is not docs/tutorial/CMakeLists.txt"
  mkdir -p "$work/tutorial"
  cp "$dir"/*.png "$work/tutorial/"
  block "$md" "object SkinForm" >"$work/tutorial/skin.dfm"
  local add
  add=$(sed -n '/^\$ vitrel images skin.dfm add /,/[^\\]$/p' "$md" | sed 's/^\$ vitrel //; s/\\$//' |
    tr -d '\n')
  [ -n "$add" ] || fail "tutorial.md shows no vitrel images add"
  # shellcheck disable=SC2086
  (cd "$work/tutorial" && "$vitrel" $add >/dev/null) || fail "vitrel $add failed"
  cmp "$work/tutorial/skin.dfm" "$dir/skin.dfm" ||
    fail "tutorial.md's form with its pictures is not docs/tutorial/skin.dfm"
  echo "ok: tutorial.md's program, CMakeLists.txt and form are those of docs/tutorial"
}

# exports LIBRARY: a shared library with a versioned name that exports
# Vitrel's API only.
exports() {
  local lib=$1 soname
  soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
  [[ "$soname" =~ ^lib[a-z-]+\.so\.[0-9]+(\.[0-9]+)?$ ]] || fail "$lib has soname '$soname'"
  local symbols foreign internal
  symbols=$(nm -DC --defined-only "$lib" | cut -c20-)
  foreign=$(grep -v 'vitrel' <<<"$symbols" | grep -v '^$' || true)
  internal=$(grep -E 'vitrel::(raster|wm|headless|qt)::' <<<"$symbols" || true)
  [ -z "$foreign" ] || fail "$lib exports symbols not of Vitrel: $(head -3 <<<"$foreign")"
  [ -z "$internal" ] || fail "$lib exports internals: $(head -3 <<<"$internal")"
  echo "ok: $lib is $soname, $(wc -l <<<"$symbols") symbols, all Vitrel's public ones"
}

# files ROOT: what an installation must hold, and must not.
files() {
  local root=$1 libdir
  libdir=$(dirname "$(find "$root" -name 'libvitrel.*' | head -1)")
  [ -n "$libdir" ] || fail "no libvitrel under $root"
  local f
  for f in include/vitrel/host/Layers32.h include/vitrel/imaging/BitmapImages32.h \
    include/vitrel/platform/controls/Application.h bin/vitrel share/man/man1/vitrel.1.gz \
    share/doc/vitrel/LICENSE; do
    [ -e "$root/$f" ] || fail "$root/$f is missing"
  done
  for f in cmake/Vitrel/VitrelConfig.cmake cmake/Vitrel/VitrelConfigVersion.cmake \
    cmake/Vitrel/VitrelTargets.cmake pkgconfig/vitrel.pc; do
    [ -e "$libdir/$f" ] || fail "$libdir/$f is missing"
  done
  local private
  private=$(cd "$root/include/vitrel" &&
    find . -path './platform/headless/*' -o -path './platform/qt/*' -o -path '*/raster/*' \
      -o -path '*/codecs/*' -o -name '*.cpp')
  [ -z "$private" ] || fail "installed headers that are not public: $private"
  if grep -rlE '#include <(Q[A-Za-z]+|png\.h|cairo|pango|X11/)' "$root/include/vitrel"; then
    fail "an installed header includes a third-party header"
  fi
  echo "ok: $root holds the headers ($(find "$root/include/vitrel" -name '*.h' | wc -l)), libraries, package files, program, manual page and license"
}

# alone ROOT: every installed header compiles on its own.
alone() {
  local root=$1
  # The inner shell expands its own arguments.
  # shellcheck disable=SC2016
  (cd "$root/include/vitrel" && find . -name '*.h' | sort) |
    nice -n 19 xargs -P "$jobs" -I{} sh -c \
      'echo "#include \"$2\"" | c++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$1" -x c++ - ||
         { echo "FAIL: $2 does not compile on its own" >&2; exit 255; }' \
      sh "$root/include/vitrel" {}
  echo "ok: every installed header compiles on its own"
}

case $mode in
install)
  build=$1 source=$2 work=$3
  rm -rf "$work" && mkdir -p "$work"
  cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
  prefix=$work/prefix
  files "$prefix"
  alone "$prefix"
  vitrel=$prefix/bin/vitrel
  tutorial "$vitrel"

  consumer "$work/find" -DCMAKE_PREFIX_PATH="$prefix"
  renders "$work/find/build/hello_skin" "$vitrel" "$work/find"
  [ -z "$(find "$prefix" -name vitrel-qt.pc)" ] || linked "$work/find/build/hello_skin"

  # A version the package is not compatible with is refused.
  if (consumer "$work/newer" -DCMAKE_PREFIX_PATH="$prefix" -DCONSUMER_VITREL_VERSION=9.0) \
    >/dev/null 2>&1; then
    fail "find_package(Vitrel 9.0) accepted the package"
  fi
  grep -q 'VitrelConfig.cmake, version: 0\.' "$work/newer/configure.log" ||
    fail "find_package(Vitrel 9.0) did not name the version found"
  echo "ok: find_package(Vitrel 9.0) is refused"

  libdir=$(dirname "$(find "$prefix" -name 'vitrel.pc')")
  export PKG_CONFIG_PATH=$libdir
  static=
  [ -e "$(dirname "$libdir")/libvitrel.a" ] && static=--static
  modules=vitrel
  [ -e "$libdir/vitrel-qt.pc" ] && modules="vitrel-qt vitrel"
  mkdir -p "$work/pc"
  # shellcheck disable=SC2046,SC2086
  c++ -std=c++20 -O1 -Wall -Wextra -Werror "$source/docs/tutorial/hello_skin.cpp" \
    -o "$work/pc/hello_skin" $(pkg-config --cflags --libs $static $modules) ||
    fail "building through pkg-config ($modules $static)"
  # pkg-config records no run path: a shared build's libraries are found here.
  LD_LIBRARY_PATH=$(dirname "$libdir") renders "$work/pc/hello_skin" "$vitrel" "$work/pc/hello_skin"
  [ ! -e "$libdir/vitrel-qt.pc" ] || linked "$work/pc/hello_skin"
  ;;

subproject)
  source=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  touch "$work/before"
  consumer "$work/sub" -DCONSUMER_VITREL=subdirectory -DCONSUMER_VITREL_SOURCE="$source" \
    -DBUILD_SHARED_LIBS=ON
  targets=$(ninja -C "$work/sub/build" -t targets all | cut -d: -f1)
  extra=$(grep -E '(^|/)(hello_form|demo_skin|[a-z_]+Test|bench_[a-z_]+|codec_png|form_text)$' \
    <<<"$targets" || true)
  [ -z "$extra" ] || fail "a subproject builds tests, examples, benchmarks or fuzzers: $extra"
  written=$(find "$source" -path "$source/build" -prune -o -path "$source/.git" -prune \
    -o -newer "$work/before" -print)
  [ -z "$written" ] || fail "the subproject build wrote into the source tree: $written"
  echo "ok: as a subproject only libraries and the program are built, nothing in the source tree"
  exports "$(find "$work/sub/build" -name 'libvitrel.so.*.*.*' | head -1)"
  qt=$(find "$work/sub/build" -name 'libvitrel-qt.so.*.*.*' | head -1)
  [ -z "$qt" ] || exports "$qt"
  renders "$work/sub/build/hello_skin" "$work/sub/build/vitrel/tools/vitrel/vitrel" "$work/sub"
  [ -z "$qt" ] || linked "$work/sub/build/hello_skin"
  ;;

deb)
  source=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX=/usr -DVITREL_BUILD_TESTS=OFF -DVITREL_BUILD_BENCH=OFF \
    -DVITREL_BUILD_FUZZ=OFF -DVITREL_BUILD_EXAMPLES=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "configuring the package build"; }
  $cmake_build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
    { tail -40 "$work/build.log"; fail "building the package build"; }
  (cd "$work/build" && cpack -G DEB >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack -G DEB"; }
  deb=$(find "$work/build" -maxdepth 1 -name 'vitrel_*.deb')
  [ -n "$deb" ] || fail "no package was made"
  depends=$(dpkg-deb -f "$deb" Depends)
  for d in libpng16-16 libpango-1.0-0 libqt6widgets6 libstdc++6; do
    grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
  done
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/vitrel ./usr/include/vitrel/host/Layers32.h \
    ./usr/lib/x86_64-linux-gnu/cmake/Vitrel/VitrelConfig.cmake \
    ./usr/lib/x86_64-linux-gnu/pkgconfig/vitrel.pc ./usr/share/man/man1/vitrel.1.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
  done
  grep -qE '^\./usr/lib/x86_64-linux-gnu/libvitrel\.so\.[0-9.]+$' <<<"$contents" ||
    fail "the package lacks the shared library"
  ! grep -q '\.a$' <<<"$contents" || fail "the package holds static libraries"
  echo "ok: $(basename "$deb"): $(wc -l <<<"$contents") entries; Depends: $depends"

  dpkg-deb -x "$deb" "$work/root"
  root=$work/root/usr
  files "$root"
  exports "$root/lib/x86_64-linux-gnu/libvitrel.so"
  consumer "$work/find" -DCMAKE_PREFIX_PATH="$root"
  LD_LIBRARY_PATH=$root/lib/x86_64-linux-gnu renders "$work/find/build/hello_skin" \
    "$root/bin/vitrel" "$work/find"
  linked "$work/find/build/hello_skin"
  # pkg-config, as a shared build's users call it: no --static, no -dev
  # packages of the third-party libraries needed.
  export PKG_CONFIG_PATH=$root/lib/x86_64-linux-gnu/pkgconfig
  mkdir -p "$work/pc"
  # shellcheck disable=SC2046
  c++ -std=c++20 -O1 "$source/docs/tutorial/hello_skin.cpp" -o "$work/pc/hello_skin" \
    $(pkg-config --cflags --libs vitrel-qt) || fail "building through pkg-config"
  LD_LIBRARY_PATH=$root/lib/x86_64-linux-gnu renders "$work/pc/hello_skin" "$root/bin/vitrel" \
    "$work/pc/hello_skin"
  linked "$work/pc/hello_skin"
  ;;

*)
  fail "unknown mode $mode"
  ;;
esac
