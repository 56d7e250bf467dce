; The Windows installer of Parsetta, made by makensis from CMakeLists.txt beside this file. It
; puts the files of FILES (an .nsh that CMake writes, with the macros InstallFiles and
; RemoveFiles) into the folder the user chooses; with WINDOW (the window's program, relative to
; that folder) it adds a Start-menu entry and opens .trd documents with the window. Its
; uninstaller, registered in Add/Remove Programs, takes all of it away again. /S runs either
; without a question.
;   makensis -DVERSION=X.Y.Z -DFILES=files.nsh -DOUTFILE=setup.exe [-DWINDOW=bin\parsetta.exe]
;            parsetta.nsi

Target amd64-unicode
SetCompressor /SOLID lzma

!include "LogicLib.nsh"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Parsetta"
!define PROG_ID "Parsetta.Document"
!define SHORTCUT "$SMPROGRAMS\Parsetta.lnk"
; Explorer's notice that file associations changed (SHCNE_ASSOCCHANGED).
!define NOTIFY_ASSOCIATIONS "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

Name "Parsetta ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Parsetta"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; For every user: the files under Program Files, the keys under HKEY_LOCAL_MACHINE.
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Parsetta"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Parsetta ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "Parsetta maintainers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Parsetta"
  SetShellVarContext all
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

!ifdef WINDOW
  ; The window saves convert.ini in the folder it starts in: the user's own, not Program Files,
  ; which users may not write to. $OUTDIR is the shortcut's working folder.
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${WINDOW}" "" "$INSTDIR\${WINDOW}" 0 SW_SHOWNORMAL "" \
    "Convert Tovarel word-processor documents (.trd) into Unicode HTML pages"
  WriteRegStr HKLM "Software\Classes\.trd" "" "${PROG_ID}"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}" "" "Tovarel document"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\${WINDOW},0"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\shell\open\command" "" \
    '"$INSTDIR\${WINDOW}" "%1"'
  System::Call "${NOTIFY_ASSOCIATIONS}"
!endif

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Parsetta"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
!ifdef WINDOW
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${WINDOW},0"
!endif
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only the files installed, and their folders once empty: whatever else the user keeps there
  ; stays.
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "${SHORTCUT}"
  ; .trd is left alone when another program has taken it over since.
  ReadRegStr $0 HKLM "Software\Classes\.trd" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue HKLM "Software\Classes\.trd" ""
    DeleteRegKey /ifempty HKLM "Software\Classes\.trd"
  ${EndIf}
  DeleteRegKey HKLM "Software\Classes\${PROG_ID}"
  System::Call "${NOTIFY_ASSOCIATIONS}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
