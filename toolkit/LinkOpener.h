// How a followed link leaves the program: the shell opens an address, and,
// where the shell cannot, the command registered for web pages is started.
// Declared here for the toolkit and the windows of the application; each
// program links one implementation of its own, chosen by name in the build
// (app/links/): the product opens and starts for real, while the loopback
// program and the test programs note every call instead, so that no browser
// starts and no address leaves the machine.
#pragma once

#include "afx.h"

#include <shellapi.h>

// ShellExecuteW's shape and result: above 32 when the link was opened.
HINSTANCE ShellOpenLink(HWND hWnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd);

// The same for a ShellExecuteExW request (the icon buttons' pages): TRUE when
// it was opened, with hInstApp set.
BOOL ShellExecuteLink(SHELLEXECUTEINFOW* pInfo);

// Starts a command line as a process; TRUE when it started.
BOOL StartLinkCommand(LPCWSTR pszCommandLine);

// The command line that opens sUrl with a registered open command: the
// command is cut before its "%1" placeholder (the quoted one first) and the
// address follows in double quotes, its own quotes escaped, so that a blank or
// a quote in it cannot split it into further arguments.
CString CommandWithUrl(const CString& sCommand, const CString& sUrl);

// Where the recording implementation notes each call, in the current
// directory: one line of TAB-separated fields (operation, file, parameters,
// directory, show command, owner window in hexadecimal, and the request's
// SEE_MASK_ flags in hexadecimal, 0 for a plain open), CR LF at the end.
// A note that cannot be written fails the call, as the shell fails it.
#define LINK_RECORD_FILE L"links.log"
// Started commands are noted apart, with the operation "start" and the
// command line as the file, so that a test can tell a fallback start from
// the open that failed before it.
#define LINK_START_RECORD_FILE L"starts.log"
