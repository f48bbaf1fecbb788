; The Windows installer, crunchtime-setup.exe, made by makensis on Linux
; (cmake/windows.cmake passes the defines below). It installs for the
; player alone, so it needs no administrator: the program in
; %LOCALAPPDATA%\Programs\crunchtime, a Start menu entry, and an entry in
; Apps & features with the uninstaller. installed.txt beside the program
; tells it to keep the best score in %APPDATA%\crunchtime, which the
; uninstaller leaves to the player.
;   VERSION  the game's version      EXE     crunchtime.exe
;   SRC      the source tree         OUTFILE the installer to write

; 64-bit like the game it installs (and Wine's wine64 runs only those).
Target amd64-unicode
SetCompressor /SOLID lzma
; The same bytes from the same input.
SetDateSave off

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\crunchtime"

Name "crunchtime"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\crunchtime"
Icon "${SRC}\pkg\windows\crunchtime.ico"
UninstallIcon "${SRC}\pkg\windows\crunchtime.ico"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "crunchtime"
VIAddVersionKey "FileDescription" "crunchtime installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "The crunchtime developers"
VIAddVersionKey "LegalCopyright" "The crunchtime developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=crunchtime.exe" "${EXE}"
  File "${SRC}\pkg\windows\README.txt"
  SetOutPath "$INSTDIR\gfx"
  File "${SRC}\gfx\*.bmp"
  SetOutPath "$INSTDIR\sfx"
  File "${SRC}\sfx\*.wav"
  SetOutPath "$INSTDIR"

  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "crunchtime was installed here: your best score is kept in$\r$\n"
  FileWrite $0 "$APPDATA\crunchtime\highscore.txt, which uninstalling leaves.$\r$\n"
  FileClose $0

  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\crunchtime.lnk" "$INSTDIR\crunchtime.exe" "" \
    "$INSTDIR\crunchtime.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "crunchtime"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The crunchtime developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\crunchtime.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\crunchtime.lnk"
  RMDir /r "$INSTDIR\gfx"
  RMDir /r "$INSTDIR\sfx"
  Delete "$INSTDIR\crunchtime.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: anything else there is the player's.
  RMDir "$INSTDIR"

  ; The best score is the player's and stays; the lock beside it, a
  ; temporary an interrupted write left and the run kept for the next
  ; start are ours.
  Delete "$APPDATA\crunchtime\highscore.txt.lock"
  Delete "$APPDATA\crunchtime\highscore.txt.tmp*"
  Delete "$APPDATA\crunchtime\run.txt"
  Delete "$APPDATA\crunchtime\run.txt.lock"
  Delete "$APPDATA\crunchtime\run.txt.tmp*"
  Delete "$APPDATA\crunchtime\sound.txt"
  Delete "$APPDATA\crunchtime\sound.txt.lock"
  Delete "$APPDATA\crunchtime\sound.txt.tmp*"
  RMDir "$APPDATA\crunchtime"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
