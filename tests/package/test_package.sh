#!/usr/bin/env bash
# test_package.sh CPACK BUILD_FOLDER
set -euo pipefail
cpack=$1
build=$2

scratch=$(mktemp -d)
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then kill -KILL "$program_pid" 2>/dev/null || true; fi
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Packs what the build made; the package lands in the scratch folder, not
# beside the user's own build/permore_*.deb.
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pack" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
debs=("$scratch"/pack/permore_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single package in ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Lintian finds no error and no warning; its notes show in the log.
lintian_code=0
lintian_report=$(lintian --fail-on none "$deb" 2>&1) || lintian_code=$?
echo "lintian:"
echo "$lintian_report"
[ $lintian_code -eq 0 ] || fail "lintian ended with $lintian_code"
! grep -q '^[EW]: ' <<<"$lintian_report" || fail "lintian reports errors or warnings"

# No maintainer script: the monthly timer stays off until a user enables it.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(pre|post)(inst|rm)$' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"

# Dependencies: the libraries found by dpkg-shlibdeps (Qt, libxlsxwriter), and what the
# program loads at run time without linking it.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6widgets6 libqt6webenginecore6 libqt6webenginewidgets6 libqt6dbus6 \
  libqt6webenginecore6-bin qt6-qpa-plugins fonts-ipafont-gothic qt6-translations-l10n libxlsxwriter4; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done

# Exactly these files, nothing the build uses for itself (tests, the local
# site, a db folder).
expected_files=$(sort <<'LIST'
./usr/bin/permore
./usr/lib/systemd/user/permore-monthly.service
./usr/lib/systemd/user/permore-monthly.timer
./usr/share/applications/permore.desktop
./usr/share/doc/permore/README.md
./usr/share/doc/permore/changelog.gz
./usr/share/doc/permore/copyright
./usr/share/doc/permore/docs/background.png
./usr/share/doc/permore/docs/busy.png
./usr/share/doc/permore/docs/monthly.png
./usr/share/doc/permore/docs/columns.png
./usr/share/doc/permore/docs/refresh.png
./usr/share/doc/permore/docs/resume.png
./usr/share/doc/permore/docs/running.png
./usr/share/doc/permore/docs/window.png
./usr/share/doc/permore/docs/workbook.png
./usr/share/icons/hicolor/128x128/apps/permore.png
./usr/share/icons/hicolor/16x16/apps/permore.png
./usr/share/icons/hicolor/256x256/apps/permore.png
./usr/share/icons/hicolor/32x32/apps/permore.png
./usr/share/icons/hicolor/48x48/apps/permore.png
./usr/share/icons/hicolor/64x64/apps/permore.png
./usr/share/icons/hicolor/scalable/apps/permore.svg
./usr/share/man/man1/permore.1.gz
LIST
)
packed_files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
[ "$packed_files" = "$expected_files" ] || fail "package files differ:
$(diff <(echo "$expected_files") <(echo "$packed_files") || true)"

root=$scratch/root
dpkg -x "$deb" "$root"
[ -x "$root/usr/bin/permore" ] || fail "usr/bin/permore is not executable"

# Each PNG is the size its folder says (width and height from the IHDR chunk).
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/permore.png
  [ -f "$png" ] || continue
  dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dimensions" = "${size}x${size}" ] || fail "$png is $dimensions"
done

# The manual page carries the package's version.
version=$(dpkg-deb -f "$deb" Version)
zcat "$root/usr/share/man/man1/permore.1.gz" | grep -q "^\.TH PERMORE 1 .* \"permore $version\"" \
  || fail "the manual page is not the one of version $version"

# The units as systemd reads them. Their program and manual page are the
# ones in the package: ExecStart points into the scratch root, and man looks
# there alone. Any message, even one systemd only ignores, is a fault.
units=$root/usr/lib/systemd/user
grep -qxF 'ExecStart=/usr/bin/permore --batch --monthly' "$units/permore-monthly.service" \
  || fail "the service does not start permore --batch --monthly"
if command -v systemd-analyze >/dev/null; then
  mkdir -p "$scratch/units" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  for unit in permore-monthly.service permore-monthly.timer; do
    sed "s|/usr/bin/permore|$root/usr/bin/permore|" "$units/$unit" >"$scratch/units/$unit"
  done
  verify_code=0
  verify_report=$(XDG_RUNTIME_DIR="$scratch/runtime" MANPATH="$root/usr/share/man" \
    systemd-analyze --user verify "$scratch/units/permore-monthly.service" "$scratch/units/permore-monthly.timer" 2>&1) \
    || verify_code=$?
  [ $verify_code -eq 0 ] && [ -z "$verify_report" ] || fail "systemd-analyze verify ($verify_code): $verify_report"

  # The timer starts the service every night from the 2nd of the month: a
  # month whose run failed one night goes on the next. Its next starts from
  # the 30th of a month of 31 days are consecutive nights, across the end of
  # the month but for the 1st.
  calendar=$(sed -n 's/^OnCalendar=//p' "$units/permore-monthly.timer")
  nights=$(systemd-analyze calendar --base-time='2027-01-30 12:00:00 UTC' --iterations=5 "$calendar" 2>&1 \
    | sed -n 's/^ *\(Next elapse\|Iter\. #[0-9]*\): *//p' | awk '{print $2}' | tr '\n' ' ')
  [ "$nights" = "2027-01-31 2027-02-02 2027-02-03 2027-02-04 2027-02-05 " ] \
    || fail "the timer's nights ($calendar): $nights"
else
  echo "systemd-analyze is not installed: the units are not verified"
fi

entry=$root/usr/share/applications/permore.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate reports: $report"
for line in 'Name=ペルモア' 'Exec=permore' 'Icon=permore' 'Categories=Office;' 'Type=Application'; do
  grep -qxF "$line" "$entry" || fail "desktop entry lacks $line"
done
grep -q '^Comment=.*宅地建物取引業者' "$entry" || fail "desktop entry has no Japanese comment"

# As under /usr: the program's folder is read-only and holds no db (root may
# write there all the same, which is why only an existing db counts).
chmod a-w "$root/usr/bin"

# start HOME [LOGGING_RULES]: starts the installed program with a fresh home
# and runtime folder, on no network, and leaves its pid in program_pid.
start() {
  local home=$1
  mkdir -p "$home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
    QT_LOGGING_RULES="${2:-}" HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" PERMORE_SITE_BASE_ADDRESS=http://127.0.0.1:9 \
    "$root/usr/bin/permore" >"$home.out" 2>"$home.err" &
  program_pid=$!
}

# stop: the session ending closes the window like the close box; the exit code.
stop() {
  kill -TERM "$program_pid"
  local waited=0
  while kill -0 "$program_pid" 2>/dev/null && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  local code=0
  wait "$program_pid" || code=$?
  program_pid=
  return $code
}

home=$scratch/home
start "$home"
data=$home/.local/share/permore
# Under way once the data folder is chosen and Chromium has made the browser
# profile beside it; a SIGTERM that comes before the window shows closes it
# once it does.
for _ in $(seq 300); do
  [ -d "$data/db" ] && [ -d "$data/browser" ] && break
  sleep 0.1
done
[ -d "$data/db" ] || fail "no db folder in $data"
code=0
stop || code=$?
[ $code -eq 0 ] || fail "the installed program ended with $code"
[ -f "$data/db/prm.ini" ] || fail "no settings file in $data/db"
[ ! -e "$root/usr/bin/db" ] || fail "db was made beside the installed program"
# A quiet start: nothing on the terminal from the toolkit or Chromium but
# Qt WebEngine's two warnings about having no graphics, which only a run
# without a screen gives.
noise=$(grep -vx -e '' -e 'No suitable graphics backend found' \
  -e 'WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed.' \
  "$home.err" || true)
[ -z "$noise" ] || fail "the program printed at start:
$noise"

# Our own warnings still reach the terminal: a home where the data folder
# cannot be made. The user's own logging rules bring Qt WebEngine's report
# back.
blocked=$scratch/blocked
mkdir -p "$blocked"
touch "$blocked/.local"
start "$blocked" qt.webenginecontext.info=true
for _ in $(seq 300); do
  grep -q 'cannot create the data folder' "$blocked.err" && grep -q '^Init Parameters:' "$blocked.err" && break
  sleep 0.1
done
stop || true
grep -q "cannot create the data folder $blocked/.local/share/permore/db" "$blocked.err" \
  || fail "the data folder warning is not shown:
$(cat "$blocked.err")"
grep -q '^Init Parameters:' "$blocked.err" || fail "QT_LOGGING_RULES does not bring the report back"

if [ $failures -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "package checks passed"
