// The product opens its links with the shell and starts the registered
// browser with CreateProcessW.
#include "toolkit/LinkOpener.h"

#include <vector>

HINSTANCE ShellOpenLink(HWND hWnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd)
{
    return ShellExecuteW(hWnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
}

BOOL ShellExecuteLink(SHELLEXECUTEINFOW* pInfo)
{
    return ShellExecuteExW(pInfo);
}

BOOL StartLinkCommand(LPCWSTR pszCommandLine)
{
    if (pszCommandLine == NULL || *pszCommandLine == 0)
        return FALSE;
    // CreateProcessW may write into its command line, so it gets a copy.
    std::vector<wchar_t> buf(pszCommandLine, pszCommandLine + lstrlenW(pszCommandLine) + 1);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(NULL, buf.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return FALSE;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return TRUE;
}
