// Hot areas of CMarkupDrawer: the hyperlink under a point, the hot link with
// its notification and hand cursor, following a link (through the build's
// link opener), and the animation ticks.
#include "toolkit/MarkupDrawer.h"

#include "toolkit/LinkOpener.h"
#include "toolkit/MarkupHot.h"

#include <vector>

int CMarkupDrawer::FindAreaAt(POINT pt) const
{
    return ::FindAreaAt(m_arrAreas, pt);
}

BOOL CMarkupDrawer::TrackHotArea(POINT pt)
{
    const int nIndex = FindAreaAt(pt);
    if (nIndex < 0) {
        SetHotArea(MARKUP_NO_HOT_AREA);
        return FALSE;
    }
    const HtmlArea& area = m_arrAreas[static_cast<size_t>(nIndex)];
    SetHotArea(area.nId);
    // The notification may have repainted and so rebuilt the areas.
    if (static_cast<size_t>(nIndex) >= m_arrAreas.size())
        return FALSE;
    if (!m_arrAreas[static_cast<size_t>(nIndex)].sText.IsEmpty() && m_hLinkCursor != NULL) {
        ::SetCursor(m_hLinkCursor);
        return TRUE;
    }
    return FALSE;
}

int CMarkupDrawer::FollowLink(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_arrAreas.size())
        return 0;
    // A copy: the message below may repaint the host and rebuild the areas.
    const HtmlArea area = m_arrAreas[static_cast<size_t>(nIndex)];
    if (area.sText.IsEmpty())
        return 0;
    if (area.nKind == 2) {
        if (m_hLinkMsgWnd == NULL || m_nLinkMsg == 0)
            return 0;
        return static_cast<int>(::SendMessageW(m_hLinkMsgWnd, m_nLinkMsg,
                                               reinterpret_cast<WPARAM>(area.sText.GetString()), m_lLinkMsgParam));
    }
    if (area.nKind != 1)
        return 0;

    FreeHandCursor();
    LoadHandCursor();
    const int nResult =
        static_cast<int>(reinterpret_cast<INT_PTR>(ShellOpenLink(NULL, L"open", area.sText, NULL, NULL, SW_SHOW)));
    if (nResult > 32)
        return nResult;

    // The shell could not open it: start the browser registered for web pages.
    HKEY hKey = NULL;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, L".htm", 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return nResult;
    CString sType;
    if (ReadDefaultValue(hKey, sType) != ERROR_SUCCESS || sType.IsEmpty())
        return nResult;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, sType + L"\\shell\\open\\command", 0, KEY_QUERY_VALUE, &hKey) !=
        ERROR_SUCCESS)
        return nResult;
    CString sCommand;
    if (ReadDefaultValue(hKey, sCommand) != ERROR_SUCCESS || sCommand.IsEmpty())
        return nResult;
    // Like WinExec: above 31 when the program started.
    return StartLinkCommand(CommandWithUrl(sCommand, area.sText)) ? 33 : ERROR_FILE_NOT_FOUND;
}

BOOL CMarkupDrawer::StepAnimations()
{
    return ::StepAnimations(m_arrAnimations);
}
