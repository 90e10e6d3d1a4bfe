; The programs' folder on the user's own PATH (HKCU\Environment) at install,
; and off it again at uninstall. Other entries stay as they are, in order.
; StrStr and un.StrStr are the installer template's own.
!include WinMessages.nsh

!define JOKES_PROGRAMS "$INSTDIR\bin"

; Consoles started from now on, and Explorer, read the new PATH.
!macro JOKES_ANNOUNCE_PATH
  SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

Function AddToUserPath
  ReadRegStr $0 HKCU "Environment" "Path"
  Push ";$0;"
  Push ";${JOKES_PROGRAMS};"
  Call StrStr
  Pop $1
  StrCmp $1 "" 0 done
  StrCmp $0 "" 0 append
  WriteRegExpandStr HKCU "Environment" "Path" "${JOKES_PROGRAMS}"
  Goto changed
  append:
  WriteRegExpandStr HKCU "Environment" "Path" "$0;${JOKES_PROGRAMS}"
  changed:
  !insertmacro JOKES_ANNOUNCE_PATH
  done:
FunctionEnd

Function un.RemoveFromUserPath
  ReadRegStr $0 HKCU "Environment" "Path"
  ; Between separators every entry, the first and the last too, reads alike.
  StrCpy $0 ";$0;"
  Push $0
  Push ";${JOKES_PROGRAMS};"
  Call un.StrStr
  Pop $1
  StrCmp $1 "" done
  ; What stands before the entry, then what follows it from its closing ";".
  StrLen $2 $0
  StrLen $3 $1
  IntOp $2 $2 - $3
  StrCpy $4 $0 $2
  StrLen $5 ";${JOKES_PROGRAMS}"
  StrCpy $1 $1 "" $5
  StrCpy $0 "$4$1"
  ; The separators added around the whole go again.
  StrCpy $0 $0 "" 1
  StrCpy $0 $0 -1
  StrCmp $0 "" 0 keep
  DeleteRegValue HKCU "Environment" "Path"
  Goto changed
  keep:
  WriteRegExpandStr HKCU "Environment" "Path" "$0"
  changed:
  !insertmacro JOKES_ANNOUNCE_PATH
  done:
FunctionEnd
