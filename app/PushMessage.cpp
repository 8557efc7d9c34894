// The server message dialog of the check-in reply and its exit and web-site buttons.
#include "app/PushMessage.h"

#include "app/CorvaneMessages.h"
#include "res/dialogs_server.h"
#include "toolkit/LinkOpener.h"

#include <wchar.h>

namespace {

// Where a long text is cut: a text of 80 characters paints its first 50 on one line and the other
// 30 on the next.
const int kLineLength = 50;
// A text of this length or more is not cut and paints on a single line.
const int kMaxSplitLength = 306;

}  // namespace

BEGIN_MESSAGE_MAP(CPushMessage, CDialog)
ON_BN_CLICKED(IDC_PUSH_EXIT, &CPushMessage::OnBnClickedExit)
ON_BN_CLICKED(IDC_PUSH_WEBSITE, &CPushMessage::OnOfficialWebSite)
ON_WM_PAINT()
ON_WM_CLOSE()
END_MESSAGE_MAP()

wchar_t* CPushMessage::CopyText(LPCWSTR psz)
{
    // Null stays null, so OnInitDialog and OnPaint can test for a missing caption or text; the
    // copy takes wcslen + 1 characters so the terminator comes along.
    if (psz == NULL)
        return NULL;
    size_t n = wcslen(psz) + 1;
    wchar_t* pCopy = new wchar_t[n];
    wmemcpy(pCopy, psz, n);
    return pCopy;
}

CPushMessage::CPushMessage(LPCWSTR pszLinkCaption, int nType, LPCWSTR pszText)
    : CDialog(IDD_PUSH_MESSAGE, NULL),
      m_nType(nType),
      m_pszLinkCaption(CopyText(pszLinkCaption)),
      m_pszText(CopyText(pszText))
{}

// The dialog owns both copies made by CopyText; delete[] on a null pointer does nothing.
CPushMessage::~CPushMessage()
{
    delete[] m_pszLinkCaption;
    delete[] m_pszText;
}

void CPushMessage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PUSH_EXIT, m_btnExit);
    DDX_Control(pDX, IDC_PUSH_WEBSITE, m_btnWebSite);
}

BOOL CPushMessage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Types 1 and 2 relabel the Exit button OK; types 3 and 4 keep its own label.
    if (m_nType == 1 || m_nType == 2)
        m_btnExit.SetWindowText(L"OK");
    // Types 1 and 3 hide the web-site button; any other type shows it, with the given caption when
    // there is one, else with the template's text.
    if (m_nType == 1 || m_nType == 3)
        m_btnWebSite.ShowWindow(SW_HIDE);
    else if (m_pszLinkCaption != NULL)
        m_btnWebSite.SetWindowText(m_pszLinkCaption);
    return TRUE;
}

BOOL CPushMessage::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        OnBnClickedExit();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CPushMessage::OnBnClickedExit()
{
    // Only types 1 and 2 merely close the dialog; every other value, including those outside 1 to
    // 4, asks the main window to end the program.
    if (m_nType == 1 || m_nType == 2) {
        EndDialog(IDOK);
        return;
    }
    CWnd* pMain = AfxGetMainWnd();
    HWND hMain = pMain != NULL ? pMain->GetSafeHwnd() : NULL;
    // When the dialog itself is the main window, or there is none yet, the message goes to
    // g_hMainWnd instead.
    if (hMain == NULL || hMain == m_hWnd)
        hMain = g_hMainWnd;
    if (hMain != NULL && ::IsWindow(hMain))
        ::SendMessageW(hMain, WM_EXIT_APP, 0, 0);
}

void CPushMessage::OnClose()
{
    OnBnClickedExit();
}

void CPushMessage::OnOK()
{
    OnBnClickedExit();
}

void CPushMessage::OnCancel()
{
    OnBnClickedExit();
}

void CPushMessage::OnOfficialWebSite()
{
    ShellOpenLink(m_hWnd, L"open", MAKER_HOME_PAGE, NULL, NULL, SW_SHOW);
}

int CPushMessage::SplitLines(LPCWSTR pszText, CString& strFirst, CString& strSecond)
{
    strFirst.Empty();
    strSecond.Empty();
    if (pszText == NULL)
        return 0;
    int nLength = (int)wcslen(pszText);
    // Traced: 50 characters give one line, 51 give 50 + 1, 305 give 50 + 255, and 306 give one
    // line again.
    if (nLength > kLineLength && nLength < kMaxSplitLength) {
        strFirst = CString(pszText, kLineLength);
        strSecond = CString(pszText + kLineLength, nLength - kLineLength);
        return 2;
    }
    strFirst = pszText;
    return 1;
}

void CPushMessage::OnPaint()
{
    CPaintDC dc(this);
    // A null text or a type outside 1 to 4 draws no text at all.
    if (m_pszText == NULL || m_nType < 1 || m_nType > 4)
        return;
    dc.SetBkMode(TRANSPARENT);
    if (m_nType == 3 || m_nType == 4)
        dc.SetTextColor(RGB(255, 0, 0));
    CString strFirst, strSecond;
    // Two lines sit at heights 15 and 45; a single line sits between them at 30.
    if (SplitLines(m_pszText, strFirst, strSecond) == 2) {
        dc.TextOut(45, 15, strFirst);
        dc.TextOut(45, 45, strSecond);
    } else {
        dc.TextOut(45, 30, strFirst);
    }
}
