; The Windows installer: both programs, the guide, the manual pages, the
; licences and the examples under Program Files (64-bit), the examples
; copied into the user's Documents as well, a Start-menu folder, an entry in
; Apps & features, the folder on this user's PATH if asked, and an
; uninstaller that takes all of it away again (the examples in Documents
; are the user's and stay).
;
; makensis -DVERSION=x.y.z -DSTAGE=<folder of the zip's files> -DOUTFILE=<setup.exe> installer.nsi
; (make windows-installer)
;
; Silent use, for scripts:
;   setup.exe /S [/PATH=1] [/D=FOLDER]   installs (the folder of an earlier
;                                        install unless /D= says otherwise)
;   uninstall.exe /S _?=FOLDER           uninstalls, and returns when done

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include StrFunc.nsh
!include WinMessages.nsh

${StrStr}
${StrRep}
${UnStrRep}

!ifndef VERSION
  !error "VERSION is not defined"
!endif
!ifndef STAGE
  !error "STAGE is not defined"
!endif
!ifndef OUTFILE
  !error "OUTFILE is not defined"
!endif

!define PRODUCT "TARVO and BELKO"
!define PUBLISHER "The TARVO and BELKO maintainers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TarvoBelko"
; How long a silent uninstall waits for a program running from the folder
; to end, in half seconds, before it gives up with status 2.
!define RUNNING_WAIT 40

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; A second install offers (and with /S takes) the folder of the first.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
Icon "tarvo.ico"
UninstallIcon "tarvo.ico"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright © 2026 ${PUBLISHER}"

LicenseData "${STAGE}\LICENSE.txt"
Page license
Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; --- A program running from the folder ---------------------------------------
; A running program's file cannot be opened for writing: while one is, the
; folder is not touched. With pages, the user is told and asked to close it;
; silent, the installer or uninstaller waits for it to end, and gives up
; with status 2 when it does not.
!macro RUNNING_CHECK prefix
Function ${prefix}WaitWhileAProgramRuns
  StrCpy $R8 0
  again:
  StrCpy $R9 ""
  ${If} ${FileExists} "$INSTDIR\tarvo.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\tarvo.exe" a
    ${If} ${Errors}
      StrCpy $R9 "TARVO (tarvo.exe)"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
  ${If} $R9 == ""
  ${AndIf} ${FileExists} "$INSTDIR\belko.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\belko.exe" a
    ${If} ${Errors}
      StrCpy $R9 "BELKO (belko.exe)"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
  ${If} $R9 == ""
    Return
  ${EndIf}
  DetailPrint "$R9 is running from $INSTDIR: waiting for it to end"
  ${If} ${Silent}
    IntOp $R8 $R8 + 1
    ${If} $R8 <= ${RUNNING_WAIT}
      Sleep 500
      Goto again
    ${EndIf}
  ${Else}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "$R9 is running from$\r$\n$INSTDIR$\r$\n$\r$\nEnd it, then choose Retry. Cancel leaves everything as it is." \
      IDRETRY again
  ${EndIf}
  DetailPrint "$R9 is still running: nothing was changed"
  SetErrorLevel 2
  Quit
FunctionEnd
!macroend
!insertmacro RUNNING_CHECK ""
!insertmacro RUNNING_CHECK "un."

; --- This user's PATH ---------------------------------------------------------
; The folder is added to the user's own Path (HKCU\Environment) once, and
; taken out again by the uninstaller; the rest of the Path stays as it was.
!macro PATH_EDIT prefix strings
Function ${prefix}TakeOutOfPath
  ReadRegStr $0 HKCU "Environment" "Path"
  ${If} $0 == ""
    Return
  ${EndIf}
  ${${strings}StrRep} $1 ";$0;" ";$INSTDIR;" ";"
  ; The ends put on above, taken off again.
  StrCpy $1 $1 "" 1
  StrCpy $1 $1 -1
  ${If} $1 != $0
    ${If} $1 == ""
      DeleteRegValue HKCU "Environment" "Path"
    ${Else}
      WriteRegExpandStr HKCU "Environment" "Path" $1
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
FunctionEnd
!macroend
!insertmacro PATH_EDIT "" ""
!insertmacro PATH_EDIT "un." "Un"

; --- Installing -----------------------------------------------------------------
Var previous

Section "TARVO and BELKO" SectionPrograms
  SectionIn RO
  Call WaitWhileAProgramRuns
  ; Installed before in another folder: that copy is uninstalled first, so
  ; that one copy, one Apps entry and one Start-menu folder remain.
  ReadRegStr $previous HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $previous != ""
  ${AndIf} $previous != $INSTDIR
  ${AndIf} ${FileExists} "$previous\uninstall.exe"
    DetailPrint "Uninstalling the copy in $previous"
    ExecWait '"$previous\uninstall.exe" /S _?=$previous' $0
    Delete "$previous\uninstall.exe"
    RMDir "$previous"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${STAGE}\tarvo.exe"
  File "${STAGE}\belko.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\tarvo.txt"
  File "${STAGE}\belko.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\runtime-notices.txt"
  SetOutPath "$INSTDIR\examples"
  File "${STAGE}\examples\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The examples where the user can write, in the user's own Documents: a
  ; file already there (from an earlier install, perhaps changed) is kept.
  SetShellVarContext current
  SetOutPath "$DOCUMENTS\${PRODUCT}"
  SetOverwrite off
  File "${STAGE}\examples\*.*"
  SetOverwrite on
  SetShellVarContext all
  SetOutPath "$INSTDIR"

  ; Each program straight from its entry: Windows makes a console window
  ; for it alone, which the program makes 80 x 25 when it is smaller. It
  ; starts in the examples' folder in Documents.
  RMDir /r "$SMPROGRAMS\${PRODUCT}"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  SetShellVarContext current
  StrCpy $1 "$DOCUMENTS\${PRODUCT}"
  SetShellVarContext all
  SetOutPath $1
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\TARVO.lnk" "$INSTDIR\tarvo.exe" "" "$INSTDIR\tarvo.exe" 0 \
    SW_SHOWNORMAL "" "Gas-well analysis by the P/Z method"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\BELKO.lnk" "$INSTDIR\belko.exe" "" "$INSTDIR\belko.exe" 0 \
    SW_SHOWNORMAL "" "Oil-well decline and economics"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Read me.lnk" "$INSTDIR\README.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Examples.lnk" "$1"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Licence.lnk" "$INSTDIR\LICENSE.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Runtime notices.lnk" "$INSTDIR\runtime-notices.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\tarvo.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S _?=$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the folder holds, in KiB, as Apps & features shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $2 $3
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Add the programs to PATH (for this user)" SectionPath
  ReadRegStr $0 HKCU "Environment" "Path"
  ${StrStr} $1 ";$0;" ";$INSTDIR;"
  ${If} $1 == ""
    ${If} $0 == ""
      WriteRegExpandStr HKCU "Environment" "Path" "$INSTDIR"
    ${Else}
      WriteRegExpandStr HKCU "Environment" "Path" "$0;$INSTDIR"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "AddedToPath" 1
SectionEnd

; A reinstall that leaves PATH out takes out what an earlier one put in.
Section "-PATH as chosen"
  ${IfNot} ${SectionIsSelected} ${SectionPath}
    Call TakeOutOfPath
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "AddedToPath" 0
  ${EndIf}
SectionEnd

; Per machine: the Start-menu folder of all users, the registry's 64-bit
; view. PATH: /PATH=1 adds the folder, /PATH=0 leaves it out; without
; either, a reinstall keeps the earlier choice, and a first install adds it
; with pages (the box ticked) and leaves it out silent.
Function .onInit
  SetShellVarContext all
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH=" $1
  ${If} ${Errors}
    ClearErrors
    ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "AddedToPath"
    ${If} ${Errors}
      ${If} ${Silent}
        StrCpy $1 0
      ${Else}
        StrCpy $1 1
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $1 != "1"
    !insertmacro UnselectSection ${SectionPath}
  ${EndIf}
FunctionEnd

; --- Uninstalling -----------------------------------------------------------------
Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Uninstall"
  Call un.WaitWhileAProgramRuns
  RMDir /r "$SMPROGRAMS\${PRODUCT}"

  Delete "$INSTDIR\tarvo.exe"
  Delete "$INSTDIR\belko.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\tarvo.txt"
  Delete "$INSTDIR\belko.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\runtime-notices.txt"
  ; Each example installed, by name (the list is made from the staged
  ; folder when the installer is built), so that a file a user put there stays.
  !include "${EXAMPLES_LIST}"
  RMDir "$INSTDIR\examples"

  Call un.TakeOutOfPath
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The uninstaller's own file: NSIS's copy of it in %TEMP% (the
  ; uninstaller started without _?=), or, run in place, uninstall.exe in
  ; the folder. A running program's file cannot be deleted, so a hidden cmd
  ; deletes it, and the folder when empty (files a user put there stay),
  ; once this has ended.
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $EXEDIR == $INSTDIR
    StrCpy $0 "$INSTDIR"
  ${Else}
    StrCpy $0 "$EXEDIR"
  ${EndIf}
  ; Started outside the folder, so that neither holds it.
  SetOutPath "$TEMP"
  ExecShell "" "$SYSDIR\cmd.exe" \
    '/d /c for /l %i in (1,1,30) do @(if exist "$EXEPATH" ( ping -n 2 127.0.0.1 > nul & del /f /q "$EXEPATH" 2> nul ) ) & rmdir "$0" 2> nul' \
    SW_HIDE
SectionEnd
