; The SIGAP installer: the programs and what they need, into the host's folder
; (C:\SIRCA_8\ unless chosen otherwise), a Start-menu entry and an uninstaller.
; The host's own files (sirca.ini, fbclient.dll, its programs) are never
; overwritten nor removed: a file of ours that is already there and was not put
; there by a previous installation stops the installation before anything is
; copied, and the uninstaller removes only the files listed here.
; makensis -DVERSION=1.0.0.0 -DSTAGE=<folder> -DLIST=<file list .nsh> -DOUTFILE=<setup.exe>
; 64-bit like the programs (and runnable where only 64-bit Wine is installed).
Target amd64-unicode
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "${LIST}"

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\SIGAP"
!define UNINSTALLER "sigap-desinstalar.exe"

Name "SIGAP ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "C:\SIRCA_8"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1046 "ProductName" "SIGAP"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do SIGAP"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "LegalCopyright" "SIGAP"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Var upgrade

!macro RefuseHostFile FILE
  ${If} $upgrade != 1
  ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
    MessageBox MB_ICONSTOP "O arquivo $INSTDIR\${FILE} já existe e não foi instalado pelo SIGAP. A instalação foi interrompida para não substituí-lo; escolha outra pasta." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
!macroend
!macro InstallFile FILE
  File "/oname=$INSTDIR\${FILE}" "${STAGE}/${FILE}"
!macroend
!macro MakeDir DIR
  CreateDirectory "$INSTDIR\${DIR}"
!macroend
!macro RemoveFile FILE
  Delete "$INSTDIR\${FILE}"
!macroend
!macro RemoveDir DIR
  RMDir "$INSTDIR\${DIR}" ; only when empty
!macroend

Section "SIGAP"
  SetShellVarContext all
  ; Files of ours already there are replaced only when this folder holds a previous SIGAP.
  StrCpy $upgrade 0
  ReadRegStr $0 HKLM "${UNINST_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
  ${AndIf} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    StrCpy $upgrade 1
  ${EndIf}
  !insertmacro SIGAP_FILES RefuseHostFile
  !insertmacro RefuseHostFile "${UNINSTALLER}"

  SetOutPath "$INSTDIR"
  !insertmacro SIGAP_DIRS MakeDir
  !insertmacro SIGAP_FILES InstallFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortCut "$SMPROGRAMS\SIGAP.lnk" "$INSTDIR\sigap-desktop.exe"

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "SIGAP"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !insertmacro SIGAP_FILES RemoveFile
  !insertmacro SIGAP_DIRS RemoveDir
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\SIGAP.lnk"
  DeleteRegKey HKLM "${UNINST_KEY}"
  RMDir "$INSTDIR" ; the host's folder stays while it holds anything
SectionEnd
