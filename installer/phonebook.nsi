; The installer of the phonebook editor: a per-user install of the release
; folder. Built by the release target:
;   makensis -DRELEASE_FOLDER=... -DOUTFILE=... -DVERSION=... -DICON=... phonebook.nsi
;
; Per user, never elevated: the program writes only under HKCU and its own
; folder, so nothing here needs administrator rights or touches HKLM.
; The uninstaller deletes the files it installed one by one and removes only
; folders left empty; it never deletes a folder with what is inside, so a
; user's own files in the install folder (a phonebook saved there, say)
; survive, and so does anything in a folder chosen by mistake with /D=.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma
; No copyright line in the version information, and no warning for it.
!pragma warning disable 9100
; A locked file (the editor still running) stops the install rather than
; leaving a mix of old and new files.
AllowSkipFiles off

!ifndef RELEASE_FOLDER | OUTFILE | VERSION
  !error "RELEASE_FOLDER, OUTFILE and VERSION must be defined"
!endif

!define PRODUCT "Corvane Phonebook"
!define PUBLISHER "Corvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\CorvanePhonebook"
!define LANGUAGE_DATA "Corvane\Language Data\V5.0"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; A reinstall goes where the last one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"

!ifdef ICON
  !define MUI_ICON "${ICON}"
!endif
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The program's two languages; the installer follows the user's.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Hebrew"

LangString EditorRunning ${LANG_ENGLISH} "The phonebook editor is running from $INSTDIR. Close it and try again."
LangString EditorRunning ${LANG_HEBREW} "עורך ספר הטלפונים פועל מתוך $INSTDIR. סגרו אותו ונסו שוב."
LangString FilesLeft ${LANG_ENGLISH} "Some files of the phonebook editor are in use and were not removed. Close the programs that use them and run the uninstaller again."
LangString FilesLeft ${LANG_HEBREW} "חלק מקבצי עורך ספר הטלפונים בשימוש ולא הוסרו. סגרו את התוכניות שמשתמשות בהם והפעילו שוב את הסרת ההתקנה."

; What is installed, file by file; the uninstaller removes the same list.
!macro InstalledFiles DO
  !insertmacro ${DO} "" "phonebook.exe"
  !insertmacro ${DO} "" "cvnpbdb.dll"
  !insertmacro ${DO} "" "pbtool.exe"
  !insertmacro ${DO} "" "README.txt"
  !insertmacro ${DO} "\${LANGUAGE_DATA}\en-US" "cvntext.dll"
  !insertmacro ${DO} "\${LANGUAGE_DATA}\he-IL" "cvntext.dll"
!macroend

!macro InstallFile FOLDER NAME
  SetOutPath "$INSTDIR${FOLDER}"
  File "/oname=${NAME}" "${RELEASE_FOLDER}${FOLDER}\${NAME}"
!macroend

Var FilesLeft

!macro RemoveFile FOLDER NAME
  Delete "$INSTDIR${FOLDER}\${NAME}"
  ${If} ${FileExists} "$INSTDIR${FOLDER}\${NAME}"
    StrCpy $FilesLeft 1
  ${EndIf}
!macroend

Section "Install"
  ; Upgrading over a running editor would fail half-way: stop first.
  ${If} ${FileExists} "$INSTDIR\phonebook.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\phonebook.exe" a
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(EditorRunning)" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    FileClose $0
  ${EndIf}

  !insertmacro InstalledFiles InstallFile
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Working folder of the shortcut: $INSTDIR (the current output path).
  CreateShortcut "${SHORTCUT}" "$INSTDIR\phonebook.exe" "" "$INSTDIR\phonebook.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\phonebook.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ; The editor first: while it runs nothing is removed at all.
  Delete "$INSTDIR\phonebook.exe"
  ${If} ${FileExists} "$INSTDIR\phonebook.exe"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(EditorRunning)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}

  StrCpy $FilesLeft 0
  !insertmacro InstalledFiles RemoveFile
  ; Only folders that are now empty; RMDir without /r leaves any other.
  RMDir "$INSTDIR\${LANGUAGE_DATA}\en-US"
  RMDir "$INSTDIR\${LANGUAGE_DATA}\he-IL"
  RMDir "$INSTDIR\${LANGUAGE_DATA}"
  RMDir "$INSTDIR\Corvane\Language Data"
  RMDir "$INSTDIR\Corvane"

  ; With a file left behind the uninstaller, its entry and the shortcut stay,
  ; so the user can finish the job later.
  ${If} $FilesLeft == 1
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(FilesLeft)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}

  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
