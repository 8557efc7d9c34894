// The drawer with the program's resources linked in: images from the
// program, from a library mapped as data and from the resource module,
// string resources, and the hot-link notification to a host window, also
// across the pieces of a wrapped link.
#include "res/resource.h"
#include "tests/unit/MarkupLayoutSupport.h"
#include "toolkit/MarkupDrawer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {
CString ThisModulePath()
{
    wchar_t szPath[MAX_PATH];
    DWORD nLen = ::GetModuleFileNameW(NULL, szPath, MAX_PATH);
    return CString(szPath, (int)nLen);
}

// The library built beside the test programs whose entry point sets
// kCodeRan in the environment; its icon 901 and bitmap 902 are ids that
// this program's own resources do not have.
const wchar_t kCodeRan[] = L"CORVANE_LIBRARY_CODE_RAN";
const UINT kMarkIcon = 901, kMarkBitmap = 902;

CString MarkingLibraryPath()
{
    CString sPath = ThisModulePath();
    return sPath.Left(sPath.ReverseFind(L'\\') + 1) + L"markonload.dll";
}

bool LibraryCodeRan()
{
    return ::GetEnvironmentVariableW(kCodeRan, NULL, 0) != 0;
}

SIZE BitmapSize(HBITMAP hBitmap)
{
    BITMAP bm = {};
    ::GetObjectW(hBitmap, sizeof(bm), &bm);
    SIZE size = { bm.bmWidth, bm.bmHeight };
    return size;
}

// A message-only window that records what it is sent.
class CRecordingWindow
{
public:
    CRecordingWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleW(NULL);
        wc.lpszClassName = L"CorvaneMarkupRecorder";
        ::RegisterClassW(&wc);
        m_hWnd = ::CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~CRecordingWindow() { ::DestroyWindow(m_hWnd); }

    HWND m_hWnd;
    std::vector<MSG> m_sent;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        CRecordingWindow* pThis = (CRecordingWindow*)::GetWindowLongPtrW(hWnd, GWLP_USERDATA);
        if (pThis && nMsg >= WM_USER) {
            MSG msg = {};
            msg.hwnd = hWnd;
            msg.message = nMsg;
            msg.wParam = wParam;
            msg.lParam = lParam;
            pThis->m_sent.push_back(msg);
            return 0;
        }
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
};
}  // namespace

TEST(MarkupDrawerResourceTest, ProgramBitmap)
{
    CMarkupDrawer drawer;
    HBITMAP hBitmap = drawer.LoadResBitmap(IDB_SPLASH_TEXT);
    ASSERT_NE(nullptr, hBitmap);
    SIZE size = BitmapSize(hBitmap);
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    ::DeleteObject(hBitmap);
}

TEST(MarkupDrawerResourceTest, LibraryImagesMappedAsData)
{
    // The running program would be found loaded whatever the flags: a
    // library of its own shows whether its code was started.
    ::SetEnvironmentVariableW(kCodeRan, NULL);
    const CString sPath = MarkingLibraryPath();
    {
        CMarkupDrawer drawer;
        HBITMAP hBitmap = drawer.LoadDllBitmap(sPath, kMarkBitmap);
        ASSERT_NE(nullptr, hBitmap) << (LPCWSTR)sPath;
        DIBSECTION dib;
        EXPECT_EQ((int)sizeof(dib), ::GetObjectW(hBitmap, sizeof(dib), &dib));  // a DIB section
        ::DeleteObject(hBitmap);

        HICON hIcon = drawer.LoadIconImage(sPath, kMarkIcon, 16, 16);
        ASSERT_NE(nullptr, hIcon);
        ::DestroyIcon(hIcon);
        EXPECT_EQ(nullptr, drawer.LoadIconImage(sPath, 0xFEDC, 16, 16));
        EXPECT_EQ(nullptr, drawer.LoadDllBitmap(sPath, 0xFEDC));

        // The same library as the resource module, kept open by the drawer.
        ASSERT_TRUE(drawer.SetResourceModule(sPath));
        hIcon = drawer.LoadIconImage(NULL, kMarkIcon, 32, 32);
        ASSERT_NE(nullptr, hIcon);
        ::DestroyIcon(hIcon);
        EXPECT_FALSE(LibraryCodeRan());
    }
    EXPECT_FALSE(LibraryCodeRan());

    // The mark works: loaded to run, the library leaves it.
    HMODULE hRun = ::LoadLibraryW(sPath);
    ASSERT_NE(nullptr, hRun);
    EXPECT_TRUE(LibraryCodeRan());
    ::FreeLibrary(hRun);
    ::SetEnvironmentVariableW(kCodeRan, NULL);
}

TEST(MarkupDrawerResourceTest, ResourceModuleServesImagesWithoutALibraryPath)
{
    CMarkupDrawer drawer;
    EXPECT_EQ(nullptr, drawer.LoadDllBitmap(NULL, IDB_SPLASH_TEXT));
    ASSERT_TRUE(drawer.SetResourceModule(ThisModulePath()));
    HBITMAP hBitmap = drawer.LoadDllBitmap(NULL, IDB_SPLASH_TEXT);
    ASSERT_NE(nullptr, hBitmap);
    ::DeleteObject(hBitmap);
    HICON hIcon = drawer.LoadIconImage(NULL, IDI_HIDE_IP, 32, 32);
    ASSERT_NE(nullptr, hIcon);
    ::DestroyIcon(hIcon);
}

TEST(MarkupDrawerResourceTest, StringResources)
{
    CMarkupDrawer drawer;
    CString sExpected;
    ASSERT_TRUE(sExpected.LoadString(IDS_TIP_GET_PROXY));
    EXPECT_EQ(sExpected, drawer.LoadResourceString(IDS_TIP_GET_PROXY));
    // A string without '\n' has no tip part.
    EXPECT_TRUE(drawer.LoadTipString(IDS_TIP_GET_PROXY).IsEmpty());
}

TEST(MarkupDrawerResourceTest, HotLinkNotification)
{
    CRecordingWindow host;
    ASSERT_NE(nullptr, host.m_hWnd);
    CMarkupCanvas canvas(200, 60);
    ASSERT_TRUE(canvas.IsValid());
    CMarkupDrawer drawer;
    const CSize size = MeasureText(drawer, canvas.GetDC(), L"<a href=x>zero</a> <a href=y>one</a>");
    DrawMeasured(drawer, canvas.GetDC(), 0, 0, size.cx, size.cy);
    const std::vector<RECT> links = AreaBoxes(drawer, 200, 60);
    ASSERT_EQ(2u, links.size());
    const POINT on0 = { links[0].left + 1, links[0].top + 1 };
    const POINT on1 = { links[1].left + 1, links[1].top + 1 };
    const POINT off = { 199, 59 };
    drawer.TrackHotArea(on0);  // no target yet: nothing is sent
    drawer.SetNotify(host.m_hWnd, WM_USER + 101, 7);
    drawer.TrackHotArea(on1);
    drawer.TrackHotArea(on1);  // no change, no message
    drawer.TrackHotArea(off);
    ASSERT_EQ(2u, host.m_sent.size());
    EXPECT_EQ((UINT)(WM_USER + 101), host.m_sent[0].message);
    EXPECT_EQ(1, (int)host.m_sent[0].wParam);
    EXPECT_EQ(7, (int)host.m_sent[0].lParam);
    EXPECT_EQ(MARKUP_NO_HOT_AREA, (int)(INT_PTR)host.m_sent[1].wParam);

    drawer.SetNotify(host.m_hWnd, 0, 0);
    drawer.TrackHotArea(on0);
    EXPECT_EQ(2u, host.m_sent.size());
}

TEST(MarkupDrawerResourceTest, TheHostHearsOnceOfEachLinkEnteredAndOnceOfLeavingThem)
{
    CRecordingWindow host;
    ASSERT_NE(nullptr, host.m_hWnd);
    CMarkupCanvas canvas(200, 100);
    ASSERT_TRUE(canvas.IsValid());
    CMarkupDrawer drawer;
    drawer.SetNotify(host.m_hWnd, WM_USER + 101, 0);
    // The first link wraps into a piece on each of three lines.
    const int nMaxWidth = LaidOutWidth(drawer, canvas.GetDC(), L"three");
    const CSize size =
        MeasureText(drawer, canvas.GetDC(), L"<a href=x>one two three</a><br><a href=y>four</a>", nMaxWidth);
    DrawMeasured(drawer, canvas.GetDC(), 0, 0, size.cx, size.cy);
    // A point inside each area, in the order the areas were drawn.
    std::map<int, POINT> inside;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const int nArea = drawer.FindAreaAt(POINT{ x, y });
            if (nArea >= 0 && inside.count(nArea) == 0)
                inside[nArea] = POINT{ x + 1, y + 1 };
        }
    ASSERT_EQ(4u, inside.size());
    const POINT off = { size.cx + 5, size.cy + 5 };
    for (POINT pt : { inside[0], inside[1], inside[2], inside[1], off, off, inside[2], inside[3], off, off })
        drawer.TrackHotArea(pt);
    std::vector<int> heard;
    for (const MSG& msg : host.m_sent)
        heard.push_back(static_cast<int>(static_cast<INT_PTR>(msg.wParam)));
    EXPECT_EQ((std::vector<int>{ 0, MARKUP_NO_HOT_AREA, 0, 1, MARKUP_NO_HOT_AREA }), heard);
}
