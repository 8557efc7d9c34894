// The registry-key guard: opening, closing and the two reads.
#include "AfxRegistry.h"

LONG CRegKeyReader::Open(HKEY hParent, LPCWSTR pszSubKey, REGSAM samDesired)
{
    // Closing first means a failed open leaves no key held, not the one held before.
    Close();
    HKEY hKey = NULL;
    const LONG nStatus = ::RegOpenKeyExW(hParent, pszSubKey, 0, samDesired, &hKey);
    // The handle is kept only on success, so m_hKey stays NULL after a failure.
    if (nStatus == ERROR_SUCCESS)
        m_hKey = hKey;
    return nStatus;
}

void CRegKeyReader::Close()
{
    if (m_hKey != NULL)
        ::RegCloseKey(m_hKey);
    // Resetting to NULL makes a second Close, or the destructor after Close, do nothing.
    m_hKey = NULL;
}

HKEY CRegKeyReader::Detach()
{
    HKEY hKey = m_hKey;
    // After detaching, the guard's destructor no longer closes the key.
    m_hKey = NULL;
    return hKey;
}

LONG CRegKeyReader::EnumKey(DWORD dwIndex, LPWSTR pszName, DWORD* pcchName) const
{
    return ::RegEnumKeyExW(m_hKey, dwIndex, pszName, pcchName, NULL, NULL, NULL, NULL);
}

LONG CRegKeyReader::QueryValue(LPCWSTR pszName, DWORD* pdwType, BYTE* pData, DWORD* pcbData) const
{
    return ::RegQueryValueExW(m_hKey, pszName, NULL, pdwType, pData, pcbData);
}
