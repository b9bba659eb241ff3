#!/usr/bin/env bash
# The Windows tests, under Wine: the engine's tests built for Windows; the
# packaged command line against the Linux build on the same exported folder;
# the command line and the window without a Firebird client; the installer.
# Called by scripts/windows.sh, which sets SIGAP_WIN_{VERSION,STAGE,BUILD,SETUP}.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
cache="${SIGAP_WIN_CACHE:-/var/cache/sigap-win}"
version="${SIGAP_WIN_VERSION:?}"
stage="${SIGAP_WIN_STAGE:?}"
build="${SIGAP_WIN_BUILD:?}"
setup="${SIGAP_WIN_SETUP:?}"
export WINEPREFIX="$cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The packaged programs run with nothing on the path but Windows: what they need is shipped.
unset WINEPATH
passed=0
failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FAILED: $*"; failed=$((failed + 1)); }
winpath() { printf 'Z:%s' "${1//\//\\}"; }
check() { # label, command...
  local label="$1"
  shift
  if "$@"; then ok "$label"; else bad "$label"; fi
}
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots="$root/dist/screenshots"
mkdir -p "$shots"

# ---------------------------------------------------------------- engine tests
if ctest --test-dir "$build" --output-on-failure >"$work/ctest.log" 2>&1; then
  ok "engine tests built for Windows ($(grep -E 'tests passed' "$work/ctest.log"))"
else
  cat "$work/ctest.log"
  bad "engine tests built for Windows"
fi

# ---------------------------------------------------------------- version
for exe in sigap sigap-desktop sigap-chave; do
  shown=$(strings -el "$stage/$exe.exe" | grep -A1 -x FileVersion | tail -1)
  check "$exe.exe version resource $shown = $version" test "$shown" = "$version"
done

# ---------------------------------------------------------------- same as Linux
lin="$root/build/src/app"
# Built (or brought up to date) from this checkout, so both sides are the same code.
[ -f "$root/build/build.ninja" ] || cmake --preset default >/dev/null
cmake --build "$root/build" --target sigap sigap-chave >/dev/null
# A folder exported by the Linux build from the demo installation.
"$lin/sigap" demo "$work/demo" >/dev/null
"$lin/sigap" export --ini "$work/demo/sirca.ini" --entity 01 --month 12 --yes --orgao 1 \
  --unidade 1 --groups all >"$work/export.log" 2>&1 || true
exported=$(find "$work/demo" -iname 'ORGAO.XML' -printf '%h\n' | head -1)
if [ -z "$exported" ]; then
  cat "$work/export.log"
  bad "Linux export of the demo installation"
else
  rel="${exported#"$work"/}"
  # Same text as Linux, in Windows' line endings; same bytes in the files.
  same_output() { # label, args...
    local label="$1"
    shift
    local lin_status=0 win_status=0
    (cd "$work" && "$lin/sigap" "$@" >lin.out 2>lin.err) || lin_status=$?
    if [ -f "$work/out.csv" ]; then mv "$work/out.csv" "$work/lin.csv"; fi
    (cd "$work" && wine "$stage/sigap.exe" "$@" >win.out 2>win.err) || win_status=$?
    if [ "$lin_status" = "$win_status" ] && cmp -s <(sed 's/$/\r/' "$work/lin.out") "$work/win.out" &&
      cmp -s <(sed 's/$/\r/' "$work/lin.err") "$work/win.err"; then
      ok "$label: same output as Linux (exit $lin_status, $(wc -l <"$work/lin.out") lines)"
    else
      bad "$label: Linux exit $lin_status, Windows exit $win_status"
      diff <(sed 's/$/\r/' "$work/lin.out") "$work/win.out" | head -20 || true
      diff <(sed 's/$/\r/' "$work/lin.err") "$work/win.err" | head -20 || true
    fi
  }
  same_output "sigap validate" validate --ini demo/sirca.ini "$rel"
  same_output "sigap validate --csv" validate --ini demo/sirca.ini "$rel" --csv
  for file in ORGAO.XML EMPENHO.XML; do
    f=$(find "$exported" -maxdepth 1 -iname "$file" | head -1)
    [ -n "$f" ] || { bad "$file not exported"; continue; }
    rf="${f#"$work"/}"
    rm -f "$work/out.csv" "$work/lin.csv"
    same_output "sigap xml $file --csv" xml "$rf" --csv out.csv
    check "sigap xml $file --csv: same CSV bytes ($(wc -c <"$work/lin.csv") bytes)" \
      cmp "$work/lin.csv" "$work/out.csv"
  done
fi
# The release key tool gives the same key.
mkdir -p "$work/chave"
printf '[SIGAP_TRAVA]\r\nSegredoLiberacao=segredo de teste\r\n' >"$work/chave/sirca.ini"
(cd "$work" && "$lin/sigap-chave" --ini chave/sirca.ini --data 13/12/2026 42 >lin.key)
(cd "$work" && wine "$stage/sigap-chave.exe" --ini chave/sirca.ini --data 13/12/2026 42 >win.key)
check "sigap-chave.exe gives Linux's key of the old form $(cat "$work/lin.key")" \
  cmp -s <(sed 's/$/\r/' "$work/lin.key") "$work/win.key"
# The signed form: the ID a Linux client shows for going back past the final
# lock, signed with the demo representative's private key by both programs
# (Ed25519 signs deterministically), and the key accepted by the Linux client.
"$lin/sigap" demo "$work/trava" >/dev/null 2>&1
trava() { "$lin/sigap" trava --ini "$work/trava/sirca.ini" --usuario TESTE --yes "$@" 2>&1 || true; }
trava --mes 11 >/dev/null
id=$(trava --mes 10 | sed -n 's/.*ID de Liberação da Trava SIGAP: \([0-9A-Z-]*\).*/\1/p' | head -1)
pem="$work/trava/representante/chave-privada.pem"
(cd "$work" && "$lin/sigap-chave" --chave-privada "$pem" "$id" >lin.signed 2>/dev/null) || true
(cd "$work" && wine "$stage/sigap-chave.exe" --chave-privada "$(winpath "$pem")" "$id" \
  >win.signed 2>/dev/null) || true
check "sigap-chave.exe signs the ID $id as Linux does" \
  test -s "$work/lin.signed" -a "$(tr -d '\r' <"$work/win.signed")" = "$(cat "$work/lin.signed")"
check "and the Linux client takes the key signed on Windows" \
  grep -q 'Trava alterada' <(trava --mes 10 --chave "$(tr -d '\r' <"$work/win.signed")")

# ---------------------------------------------------------------- no client library
# A host's sirca.ini with Windows paths, and no fbclient.dll anywhere.
host="$work/host"
mkdir -p "$host"
winhost="Z:${host//\//\\}"
printf '[SIRCA]\r\nAno=2011\r\nCaminho_Base_Dados=%s\\bases\\\r\nDiretorio_Servidor=%s\\local\\\r\n' \
  "$winhost" "$winhost" >"$host/sirca.ini"
status=0
wine "$stage/sigap.exe" export --ini "$host/sirca.ini" --entity 01 --month 12 --yes --orgao 1 \
  --unidade 1 --groups all >"$work/noclient.out" 2>"$work/noclient.err" || status=$?
check "sigap.exe export without a client exits 3 (got $status)" test "$status" = 3
check "it says where it looked and what to install" \
  grep -q "Cliente do Firebird (fbclient.dll) não encontrado. Procurado em: .*sigap-$version-win64.fbclient.dll.*Instale o cliente do Firebird 3 de 64 bits" \
  "$work/noclient.err"
check "it writes nothing" test "$(find "$host" -mindepth 1 | wc -l)" = 1
cat "$work/noclient.err"

# ---------------------------------------------------------------- the window
shot() { # picture name, most seconds to wait, program and arguments
  # Wine's first window on a new display takes a while: the picture is taken
  # again until something besides the background shows, or the time is up.
  local png="$1" wait="$2"
  shift 2
  # A Wine server left from the commands before has no display: the window
  # would open there.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    png="$1"; wait="$2"; shift 2
    "$@" >/dev/null 2>&1 & pid=$!
    for ((t = 0; t < wait; t += 5)); do
      sleep 5
      import -window root "$png"
      [ "$(convert "$png" -format "%k" info:)" -gt 16 ] && { sleep 3; import -window root "$png"; break; }
    done
    kill "$pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true' shot "$png" "$wait" "$@"
}
SIRCA_INI="$host/sirca.ini" shot "$shots/desktop-no-client.png" 90 wine "$stage/sigap-desktop.exe"
colours=$(convert "$shots/desktop-no-client.png" -format '%k' info:)
check "sigap-desktop.exe shows its message ($shots/desktop-no-client.png, $colours colours)" \
  test "$colours" -gt 16

# ---------------------------------------------------------------- installer
drive="$WINEPREFIX/drive_c"
rm -rf "$drive/SIRCA_8"
mkdir -p "$drive/SIRCA_8"
hostini=$'[SIRCA]\r\nAno=2011\r\nCaminho_Base_Dados=C:\\SIRCA_8\\\r\n'
printf '%s' "$hostini" >"$drive/SIRCA_8/sirca.ini"
printf 'cliente do sistema' >"$drive/SIRCA_8/fbclient.dll"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/SIGAP.lnk"
installed_ok() {
  (cd "$stage" && find . -type f) | while read -r f; do cmp -s "$stage/$f" "$drive/SIRCA_8/$f" || exit 1; done
}
host_kept() {
  cmp -s <(printf '%s' "$hostini") "$drive/SIRCA_8/sirca.ini" &&
    cmp -s <(printf 'cliente do sistema') "$drive/SIRCA_8/fbclient.dll"
}
check "installer runs silently into C:\\SIRCA_8" wine "$setup" /S
check "every file is installed" installed_ok
check "the Start-menu entry SIGAP and the uninstaller exist" \
  test -f "$menu" -a -f "$drive/SIRCA_8/sigap-desinstalar.exe"
check "the host's sirca.ini and fbclient.dll are untouched" host_kept
check "installing again over itself works" wine "$setup" /S
status=0
wine "$drive/SIRCA_8/sigap.exe" --help >/dev/null 2>&1 || status=$?
check "the installed sigap.exe runs (exit $status)" test "$status" = 0
# The sirca.ini beside the program, its Windows paths, and the host's client
# that is there but not loadable, with the system's reason.
status=0
wine 'C:\SIRCA_8\sigap.exe' info >"$work/info.out" 2>"$work/info.err" || status=$?
cat "$work/info.out" "$work/info.err"
check "sigap.exe info reads C:\SIRCA_8\sirca.ini" grep -qxF $'sirca.ini: C:\\SIRCA_8\\sirca.ini\r' "$work/info.out"
check "and its Windows paths" grep -qxF $'Pasta de dados (D): C:\\SIRCA_8\\ARQ2011\\\r' "$work/info.out"
check "and names the host's fbclient.dll it could not load (exit $status)" \
  grep -qF 'C:\SIRCA_8\fbclient.dll: ' "$work/info.err"
wine 'C:\SIRCA_8\sigap-desinstalar.exe' /S
wineserver -w
check "the uninstaller removes ours and keeps the host's" \
  test "$(cd "$drive/SIRCA_8" && ls | tr '\n' ' ')" = "fbclient.dll sirca.ini "
check "and the Start-menu entry" test ! -e "$menu"
check "host_kept after uninstalling" host_kept
# A file of ours already in a folder, not from a previous installation, stops it.
mkdir -p "$drive/OUTRO"
printf 'do sistema' >"$drive/OUTRO/Qt6Core.dll"
status=0
wine "$setup" /S '/D=C:\OUTRO' || status=$?
check "an installation that would replace a host file stops (exit $status), copying nothing" \
  test "$status" = 2 -a "$(ls "$drive/OUTRO")" = Qt6Core.dll
rm -rf "$drive/OUTRO" "$drive/SIRCA_8"

echo "windows: $passed passed, $failed failed"
[ "$failed" = 0 ]
