// What the tip window tests share: a dialog of test controls, owned by a
// hidden window (so that the window under the cursor always has a parent to
// ask for its tools, as the program's windows do), with a mark-up tip on it.
#pragma once

#include "tests/win/WinTestSupport.h"
#include "toolkit/MarkupTip.h"

#include <gtest/gtest.h>

template <class TDialog, class TTip>
class CTipDialogTest : public ::testing::Test
{
protected:
    // The owner, the dialog made from tmpl at (40, 40) on top, and its tip.
    void CreateTipDialog(const CTestDialogTemplate& tmpl)
    {
        InitTestControls();
        ASSERT_TRUE(m_owner.CreateEx(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, NULL, NULL));
        ASSERT_TRUE(m_dialog.CreateIndirect(tmpl.Get(), &m_owner));
        m_dialog.SetWindowPos(&CWnd::wndTop, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ASSERT_TRUE(m_tip.Create(&m_dialog));
    }
    void TearDown() override
    {
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
        m_owner.DestroyWindow();
    }

    CWnd* Item(WORD id) { return m_dialog.GetDlgItem(id); }
    HWND Tip() const { return m_tip.GetSafeHwnd(); }

    CWnd m_owner;
    TDialog m_dialog;
    TTip m_tip;
};
