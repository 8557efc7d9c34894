// The mark-up drawer as an object: its construction in order, destruction,
// the measure and draw entry points, the hand cursor, string resources and
// the hot-link notification.
#include "toolkit/MarkupDrawer.h"

#include "toolkit/MarkupPass.h"

// Fills the word, entity and colour tables first, then takes the hand cursor, then builds the
// default style sheet. The body assigns several fields again with the same values the initialiser
// list gave them.
CMarkupDrawer::CMarkupDrawer()
    : m_hNotifyWnd(NULL),
      m_nNotifyMsg(0),
      m_lNotifyParam(0),
      m_hLinkMsgWnd(NULL),
      m_nLinkMsg(0),
      m_lLinkMsgParam(0),
      m_hImageList(NULL),
      m_hResInstance(NULL),
      m_bFreeResInstance(FALSE),
      m_hLinkCursor(NULL),
      m_bOwnLinkCursor(FALSE),
      m_bIsEnabled(TRUE),
      m_crDisabled(0),
      m_nTabSize(32),
      m_nMaxWidth(0),
      m_bConvertBreaks(TRUE),
      m_bShadowGradient(TRUE),
      m_nShadowDarkness(50),
      m_crShadow(0),
      m_nHotArea(MARKUP_NO_HOT_AREA)
{
    FillTagTable(m_mapTags);
    FillEntityTable(m_mapEntities);
    FillColorTable(m_mapColors);

    LoadHandCursor();

    m_bConvertBreaks = TRUE;
    m_nMaxWidth = 0;

    m_bShadowGradient = TRUE;
    m_szShadowOffset = CSize(4, 4);
    m_szShadowBlur = CSize(7, 7);
    m_nShadowDarkness = 50;
    // MulDiv rounds 255 * 50 / 100 = 127.5 up to 128, so the default shadow is the grey RGB(128,
    // 128, 128).
    int nShade = MulDiv(255, m_nShadowDarkness, 100);
    m_crShadow = RGB(nShade, nShade, nShade);

    m_nTabSize = 32;

    // Goes through ParseStyleSheet, so any rules already in m_mapStyles are cleared before the
    // default sheet is read.
    BuildDefaultStyleSheet();

    m_bIsEnabled = TRUE;
    // Read once here: a later change of the system colour is not followed.
    m_crDisabled = ::GetSysColor(COLOR_BTNSHADOW);
}

CMarkupDrawer::~CMarkupDrawer()
{
    // Frees the module only when SetResourceModule loaded it, as m_bFreeResInstance records.
    if (m_bFreeResInstance && m_hResInstance)
        ::FreeLibrary(m_hResInstance);
    m_hResInstance = NULL;
    m_bFreeResInstance = FALSE;
    FreeHandCursor();
    // The image list is the host's (SetImageList): only forgotten here.
    m_hImageList = NULL;
}

CSize CMarkupDrawer::MeasureMarkup(HDC hDC, LPCWSTR pszText)
{
    ::SetTextJustification(hDC, 0, 0);
    // A NULL pszText becomes an empty span. The prepared text stays in m_sText, and DrawMarkup
    // paints that text, not a new argument.
    m_sText = ExpandEntities(m_mapEntities, MarkupSpan(pszText, pszText ? lstrlenW(pszText) : 0), m_bConvertBreaks);
    CSize size(0, 0);
    if (!m_sText.IsEmpty()) {
        // Table rows are recorded afresh by each measure; DrawMarkup does not clear them, because
        // drawing replays what measuring left.
        m_arrTableRows.clear();
        CMarkupPass pass(*this, hDC, MarkupMode::Measure);
        size = pass.LayoutBody(CRect(0, 0, m_nMaxWidth, 0));
        if (size.cx == 0 && size.cy == 0) {
            // An empty layout also drops the text, so the next DrawMarkup paints nothing.
            m_sText.Empty();
        } else {
            // For example, with a maximum of 200 and a layout 230 wide, the width becomes 200 and
            // then 201. The height gains the same one pixel.
            if (m_nMaxWidth != 0 && size.cx > m_nMaxWidth)
                size.cx = m_nMaxWidth;
            size.cx += 1;
            size.cy += 1;
        }
    }
    return size;
}

void CMarkupDrawer::DrawMarkup(const RECT* pRect, HDC hDC)
{
    // Without a prior MeasureMarkup that produced text, or without a rectangle, nothing is
    // painted.
    if (m_sText.IsEmpty() || !pRect)
        return;
    CMarkupPass pass(*this, hDC, MarkupMode::Draw);
    pass.LayoutBody(CRect(*pRect));
}

void CMarkupDrawer::SetMaxWidth(int nMaxWidth)
{
    m_nMaxWidth = nMaxWidth;
}

void CMarkupDrawer::SetEnabled(BOOL bEnabled)
{
    m_bIsEnabled = bEnabled;
}

void CMarkupDrawer::ParseStyleSheet(LPCWSTR pszText)
{
    m_mapStyles.clear();
    if (!pszText) {
        BuildDefaultStyleSheet();
        return;
    }
    // The text is copied into the drawer first, and the rules are read from that copy, not from
    // the caller's pointer.
    m_sCssText = pszText;
    ParseStyleRules(m_mapStyles, MarkupSpan(m_sCssText));
}

void CMarkupDrawer::SetEntity(const CString& sEntity, const CString& sReplacement)
{
    ::SetEntity(m_mapEntities, sEntity, sReplacement);
}

void CMarkupDrawer::SetTag(const CString& sStyle, const CString& sTag, int nId)
{
    ::SetTag(m_mapTags, sStyle, sTag, nId);
}

void CMarkupDrawer::SetColorName(const CString& sName, COLORREF cr)
{
    ::SetColorName(m_mapColors, sName, cr);
}

void CMarkupDrawer::SetStyleRule(const CString& sSelector, const CString& sText)
{
    ::SetStyleRule(m_mapStyles, sSelector, sText);
}

const CString* CMarkupDrawer::FindStyleRule(const CString& sSelector) const
{
    return ::FindStyleRule(m_mapStyles, sSelector);
}

void CMarkupDrawer::BuildDefaultStyleSheet()
{
    ParseStyleSheet(MARKUP_DEFAULT_STYLE_SHEET);
}

void CMarkupDrawer::LoadHandCursor()
{
    // An existing cursor is kept, whether it is the shared system one or an owned copy.
    if (m_hLinkCursor)
        return;
    m_hLinkCursor = ::LoadCursorW(NULL, IDC_HAND);
    m_bOwnLinkCursor = FALSE;
    if (m_hLinkCursor)
        return;

    WCHAR szDir[MAX_PATH];
    UINT nLen = ::GetWindowsDirectoryW(szDir, MAX_PATH);
    // A length of MAX_PATH or more means the directory did not fit in the buffer.
    if (nLen == 0 || nLen >= MAX_PATH)
        return;
    // Built in a string, not appended to the fixed buffer: a long Windows
    // directory must not run past it.
    CString sPath(szDir, (int)nLen);
    sPath += L"\\winhlp32.exe";
    // Only its cursor is wanted, so the program is mapped as data, never run.
    HMODULE hHelp = ::LoadLibraryExW(sPath, NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!hHelp)
        return;
    HCURSOR hCursor = ::LoadCursorW(hHelp, MAKEINTRESOURCEW(106));
    if (hCursor) {
        // Copied so that the cursor outlives the FreeLibrary below. The drawer owns it only when
        // the copy succeeded.
        m_hLinkCursor = (HCURSOR)::CopyIcon((HICON)hCursor);
        m_bOwnLinkCursor = m_hLinkCursor != NULL;
    }
    ::FreeLibrary(hHelp);
}

void CMarkupDrawer::FreeHandCursor()
{
    // The system's hand cursor is shared: destroying it would take it from
    // every window of the process. Only the drawer's own copy goes.
    if (m_hLinkCursor && m_bOwnLinkCursor)
        ::DestroyCursor(m_hLinkCursor);
    m_hLinkCursor = NULL;
    m_bOwnLinkCursor = FALSE;
}

CString CMarkupDrawer::LoadResourceString(UINT nID)
{
    CString s;
    // Id 0 gives an empty string, as does an id that no loaded module holds.
    if (nID == 0)
        return s;
    HINSTANCE hInst = AfxFindStringResourceHandle(nID);
    if (hInst)
        s.LoadString(hInst, nID);
    return s;
}

CString CMarkupDrawer::LoadTipString(UINT nID)
{
    return TipPart(LoadResourceString(nID));
}

CString CMarkupDrawer::TipPart(const CString& s)
{
    // For example, "Prompt\nTip\nMore" gives nFirst 6 and nSecond 10, so the result is Mid(7, 3),
    // which is "Tip". "Prompt\nTip" gives "Tip", and "Prompt" gives an empty string.
    int nFirst = s.Find(L'\n');
    if (nFirst < 0)
        return CString();
    int nSecond = s.Find(L'\n', nFirst + 1);
    if (nSecond < 0)
        return s.Mid(nFirst + 1);
    return s.Mid(nFirst + 1, nSecond - nFirst - 1);
}

void CMarkupDrawer::SetNotify(HWND hWnd, UINT nMessage, LPARAM lParam)
{
    m_hNotifyWnd = hWnd;
    m_nNotifyMsg = nMessage;
    m_lNotifyParam = lParam;
}

void CMarkupDrawer::SetLinkMessage(HWND hWnd, UINT nMessage, LPARAM lParam)
{
    m_hLinkMsgWnd = hWnd;
    m_nLinkMsg = nMessage;
    m_lLinkMsgParam = lParam;
}

void CMarkupDrawer::SetHotArea(int nId)
{
    // Notifies only on a change, so tracking the mouse over the same link sends nothing. The id is
    // stored before the message goes, so a handler that reads m_nHotArea sees the new one.
    if (nId == m_nHotArea)
        return;
    m_nHotArea = nId;
    if (m_hNotifyWnd && m_nNotifyMsg != 0)
        ::SendMessageW(m_hNotifyWnd, m_nNotifyMsg, (WPARAM)(INT_PTR)nId, m_lNotifyParam);
}

void CMarkupDrawer::SetImageList(HIMAGELIST hImageList, int cx, int cy)
{
    m_hImageList = hImageList;
    // The size is stored as given, unchecked.
    m_szImageList = CSize(cx, cy);
}
