// The notification-area tip on the real main window: the country of the
// upstream in use while a proxy is in use, the real address once direct
// access is back.
#include "app/CorvaneMessages.h"
#include "net/HideState.h"
#include "net/WorkerMessages.h"
#include "proxy/CountryTable.h"
#include "tests/support/TestFiles.h"
#include "tests/win/MainWindowProbe.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MainWindowTrayTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestControls();
        GetCurrentDirectoryW(MAX_PATH, m_szOldDir);
        ASSERT_TRUE(SetCurrentDirectoryW(m_dir.Path().c_str()));
        // The country table is expected to read this file from the new current directory: two
        // rows, index 0 Germany and index 1 France, which the count check below confirms before
        // the window exists.
        WriteFileBytes(L"countries.crv", "DE\tGermany\r\nFR\tFrance\r\n");
        ASSERT_EQ(2, GetCountryTable().GetCount());
        // The hide record is shared beyond this test, so the two fields each case overwrites are
        // saved here and put back in TearDown.
        m_savedHidden = GetHideState().m_bHidden;
        m_savedProxy = GetHideState().m_curProxy;
        ASSERT_TRUE(m_probe.Create());
    }
    void TearDown() override
    {
        m_probe.DestroyWindow();
        GetHideState().m_bHidden = m_savedHidden;
        GetHideState().m_curProxy = m_savedProxy;
        // The old directory is restored only after the window is gone and the record is put back.
        SetCurrentDirectoryW(m_szOldDir);
    }

    std::wstring Tip() const { return m_probe.GetTrayTip(); }

    CTempDir m_dir;
    wchar_t m_szOldDir[MAX_PATH] = L"";
    CMainWindowProbe m_probe;
    int m_savedHidden = 0;
    CProxy m_savedProxy;
};

}  // namespace

TEST_F(MainWindowTrayTipTest, TipNamesTheUpstreamsCountryUntilDirectAccessIsBack)
{
    struct Case
    {
        const char* name;
        int country;
        int hidden;  // 0: the connection setting was refused
        const wchar_t* tip;
    };
    const Case cases[] = {
        { "a country of the table", 1, 1, L"Corvane : Fake IP in France" },
        { "the first country", 0, 1, L"Corvane : Fake IP in Germany" },
        { "no country", -1, 1, L"Corvane : Fake IP in " },
        { "an index past the table", 2, 1, L"Corvane : Fake IP in " },
        { "the setting refused", 1, 0, L"Corvane : Fake IP in France" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHideState& state = GetHideState();
        state.m_bHidden = c.hidden;
        state.m_curProxy = CProxy("10.20.30.40", 8080, c.country, 1, 5, 100);
        // Both forms of the message: a row of automatic mode, and none.
        for (WPARAM wParam : { 0, 1 }) {
            ::SendMessageW(m_probe.m_hWnd, WM_REAL_IP_RESTORED, 0, 0);
            // Restoring direct access first resets the tip, so each case proves that the in-use
            // message alone sets the country tip.
            ASSERT_EQ(L"Corvane : Real IP", Tip());
            ::SendMessageW(m_probe.m_hWnd, WM_PROXY_IN_USE, wParam, wParam == 1 ? 0 : -1);
            EXPECT_EQ(c.tip, Tip()) << "wParam " << wParam;
        }
    }
}
