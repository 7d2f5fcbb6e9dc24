; The setup program: the program folder of the zip, installed for the user alone (the program
; writes its settings beside itself, so not under Program Files and without administrator
; rights), with a Start-menu entry, an optional desktop shortcut and an uninstaller in the
; system's list of programs. Installing over an earlier version keeps opt\; the uninstaller
; keeps it too unless asked (/REMOVEOPT when silent).
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.1 -DVERSION4=1.1.0.0 -DSTAGE=FOLDER -DICON=ICO
;            -DREMOVE_FILES=NSH -DOUTFILE=EXE scoreboard.nsi
; 64 bits like the program, and Unicode.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!define PRODUCT "岚朔记分牌"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\scoreboard"
!define SHORTCUT "${PRODUCT}.lnk"

Name "${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!include MUI2.nsh
!include FileFunc.nsh
!include "${REMOVE_FILES}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\scoreboard.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"

; Windows does not let a running program's file be opened for writing: the program is to be
; closed before its files are replaced or removed (silently: the setup ends with code 2).
!macro RefuseWhileRunning un
Function ${un}RefuseWhileRunning
  retry:
  IfFileExists "$INSTDIR\scoreboard.exe" 0 done
  ClearErrors
  FileOpen $0 "$INSTDIR\scoreboard.exe" a
  IfErrors 0 closed
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT}正在运行。请先关闭它，再点“重试”。" /SD IDCANCEL IDRETRY retry
  Abort
  closed:
  FileClose $0
  done:
FunctionEnd
!macroend
!insertmacro RefuseWhileRunning ""
!insertmacro RefuseWhileRunning "un."

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  Call RefuseWhileRunning
  SetOutPath "$INSTDIR"
  File /r /x opt "${STAGE}\*"
  ; The operator's settings and team names of an earlier installation stay as they are.
  SetOutPath "$INSTDIR\opt"
  SetOverwrite off
  File "${STAGE}\opt\*"
  SetOverwrite on
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; A shortcut starts the program in the folder that is current when the shortcut is made.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\scoreboard.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\scoreboard.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "桌面快捷方式" SectionDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\scoreboard.exe"
SectionEnd

Section "un.${PRODUCT}" SectionUninstallProgram
  SectionIn RO
  Call un.RefuseWhileRunning
  !insertmacro RemoveProgramFiles
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$DESKTOP\${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.同时删除设置、队名和得分记录（opt 文件夹）" SectionUninstallSettings
  RMDir /r "$INSTDIR\opt"
SectionEnd

; Last: the folder goes only when nothing of the operator's is left in it.
Section "-un.folder"
  RMDir "$INSTDIR"
SectionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEOPT" $1
  IfErrors +2
    SectionSetFlags ${SectionUninstallSettings} ${SF_SELECTED}
FunctionEnd
