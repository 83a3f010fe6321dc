; The Windows installer: both programs, the guide, the manual pages and the
; licences under Program Files (64-bit), a Start-menu folder, an entry in
; Apps & features, and an uninstaller that takes all of it away again.
;
; makensis -DVERSION=x.y.z -DSTAGE=<folder of the zip's files> -DOUTFILE=<setup.exe> installer.nsi
; (make windows-installer)

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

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

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "MIT licence"

LicenseData "${STAGE}\LICENSE.txt"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Per machine: the Start-menu folder of all users, the registry's 64-bit view.
Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "${STAGE}\tarvo.exe"
  File "${STAGE}\belko.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\tarvo.txt"
  File "${STAGE}\belko.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\runtime-notices.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Each program straight from its entry: Windows makes a console window
  ; for it alone, which the program makes 80 x 25 when it is smaller.
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\TARVO.lnk" "$INSTDIR\tarvo.exe" "" "$INSTDIR\tarvo.exe" 0 \
    SW_SHOWNORMAL "" "Gas-well analysis by the P/Z method"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\BELKO.lnk" "$INSTDIR\belko.exe" "" "$INSTDIR\belko.exe" 0 \
    SW_SHOWNORMAL "" "Oil-well decline and economics"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Read me.lnk" "$INSTDIR\README.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Licences.lnk" "$INSTDIR\runtime-notices.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\tarvo.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" 2048
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}\TARVO.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\BELKO.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Read me.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Licences.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  Delete "$INSTDIR\tarvo.exe"
  Delete "$INSTDIR\belko.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\tarvo.txt"
  Delete "$INSTDIR\belko.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\runtime-notices.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: files a user put there stay.
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
