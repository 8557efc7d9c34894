// Hit tests and animation ticks on a layout's records, and the registry read
// behind following a link.
#include "toolkit/MarkupHot.h"

#include "AfxRegistry.h"

#include <algorithm>

int FindAreaAt(const std::vector<HtmlArea>& areas, POINT pt)
{
    // The right and bottom edges count as inside; the first area recorded wins.
    for (size_t i = 0; i < areas.size(); ++i) {
        const HtmlArea& area = areas[i];
        if (pt.x >= area.left && pt.x <= area.right && pt.y >= area.top && pt.y <= area.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL StepAnimations(std::vector<HtmlAnimation>& animations)
{
    BOOL bMoved = FALSE;
    for (HtmlAnimation& animation : animations) {
        if (animation.nFrameCount <= 0)
            continue;
        if (++animation.nTick < animation.nTicksPerFrame)
            continue;
        animation.nTick = 0;
        if (++animation.nFrame >= animation.nFrameCount)
            animation.nFrame = 0;
        bMoved = TRUE;
    }
    return bMoved;
}

LONG ReadDefaultValue(HKEY hKey, CString& sValue)
{
    // The caller hands the key over: it is closed on every path.
    CRegKeyReader key(hKey);
    sValue.Empty();
    LONG nStatus = ERROR_INVALID_HANDLE;
    // The value is read into a buffer of the size the key reports; a value
    // that grows in between is asked for again.
    for (int nTry = 0; hKey != NULL && nTry < 3; ++nTry) {
        DWORD dwType = 0;
        DWORD cb = 0;
        nStatus = ::RegQueryValueExW(hKey, NULL, NULL, &dwType, NULL, &cb);
        if (nStatus != ERROR_SUCCESS)
            break;
        if (dwType != REG_SZ && dwType != REG_EXPAND_SZ) {
            nStatus = ERROR_INVALID_DATA;
            break;
        }
        std::vector<wchar_t> buf(cb / sizeof(wchar_t) + 1, L'\0');
        DWORD cbRead = static_cast<DWORD>((buf.size() - 1) * sizeof(wchar_t));
        nStatus = ::RegQueryValueExW(hKey, NULL, NULL, &dwType, reinterpret_cast<BYTE*>(buf.data()), &cbRead);
        if (nStatus == ERROR_MORE_DATA)
            continue;
        if (nStatus != ERROR_SUCCESS)
            break;
        // Stored values need not end in a terminator: the length read bounds it.
        buf[std::min<size_t>(cbRead / sizeof(wchar_t), buf.size() - 1)] = L'\0';
        sValue = buf.data();
        if (dwType == REG_EXPAND_SZ) {
            const DWORD nNeed = ::ExpandEnvironmentStringsW(sValue, NULL, 0);
            if (nNeed > 0) {
                std::vector<wchar_t> expanded(nNeed + 1, L'\0');
                if (::ExpandEnvironmentStringsW(sValue, expanded.data(), nNeed + 1) > 0)
                    sValue = expanded.data();
            }
        }
        break;
    }
    return nStatus;
}
