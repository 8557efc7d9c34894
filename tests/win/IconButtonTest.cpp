// The icon button on real windows: the style rewrite when it is attached, the
// dialog manager's messages, the check state, clicks, hover and focus; and
// DrawItem on a memory DC, read back pixel by pixel, for each state.
#include "toolkit/IconButton.h"
#include "tests/support/LinkNotes.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

namespace {

// Button ids run from here; MakeDialog puts the buttons at kFirstId to kFirstId + 3 and the edit
// at kFirstId + 7, so every control id maps to a slot 0 to 7 of m_nClicks.
const WORD kFirstId = 1200;

// A dialog that counts the BN_CLICKED notifications it gets per control.
class CClickDialog : public CDialog
{
public:
    // One counter per control id, indexed by id minus kFirstId; the tests read slot 0 for the
    // first button.
    int m_nClicks[8] = {};
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        UINT id = LOWORD(wParam);
        // Only BN_CLICKED inside the eight-id range is counted; any other notification, or an id
        // outside it, falls through uncounted.
        if (HIWORD(wParam) == BN_CLICKED && id >= kFirstId && id < kFirstId + 8)
            ++m_nClicks[id - kFirstId];
        // The base handler still runs, so counting does not change how the dialog treats the
        // command.
        return CDialog::OnCommand(wParam, lParam);
    }
};

// The button with its drawing states open to the tests.
class CProbeButton : public CIconButton
{
public:
    using CIconButton::m_bMouseOnButton;
};

// A 32 x 32 icon of one opaque colour.
HICON MakeSolidIcon(COLORREF cr)
{
    // The colour bitmap is made compatible with the screen DC, not the memory DC, because a fresh
    // memory DC holds only a 1 x 1 monochrome bitmap and a bitmap compatible with it would be
    // monochrome.
    HDC hScreen = GetDC(NULL);
    HBITMAP hColour = CreateCompatibleBitmap(hScreen, 32, 32);
    HDC hMem = CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = SelectObject(hMem, hColour);
    HBRUSH hBrush = CreateSolidBrush(cr);
    RECT rc = { 0, 0, 32, 32 };
    FillRect(hMem, &rc, hBrush);
    DeleteObject(hBrush);
    // The bitmap is selected out before the DC goes, since CreateIconIndirect is given it
    // afterwards.
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    ReleaseDC(NULL, hScreen);
    // 32 rows of 4 bytes give 32 one-bit pixels per row; all zero bits in the AND mask leave every
    // colour pixel shown, so the icon has no transparent part.
    BYTE zeros[32 * 4] = {};
    HBITMAP hMask = CreateBitmap(32, 32, 1, 1, zeros);
    // TRUE marks an icon, so the hot-spot values do not matter.
    ICONINFO info = { TRUE, 16, 16, hMask, hColour };
    HICON hIcon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals are deleted here and only the icon
    // handle goes to the caller, who hands it to SetIcon.
    DeleteObject(hColour);
    DeleteObject(hMask);
    return hIcon;
}

// A memory picture of the button's size that DrawItem paints on.
class CMemoryCanvas
{
public:
    // The whole picture is first filled with crFill, so a pixel DrawItem never touched still reads
    // back as that colour.
    CMemoryCanvas(int cx, int cy, COLORREF crFill) : m_cx(cx), m_cy(cy)
    {
        HDC hScreen = GetDC(NULL);
        m_hDC = CreateCompatibleDC(hScreen);
        m_hBitmap = CreateCompatibleBitmap(hScreen, cx, cy);
        ReleaseDC(NULL, hScreen);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
        HBRUSH hBrush = CreateSolidBrush(crFill);
        RECT rc = { 0, 0, cx, cy };
        FillRect(m_hDC, &rc, hBrush);
        DeleteObject(hBrush);
    }
    // The original bitmap goes back into the DC before deletion, since a bitmap still selected
    // into a DC cannot be deleted.
    ~CMemoryCanvas()
    {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDC);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_hDC, x, y); }
    // Calls DrawItem directly with a made-up DRAWITEMSTRUCT, as the owner would on WM_DRAWITEM,
    // but with this memory DC, so the result can be read with At and never depends on the screen;
    // itemState carries flags such as ODS_FOCUS, ODS_SELECTED or ODS_DISABLED.
    void Draw(CIconButton& button, HWND hWnd, UINT itemState)
    {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = GetDlgCtrlID(hWnd);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = itemState;
        dis.hwndItem = hWnd;
        dis.hDC = m_hDC;
        dis.rcItem = { 0, 0, m_cx, m_cy };
        button.DrawItem(&dis);
    }
    HDC m_hDC;

private:
    int m_cx, m_cy;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

// Each test gets a fresh dialog, up to four subclassed buttons and the link-notes directory; tests
// that need no window, such as LongNamesAreCutNeverOverrun, just never call MakeDialog.
class IconButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestControls();
        // A fatal failure in SetUp keeps the test body from running at all.
        ASSERT_TRUE(m_notes.Entered());
    }
    void TearDown() override
    {
        // Only tests that built a dialog have a window to destroy.
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
    }

    // A dialog with the given button styles (ids kFirstId...), then an edit.
    void MakeDialog(std::initializer_list<DWORD> styles, const wchar_t* caption = L"Go")
    {
        CTestDialogTemplate tmpl(WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 80);
        short x = 5;
        // Buttons sit 55 units apart, 50 wide with a gap of 5, in the order of styles; with
        // m_buttons holding 4, at most four styles may be given.
        WORD id = kFirstId;
        for (DWORD style : styles) {
            tmpl.Add(id++, 0x80, caption, style | WS_TABSTOP, x, 5, 50, 25);
            x += 55;
        }
        // The edit comes last in the tab order, which is where
        // DisablingMovesTheFocusOnlyFromTheFocusedButton expects the focus to end.
        tmpl.Add(kFirstId + 7, 0x81, L"", WS_TABSTOP | WS_BORDER, 5, 50, 60, 12);
        ASSERT_TRUE(m_dialog.CreateIndirect(tmpl.Get()));
        SetForegroundWindow(m_dialog.GetSafeHwnd());
        // Subclassing each button after the dialog exists is the attaching that
        // AttachingRewritesTheStyleToOwnerDraw checks; m_buttons[i] gets control kFirstId + i.
        int i = 0;
        for (size_t n = 0; n < styles.size(); ++n, ++i)
            ASSERT_TRUE(m_buttons[i].SubclassDlgItem(kFirstId + i, &m_dialog));
    }
    HWND Item(int i) const { return ::GetDlgItem(m_dialog.GetSafeHwnd(), kFirstId + i); }
    // BS_TYPEMASK keeps only the button type bits, so BS_OWNERDRAW compares equal whatever other
    // style bits are set.
    UINT Type(int i) const { return static_cast<UINT>(GetWindowLongPtrW(Item(i), GWL_STYLE)) & BS_TYPEMASK; }
    LRESULT Send(int i, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageW(Item(i), msg, wParam, lParam);
    }
    void Pump()
    {
        // The condition is never true, so this always pumps messages for the whole limit, letting
        // posted and queued messages finish.
        PumpUntil([] { return false; }, 100);
    }

    // The test program's opener notes the pages opened in this directory.
    CLinkNotesDir m_notes{ L"icon-button" };
    CClickDialog m_dialog;
    // CProbeButton lets the tests set and read m_bMouseOnButton directly instead of moving a real
    // mouse.
    CProbeButton m_buttons[4];
};

TEST_F(IconButtonTest, AttachingRewritesTheStyleToOwnerDraw)
{
    struct
    {
        DWORD style;
        bool checkBox;
        UINT dlgCode;
    } cases[] = {
        { BS_PUSHBUTTON, false, DLGC_UNDEFPUSHBUTTON },
        { BS_DEFPUSHBUTTON, false, DLGC_DEFPUSHBUTTON },
        { BS_AUTOCHECKBOX, true, DLGC_UNDEFPUSHBUTTON },
        { BS_3STATE, true, DLGC_UNDEFPUSHBUTTON },
    };
    // All four styles go into one dialog, so case i is button i.
    MakeDialog({ cases[0].style, cases[1].style, cases[2].style, cases[3].style });
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<UINT>(BS_OWNERDRAW), Type(i));
        // Only the default and not-default push-button bits are compared; other DLGC flags may be
        // set as well.
        UINT code = static_cast<UINT>(Send(i, WM_GETDLGCODE));
        EXPECT_EQ(cases[i].dlgCode, code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
        // Only check boxes keep a check state.
        Send(i, BM_SETCHECK, BST_CHECKED);
        // BM_GETCHECK after setting BST_CHECKED gives 1 for the two check-box styles and 0 for the
        // push buttons.
        EXPECT_EQ(cases[i].checkBox ? 1 : 0, Send(i, BM_GETCHECK));
    }
}

TEST_F(IconButtonTest, AnOwnerDrawnButtonIsNoCheckBox)
{
    MakeDialog({ BS_OWNERDRAW });
    Send(0, BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(0, Send(0, BM_GETCHECK));
    EXPECT_EQ(static_cast<UINT>(BS_OWNERDRAW), Type(0));
}

TEST_F(IconButtonTest, SetStyleKeepsOwnerDrawAndMovesTheDefault)
{
    MakeDialog({ BS_PUSHBUTTON, BS_DEFPUSHBUTTON });
    // Asks button 0 to become the default; the type still reads owner-draw while WM_GETDLGCODE now
    // reports it as the default.
    Send(0, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(static_cast<UINT>(BS_OWNERDRAW), Type(0));
    EXPECT_TRUE(Send(0, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    Send(1, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(static_cast<UINT>(BS_OWNERDRAW), Type(1));
    EXPECT_TRUE(Send(1, WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    EXPECT_FALSE(Send(1, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);

    // The dialog manager's own moves of the default keep it owner-drawn too.
    SendMessageW(m_dialog.GetSafeHwnd(), DM_SETDEFID, kFirstId + 1, 0);
    ::SetFocus(Item(1));
    ::SetFocus(Item(0));
    // The focus moves make the dialog manager restyle the buttons itself; pumping lets that finish
    // before the types are read.
    Pump();
    EXPECT_EQ(static_cast<UINT>(BS_OWNERDRAW), Type(0));
    EXPECT_EQ(static_cast<UINT>(BS_OWNERDRAW), Type(1));
}

TEST_F(IconButtonTest, CheckStateFollowsSetCheckAndClicks)
{
    MakeDialog({ BS_AUTOCHECKBOX });
    // The table expects BST_INDETERMINATE to read back as 1 and the value 7 as 0; each case starts
    // from what the one before left.
    struct
    {
        WPARAM value;
        LRESULT check;
    } cases[] = {
        { BST_CHECKED, 1 },
        { BST_UNCHECKED, 0 },
        { BST_INDETERMINATE, 1 },
        { 7, 0 },
    };
    for (const auto& c : cases) {
        Send(0, BM_SETCHECK, c.value);
        EXPECT_EQ(c.check, Send(0, BM_GETCHECK)) << c.value;
    }
    // The last case left the box unchecked, so the first click checks it and the second clears it;
    // BM_SETCHECK above sends no clicks, so the count is 2.
    Send(0, BM_CLICK);
    EXPECT_EQ(1, Send(0, BM_GETCHECK));
    Send(0, BM_CLICK);
    EXPECT_EQ(0, Send(0, BM_GETCHECK));
    // The parent hears each click as well.
    EXPECT_EQ(2, m_dialog.m_nClicks[0]);
}

TEST_F(IconButtonTest, DoubleClickGivesTwoClicks)
{
    MakeDialog({ BS_PUSHBUTTON });
    RECT rc;
    GetClientRect(Item(0), &rc);
    LPARAM centre = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    // Posted rather than sent, so the button handles the four messages in queue order during the
    // pumping below.
    PostMessageW(Item(0), WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(Item(0), WM_LBUTTONUP, 0, centre);
    // The double-click message stands in for the second press and has to yield the second click.
    PostMessageW(Item(0), WM_LBUTTONDBLCLK, MK_LBUTTON, centre);
    PostMessageW(Item(0), WM_LBUTTONUP, 0, centre);
    EXPECT_TRUE(PumpUntil([&] { return m_dialog.m_nClicks[0] >= 2; }, 3000));
    // Extra pumping after the second click would let a stray third click be counted, which the
    // exact check below would catch.
    Pump();
    EXPECT_EQ(2, m_dialog.m_nClicks[0]);
    // The click took the focus.
    EXPECT_EQ(Item(0), GetFocus());
}

TEST_F(IconButtonTest, ClickOpensTheUrlThroughTheOpener)
{
    MakeDialog({ BS_PUSHBUTTON });
    m_buttons[0].SetUrl(L"http://127.0.0.1:9/page");
    Send(0, BM_CLICK);
    // Notes reads what the test build's opener recorded for this BM_CLICK: one entry, with the
    // URL, verb, show state, owner window and mask.
    std::vector<CLinkNote> notes = CLinkNotesDir::Notes();
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ("http://127.0.0.1:9/page", notes[0].file);
    EXPECT_EQ("open", notes[0].operation);
    EXPECT_EQ(SW_SHOWMAXIMIZED, notes[0].nShow);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(Item(0)), notes[0].owner);
    // The shell shows no error box of its own over the button.
    EXPECT_EQ(static_cast<unsigned long>(SEE_MASK_FLAG_NO_UI), notes[0].mask);
    // Opening the page does not stop the normal BN_CLICKED going to the dialog.
    EXPECT_EQ(1, m_dialog.m_nClicks[0]);
}

TEST_F(IconButtonTest, TheTestBuildsLinkOpenerRecordsThePage)
{
    MakeDialog({ BS_PUSHBUTTON });
    m_buttons[0].SetUrl(L"http://127.0.0.1:9/map");
    Send(0, BM_CLICK);
    char expect[128];
    // The raw record is one tab-separated line: verb, URL, two empty fields, show state in
    // decimal, owner handle and mask in hex, then CRLF.
    snprintf(expect, sizeof(expect), "open\thttp://127.0.0.1:9/map\t\t\t%d\t%llx\t%lx\r\n", SW_SHOWMAXIMIZED,
             static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(Item(0))),
             static_cast<unsigned long>(SEE_MASK_FLAG_NO_UI));
    EXPECT_EQ(expect, CLinkNotesDir::Raw());
}

// No window is needed: the setters and getters work on a bare CIconButton.
TEST_F(IconButtonTest, LongNamesAreCutNeverOverrun)
{
    CIconButton button;
    std::wstring longUrl = L"http://127.0.0.1/" + std::wstring(400, L'a');
    button.SetUrl(longUrl.c_str());
    // MAX_NAME - 1 characters are kept, which leaves room for the terminating null within
    // MAX_NAME.
    EXPECT_EQ(longUrl.substr(0, CIconButton::MAX_NAME - 1), std::wstring(button.GetUrl()));
    std::wstring longSound(300, L's');
    button.SetSound(longSound.c_str(), NULL, TRUE);
    EXPECT_EQ(longSound.substr(0, CIconButton::MAX_NAME - 1), std::wstring(button.GetSoundName(TRUE)));
    // Only the sound for TRUE was set, so the FALSE one stays empty.
    EXPECT_EQ(std::wstring(), std::wstring(button.GetSoundName(FALSE)));
}

TEST_F(IconButtonTest, HoverShowsTheInIconAndLeavingTheOutIcon)
{
    MakeDialog({ BS_PUSHBUTTON }, L"");
    CProbeButton& button = m_buttons[0];
    // SetIcon returns 0 on success; the first icon is the in icon (red), the second the out icon
    // (blue), and the empty caption centres the icon on the button.
    ASSERT_EQ(0u, button.SetIcon(MakeSolidIcon(RGB(255, 0, 0)), MakeSolidIcon(RGB(0, 0, 255))));
    RECT rc;
    GetClientRect(Item(0), &rc);
    POINT centre = { rc.right / 2, rc.bottom / 2 };
    // Each call paints on a fresh green canvas, so the centre shows only what DrawItem drew in the
    // state the button is in at that moment.
    auto centreColour = [&] {
        CMemoryCanvas canvas(rc.right, rc.bottom, RGB(0, 255, 0));
        canvas.Draw(button, Item(0), 0);
        return canvas.At(centre.x, centre.y);
    };
    EXPECT_EQ(RGB(0, 0, 255), centreColour());

    POINT screen = centre;
    ClientToScreen(Item(0), &screen);
    // The real cursor is put over the centre too, so the cursor position and the point in the
    // message agree.
    SetCursorPos(screen.x, screen.y);
    Send(0, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_TRUE(button.m_bMouseOnButton);
    EXPECT_EQ(RGB(255, 0, 0), centreColour());

    // The mouse leaves.
    Send(0, WM_MOUSELEAVE);
    EXPECT_FALSE(button.m_bMouseOnButton);
    EXPECT_EQ(RGB(0, 0, 255), centreColour());

    // Back over it, then a move whose point is outside the button.
    Send(0, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_TRUE(button.m_bMouseOnButton);
    // MAKELPARAM packs -20 as a 16-bit two's-complement value; the point left and above the client
    // area must clear the hover state.
    Send(0, WM_MOUSEMOVE, 0, MAKELPARAM(-20, -20));
    EXPECT_FALSE(button.m_bMouseOnButton);

    // A non-flat button does not track.
    button.SetFlat(FALSE);
    // m_bMouseOnButton was false after the move to (-20, -20), so staying false shows the non-flat
    // button ignored this move.
    Send(0, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_FALSE(button.m_bMouseOnButton);
}

// Focus should only move when the button being disabled holds it; disabling buttons elsewhere must
// leave the focus alone.
TEST_F(IconButtonTest, DisablingMovesTheFocusOnlyFromTheFocusedButton)
{
    MakeDialog({ BS_PUSHBUTTON, BS_PUSHBUTTON, BS_PUSHBUTTON });
    HWND hEdit = ::GetDlgItem(m_dialog.GetSafeHwnd(), kFirstId + 7);

    // Focus on the edit: disabling the buttons leaves it there.
    ::SetFocus(hEdit);
    ASSERT_EQ(hEdit, GetFocus());
    for (int i = 0; i < 3; ++i)
        EnableWindow(Item(i), FALSE);
    EXPECT_EQ(hEdit, GetFocus());
    for (int i = 0; i < 3; ++i)
        EnableWindow(Item(i), TRUE);

    // Focus on the first button: disabling it hands the focus to the next.
    ::SetFocus(Item(0));
    ASSERT_EQ(Item(0), GetFocus());
    EnableWindow(Item(0), FALSE);
    EXPECT_EQ(Item(1), GetFocus());
    // Disabling the other two in turn walks on to the edit.
    EnableWindow(Item(1), FALSE);
    EXPECT_EQ(Item(2), GetFocus());
    EnableWindow(Item(2), FALSE);
    EXPECT_EQ(hEdit, GetFocus());
}

TEST_F(IconButtonTest, DisablingTheOnlyTabItemGivesTheFocusToTheParent)
{
    CTestDialogTemplate tmpl(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 50);
    tmpl.Add(kFirstId, 0x80, L"Only", BS_PUSHBUTTON | WS_TABSTOP, 5, 5, 50, 25);
    ASSERT_TRUE(m_dialog.CreateIndirect(tmpl.Get()));
    SetForegroundWindow(m_dialog.GetSafeHwnd());
    ASSERT_TRUE(m_buttons[0].SubclassDlgItem(kFirstId, &m_dialog));
    ::SetFocus(Item(0));
    ASSERT_EQ(Item(0), GetFocus());
    // With no other tab stop in the dialog, the focus has nowhere to go but the dialog window
    // itself.
    EnableWindow(Item(0), FALSE);
    EXPECT_EQ(m_dialog.GetSafeHwnd(), GetFocus());
}

TEST_F(IconButtonTest, SetIconWithTheIconItHoldsKeepsIt)
{
    MakeDialog({ BS_PUSHBUTTON });
    CIconButton& button = m_buttons[0];
    HICON hIcon = MakeSolidIcon(RGB(255, 0, 0));
    ASSERT_EQ(0u, button.SetIcon(hIcon));
    // Setting the icon the button already holds must not destroy it first, or the button would be
    // left with a dead handle.
    EXPECT_EQ(0u, button.SetIcon(button.GetIcon()));
    // GetIconInfo hands out copies of the icon's bitmaps, so the two lines after it delete them.
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hIcon, &info)) << "the held icon was destroyed";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // The same icon as both in and out icon goes once when it is replaced.
    EXPECT_EQ(0u, button.SetIcon(hIcon, hIcon));
    // Replacing the icon set as both in and out icon destroys it; destroying the same handle twice
    // would be the fault the check below rules out.
    EXPECT_EQ(0u, button.SetIcon(NULL));
    EXPECT_EQ(nullptr, button.GetIcon());
    EXPECT_FALSE(GetIconInfo(hIcon, &info));
}

TEST_F(IconButtonTest, AutomaticOutIconsAreGreyAndDarker)
{
    MakeDialog({ BS_PUSHBUTTON }, L"");
    CProbeButton& button = m_buttons[0];
    RECT rc;
    GetClientRect(Item(0), &rc);
    // From RGB(201, 41, 103): grey (299 x 201 + 587 x 41 + 114 x 103) / 1000 =
    // 95; darker 201 - 50.25, 41 - 10.25 and 103 - 25.75, each truncated whole.
    struct
    {
        HICON out;
        COLORREF expect;
    } cases[] = {
        { reinterpret_cast<HICON>(static_cast<INT_PTR>(CIconButton::ICON_AUTO_GRAY)), RGB(95, 95, 95) },
        { reinterpret_cast<HICON>(static_cast<INT_PTR>(CIconButton::ICON_AUTO_DARKER)), RGB(150, 30, 77) },
    };
    for (const auto& c : cases) {
        // Each case replaces the icons set by the one before; the special out value makes the
        // button derive the out icon, which is what an unhovered draw shows.
        ASSERT_EQ(0u, button.SetIcon(MakeSolidIcon(RGB(201, 41, 103)), c.out));
        CMemoryCanvas canvas(rc.right, rc.bottom, RGB(0, 255, 0));
        canvas.Draw(button, Item(0), 0);
        EXPECT_EQ(c.expect, canvas.At(rc.right / 2, rc.bottom / 2));
    }
    // A handle that is no icon fails and leaves no image.
    EXPECT_EQ(1u, button.SetIcon(reinterpret_cast<HICON>(static_cast<INT_PTR>(0x1234))));
    EXPECT_EQ(nullptr, button.GetIcon());
}

// --- DrawItem, pixel by pixel ---------------------------------------------------------

class IconButtonDrawTest : public IconButtonTest
{
protected:
    // With a 32 x 32 icon and no caption the icon sits at ((80 - 32) / 2, (40 - 32) / 2) = (24,
    // 4), covering x 24 to 55 and y 4 to 35.
    static const int kW = 80, kH = 40;
    // The three background colours differ from each other, from the icon and from kFill, so one
    // pixel shows which state DrawItem chose.
    const COLORREF kBkIn = RGB(200, 0, 200), kBkOut = RGB(0, 200, 200), kBkFocus = RGB(200, 200, 0);
    const COLORREF kFill = RGB(1, 2, 3), kIcon = RGB(255, 0, 0);

    // The base SetUp runs first so the notes check and control setup happen before the dialog is
    // built.
    void SetUp() override
    {
        IconButtonTest::SetUp();
        MakeDialog({ BS_PUSHBUTTON }, L"");
        // The window is sized to match the canvas, 80 x 40, so the rectangles DrawItem works from
        // line up with the pixels read back.
        MoveWindow(Item(0), 5, 5, kW, kH, TRUE);
        CProbeButton& b = m_buttons[0];
        b.SetColor(CIconButton::COLOR_BK_IN, kBkIn);
        b.SetColor(CIconButton::COLOR_BK_OUT, kBkOut);
        b.SetColor(CIconButton::COLOR_BK_FOCUS, kBkFocus);
        ASSERT_EQ(0u, b.SetIcon(MakeSolidIcon(kIcon)));
    }
    COLORREF Sys(int n) const { return GetSysColor(n); }
};

TEST_F(IconButtonDrawTest, NonFlatBorderIsFourLinesAroundTheOutBackground)
{
    m_buttons[0].SetFlat(FALSE);
    CMemoryCanvas c(kW, kH, kFill);
    c.Draw(m_buttons[0], Item(0), 0);
    // The outer ring is highlight on top and left and dark shadow on bottom and right; the right
    // line wins the top-right corner at (79, 0).
    EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), c.At(0, 0));
    EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), c.At(40, 0));
    EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), c.At(0, 20));
    // The inner ring, one pixel in, is 3D light on top and left and button shadow at (40, 38) and
    // (78, 20).
    EXPECT_EQ(Sys(COLOR_3DLIGHT), c.At(40, 1));
    EXPECT_EQ(Sys(COLOR_3DLIGHT), c.At(1, 20));
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), c.At(40, 39));
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), c.At(79, 20));
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), c.At(79, 0));
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), c.At(40, 38));
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), c.At(78, 20));
    EXPECT_EQ(kBkOut, c.At(4, 4));
    // No caption: the icon is centred.
    EXPECT_EQ(kIcon, c.At(24, 4));
    EXPECT_EQ(kIcon, c.At(55, 35));
    EXPECT_EQ(kBkOut, c.At(23, 4));
    EXPECT_EQ(kBkOut, c.At(56, 35));
}

TEST_F(IconButtonDrawTest, NonFlatFocusedHasABlackFrameAndAFocusRectangle)
{
    m_buttons[0].SetFlat(FALSE);
    CMemoryCanvas c(kW, kH, kFill);
    // Focus shrinks the drawing by one pixel for the black frame, so the four lines move in to (1,
    // 1) through (78, 38).
    c.Draw(m_buttons[0], Item(0), ODS_FOCUS);
    EXPECT_EQ(RGB(0, 0, 0), c.At(0, 0));
    EXPECT_EQ(RGB(0, 0, 0), c.At(79, 39));
    EXPECT_EQ(RGB(0, 0, 0), c.At(40, 39));
    // The four lines sit inside the frame.
    EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), c.At(1, 1));
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), c.At(40, 38));
    EXPECT_EQ(kBkFocus, c.At(5, 8));
    // The focus rectangle runs 3 pixels inside the shrunk rectangle: (4, 4)-(76, 36).
    int marked = 0;
    // Row 4 must hold more than 10 pixels that are not the focus background, while row 3 just
    // outside it must stay entirely background.
    for (int x = 4; x < 76; ++x) {
        marked += c.At(x, 4) != kBkFocus;
        EXPECT_EQ(kBkFocus, c.At(x, 3)) << x;
    }
    EXPECT_GT(marked, 10);
    EXPECT_EQ(kBkFocus, c.At(10, 5));
}

TEST_F(IconButtonDrawTest, DefaultNonFlatButtonHasTheBlackFrameToo)
{
    m_buttons[0].SetFlat(FALSE);
    // FALSE asks for no redraw; the style alone has to make DrawItem add the frame.
    Send(0, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    CMemoryCanvas c(kW, kH, kFill);
    c.Draw(m_buttons[0], Item(0), 0);
    EXPECT_EQ(RGB(0, 0, 0), c.At(0, 0));
    EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), c.At(1, 1));
}

// Each case sets hover directly and draws once; a pressed button is sunken and moves its icon by
// shift = 1, so (24, 4)-(55, 35) becomes (25, 5)-(56, 36).
TEST_F(IconButtonDrawTest, FlatStatesBorderBackgroundAndIcon)
{
    struct Case
    {
        const char* name;
        BOOL hover;
        UINT state;
        COLORREF topLeft, bottomRight, topRight, background;
        int shift;
    } cases[] = {
        { "out", FALSE, 0, kBkOut, kBkOut, kBkOut, kBkOut, 0 },
        { "hovered", TRUE, 0, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), kBkIn, 0 },
        { "pressed", TRUE, ODS_SELECTED, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNHIGHLIGHT), kBkIn,
          1 },
        // A flat button draws no focus rectangle by default.
        { "focused", FALSE, ODS_FOCUS, kBkFocus, kBkFocus, kBkFocus, kBkFocus, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        m_buttons[0].m_bMouseOnButton = k.hover;
        CMemoryCanvas c(kW, kH, kFill);
        c.Draw(m_buttons[0], Item(0), k.state);
        EXPECT_EQ(k.topLeft, c.At(0, 0));
        EXPECT_EQ(k.bottomRight, c.At(79, 39));
        EXPECT_EQ(k.topRight, c.At(79, 0));
        EXPECT_EQ(k.background, c.At(4, 4));
        EXPECT_EQ(k.background, c.At(10, 5));
        // The pixels one before the icon's first and one after its last must show the background,
        // proving the icon's exact place and size.
        EXPECT_EQ(kIcon, c.At(24 + k.shift, 4 + k.shift));
        EXPECT_EQ(k.background, c.At(23 + k.shift, 4 + k.shift));
        EXPECT_EQ(kIcon, c.At(55 + k.shift, 35 + k.shift));
        EXPECT_EQ(k.background, c.At(56 + k.shift, 36 + k.shift));
    }
}

// A check box draws pressed while it is checked, held down or not: sunken,
// in the in colour, with the in icon; its image does not take the pressed
// offset.
TEST_F(IconButtonTest, ACheckedCheckBoxDrawsPressed)
{
    // The same 80 x 40 layout as IconButtonDrawTest, built here by hand because the icons and
    // colours differ.
    MakeDialog({ BS_AUTOCHECKBOX }, L"");
    const int kW = 80, kH = 40;
    MoveWindow(Item(0), 5, 5, kW, kH, TRUE);
    const COLORREF kBkIn = RGB(200, 0, 200), kBkOut = RGB(0, 200, 200), kIn = RGB(255, 0, 0), kOut = RGB(0, 0, 255);
    CProbeButton& b = m_buttons[0];
    b.SetColor(CIconButton::COLOR_BK_IN, kBkIn);
    b.SetColor(CIconButton::COLOR_BK_OUT, kBkOut);
    ASSERT_EQ(0u, b.SetIcon(MakeSolidIcon(kIn), MakeSolidIcon(kOut)));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    struct
    {
        const char* name;
        WPARAM check;
        BOOL hover;
        UINT state;
        COLORREF topLeft, bottomRight, background, icon;
    } cases[] = {
        { "unchecked", BST_UNCHECKED, FALSE, 0, kBkOut, kBkOut, kBkOut, kOut },
        { "checked", BST_CHECKED, FALSE, 0, shadow, light, kBkIn, kIn },
        { "checked, hovered", BST_CHECKED, TRUE, 0, shadow, light, kBkIn, kIn },
        { "unchecked, held down", BST_UNCHECKED, TRUE, ODS_SELECTED, shadow, light, kBkIn, kIn },
    };
    // Checked or held down, the box is sunken with the in colour and in icon, yet the icon stays
    // at (24, 4) without the one-pixel shift a pressed push button gets.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Send(0, BM_SETCHECK, k.check);
        b.m_bMouseOnButton = k.hover;
        CMemoryCanvas c(kW, kH, RGB(1, 2, 3));
        c.Draw(b, Item(0), k.state);
        EXPECT_EQ(k.topLeft, c.At(0, 0));
        EXPECT_EQ(k.topLeft, c.At(40, 0));
        EXPECT_EQ(k.bottomRight, c.At(79, 39));
        EXPECT_EQ(k.bottomRight, c.At(40, 39));
        EXPECT_EQ(k.background, c.At(4, 4));
        // Centred, 32 x 32 at (24, 4), not shifted.
        EXPECT_EQ(k.icon, c.At(24, 4));
        EXPECT_EQ(k.icon, c.At(55, 35));
        EXPECT_EQ(k.background, c.At(56, 36));
    }
}

TEST_F(IconButtonDrawTest, FlatWithoutBorderAndWithFlatFocus)
{
    CProbeButton& b = m_buttons[0];
    // Hovered with no border, even the corner pixels show the in background.
    b.m_bMouseOnButton = TRUE;
    b.SetDrawBorder(FALSE);
    b.SetDrawFlatFocus(TRUE);
    CMemoryCanvas c(kW, kH, kFill);
    c.Draw(b, Item(0), ODS_FOCUS);
    EXPECT_EQ(kBkIn, c.At(0, 0));
    EXPECT_EQ(kBkIn, c.At(79, 39));
    // With no frame to shrink the rectangle, the flat focus rectangle is looked for 3 pixels in,
    // on row 3.
    int marked = 0;
    for (int x = 3; x < 77; ++x)
        marked += c.At(x, 3) != kBkIn;
    EXPECT_GT(marked, 10);
}

TEST_F(IconButtonDrawTest, DisabledIconIsDrawnEmbossed)
{
    CMemoryCanvas c(kW, kH, kFill);
    c.Draw(m_buttons[0], Item(0), ODS_DISABLED);
    // Not one pixel of the 32 x 32 icon area may keep the plain icon colour when disabled.
    int red = 0;
    for (int y = 4; y < 36; ++y)
        for (int x = 24; x < 56; ++x)
            red += c.At(x, y) == kIcon;
    EXPECT_EQ(0, red);
}

// With a caption present the icon moves off centre: horizontal puts it at x 3 to 34, vertical at
// the top from y 3, and right-aligned at x 45 to 76, since 80 - 32 - 3 = 45.
TEST_F(IconButtonDrawTest, IconPlacesForTheThreeAlignmentsWithACaption)
{
    SetWindowTextW(Item(0), L"Go");
    struct
    {
        BYTE align;
        POINT first;
        POINT before;
        POINT last;
        POINT after;
    } cases[] = {
        { CIconButton::BUTTON_ALIGN_HORIZONTAL, { 3, 4 }, { 2, 4 }, { 34, 35 }, { 35, 36 } },
        { CIconButton::BUTTON_ALIGN_VERTICAL, { 24, 3 }, { 24, 2 }, { 55, 20 }, { 56, 20 } },
        { CIconButton::BUTTON_ALIGN_HORIZONTAL_RIGHT, { 45, 4 }, { 44, 4 }, { 76, 35 }, { 77, 36 } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.align);
        // The same button is realigned and drawn afresh each case; SCOPED_TRACE names the
        // alignment on failure.
        m_buttons[0].SetAlign(k.align);
        CMemoryCanvas c(kW, kH, kFill);
        c.Draw(m_buttons[0], Item(0), 0);
        EXPECT_EQ(kIcon, c.At(k.first.x, k.first.y));
        EXPECT_NE(kIcon, c.At(k.before.x, k.before.y));
        EXPECT_EQ(kIcon, c.At(k.last.x, k.last.y));
        EXPECT_NE(kIcon, c.At(k.after.x, k.after.y));
    }
}

TEST_F(IconButtonDrawTest, CaptionIsDrawnInTheStateTextColour)
{
    CProbeButton& b = m_buttons[0];
    SetWindowTextW(Item(0), L"MMMM");
    // Without an icon only text and background are painted, so counting colour matches measures
    // the caption alone.
    b.SetIcon(NULL);
    b.SetColor(CIconButton::COLOR_FG_OUT, RGB(0, 0, 255));
    b.SetColor(CIconButton::COLOR_FG_IN, RGB(255, 255, 0));
    struct
    {
        BOOL hover;
        COLORREF text;
        COLORREF notText;
    } cases[] = {
        { FALSE, RGB(0, 0, 255), RGB(255, 255, 0) },
        { TRUE, RGB(255, 255, 0), RGB(0, 0, 255) },
    };
    for (const auto& k : cases) {
        b.m_bMouseOnButton = k.hover;
        CMemoryCanvas c(kW, kH, kFill);
        c.Draw(b, Item(0), 0);
        int text = 0, other = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                text += c.At(x, y) == k.text;
                other += c.At(x, y) == k.notText;
            }
        // Wide letters give well over ten text pixels; the other state's colour must not appear at
        // all.
        EXPECT_GT(text, 10) << k.hover;
        EXPECT_EQ(0, other) << k.hover;
    }
}

}  // namespace
