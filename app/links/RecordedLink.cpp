// The loopback program and the tests note each link in links.log instead of
// opening it, and each command instead of starting it: nothing leaves the
// machine, even when the note cannot be written.
#include "toolkit/LinkOpener.h"

#include <stdio.h>
#include <wchar.h>

#include <string>

namespace {

std::string Utf8(LPCWSTR psz)
{
    if (psz == NULL || *psz == 0)
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, psz, -1, NULL, 0, NULL, NULL);
    if (n <= 1)
        return std::string();
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, psz, -1, &s[0], n, NULL, NULL);
    s.resize(static_cast<size_t>(n - 1));
    return s;
}

// Appends one line to the record; false when it could not be written whole.
bool Note(LPCWSTR pszFile, const std::string& line)
{
    HANDLE h = CreateFileW(pszFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD nWritten = 0;
    BOOL bWritten = WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &nWritten, NULL);
    CloseHandle(h);
    return bWritten && nWritten == line.size();
}

// One opened link; fMask is the request's SEE_MASK_ flags, 0 for a plain open.
HINSTANCE NoteOpen(HWND hWnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                   INT nShowCmd, ULONG fMask)
{
    char szTail[64];
    snprintf(szTail, sizeof(szTail), "\t%d\t%llx\t%lx\r\n", nShowCmd,
             static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hWnd)), static_cast<unsigned long>(fMask));
    std::string line =
        Utf8(lpOperation) + "\t" + Utf8(lpFile) + "\t" + Utf8(lpParameters) + "\t" + Utf8(lpDirectory) + szTail;
    // What the shell returns: above 32 for success.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(Note(LINK_RECORD_FILE, line) ? 42 : SE_ERR_ACCESSDENIED));
}

}  // namespace

HINSTANCE ShellOpenLink(HWND hWnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd)
{
    return NoteOpen(hWnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd, 0);
}

BOOL ShellExecuteLink(SHELLEXECUTEINFOW* pInfo)
{
    if (pInfo == NULL || pInfo->cbSize != sizeof(*pInfo))
        return FALSE;
    pInfo->hInstApp = NoteOpen(pInfo->hwnd, pInfo->lpVerb, pInfo->lpFile, pInfo->lpParameters, pInfo->lpDirectory,
                               pInfo->nShow, pInfo->fMask);
    return reinterpret_cast<INT_PTR>(pInfo->hInstApp) > 32;
}

BOOL StartLinkCommand(LPCWSTR pszCommandLine)
{
    if (pszCommandLine == NULL || *pszCommandLine == 0)
        return FALSE;
    return Note(LINK_START_RECORD_FILE, "start\t" + Utf8(pszCommandLine) + "\t\t\t0\t0\t0\r\n") ? TRUE : FALSE;
}
