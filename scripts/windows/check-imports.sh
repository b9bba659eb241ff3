#!/usr/bin/env bash
# Fails when a program or DLL in the folder $1 imports a DLL that is neither
# shipped in it nor part of Windows.
set -euo pipefail
stage="${1:?folder}"
shipped=$(find "$stage" -iname '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z')
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|ws2_32|msvcrt|uxtheme|dwmapi|imm32|winmm|version|netapi32|userenv|shcore|setupapi|wtsapi32|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|dcomp|authz|mpr|crypt32|secur32|bcrypt|ntdll|opengl32|shlwapi|api-ms-win-.*)\.dll$|^winspool\.drv$'
bad=0
while IFS= read -r -d '' f; do
  while read -r dll; do
    lower=$(tr 'A-Z' 'a-z' <<<"$dll")
    if ! grep -qxF "$lower" <<<"$shipped" && ! grep -qE "$system" <<<"$lower"; then
      echo "missing: ${f#"$stage"/} imports $dll" >&2
      bad=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$stage" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
exit $bad
