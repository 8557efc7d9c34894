// The guard for registry keys. The program only ever reads the registry
// (Firefox's install location, the browser registered for web pages), so the
// guard offers reading and nothing else, and closes its key exactly once.
#pragma once

#include <winsock2.h>  // first, or windows.h brings the old winsock.h
#include <windows.h>

class CRegKeyReader
{
public:
    CRegKeyReader() = default;
    // Takes over a key opened elsewhere; it is closed with the guard.
    explicit CRegKeyReader(HKEY hKey) : m_hKey(hKey) {}
    ~CRegKeyReader() { Close(); }
    CRegKeyReader(const CRegKeyReader&) = delete;
    CRegKeyReader& operator=(const CRegKeyReader&) = delete;

    HKEY GetHandle() const { return m_hKey; }
    bool IsOpen() const { return m_hKey != NULL; }

    // Opens pszSubKey under hParent with the access asked, after closing the
    // key held so far. Returns the Win32 status; on failure no key is held.
    LONG Open(HKEY hParent, LPCWSTR pszSubKey, REGSAM samDesired = KEY_READ);
    // RegEnumKeyExW and RegQueryValueExW on the key: the Win32 status.
    LONG EnumKey(DWORD dwIndex, LPWSTR pszName, DWORD* pcchName) const;
    LONG QueryValue(LPCWSTR pszName, DWORD* pdwType, BYTE* pData, DWORD* pcbData) const;
    void Close();
    // Hands the key over to the caller, who closes it.
    HKEY Detach();

private:
    HKEY m_hKey = NULL;
};
