// The drawer object: its defaults, the entry points on empty text, the tip
// part of prompt strings, the image loaders and the checks on host handles.
#include "tests/unit/MarkupLayoutSupport.h"
#include "tests/support/LinkNotes.h"
#include "toolkit/MarkupDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
std::string Narrow(const CString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += (char)s.GetAt(i);
    return out;
}

// A 2 x 3 pixel, 24-bit bitmap file.
std::vector<unsigned char> SmallBitmapFile()
{
    const int cx = 2, cy = 3, nStride = 8;
    std::vector<unsigned char> file(14 + 40 + nStride * cy, 0);
    BITMAPFILEHEADER* pFile = (BITMAPFILEHEADER*)file.data();
    pFile->bfType = 0x4D42;
    pFile->bfSize = (DWORD)file.size();
    pFile->bfOffBits = 14 + 40;
    BITMAPINFOHEADER* pInfo = (BITMAPINFOHEADER*)(file.data() + 14);
    pInfo->biSize = 40;
    pInfo->biWidth = cx;
    pInfo->biHeight = cy;
    pInfo->biPlanes = 1;
    pInfo->biBitCount = 24;
    for (size_t i = 54; i < file.size(); ++i)
        file[i] = (unsigned char)(i * 37);
    return file;
}

CString TempPath(const wchar_t* pszName)
{
    wchar_t szDir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, szDir);
    return CString(szDir) + pszName;
}
}  // namespace

// What a new drawer does before a host sets anything, seen in what it lays out and draws.
TEST(MarkupDrawerTest, Defaults)
{
    CMarkupCanvas canvas(400, 60);
    ASSERT_TRUE(canvas.IsValid());
    const HDC hDC = canvas.GetDC();
    const COLORREF white = RGB(255, 255, 255);
    CMarkupDrawer drawer;
    const int H = drawer.MeasureMarkup(hDC, L"x").cy - 1;
    ASSERT_GT(H, 0);

    // Tab stops every 32 pixels; no maximum width; LF is a line break.
    EXPECT_EQ(CSize(33, H + 1), CSize(drawer.MeasureMarkup(hDC, L"<t>")));
    const std::wstring words(200, L'w');
    EXPECT_EQ(H + 1, drawer.MeasureMarkup(hDC, (words + L" " + words).c_str()).cy);
    EXPECT_EQ(2 * H + 1, drawer.MeasureMarkup(hDC, L"a\nb").cy);
    // No image list.
    EXPECT_EQ(CSize(0, 0), CSize(drawer.MeasureMarkup(hDC, L"<ilst index=0>")));

    // Enabled: colours as written; no link is hot, so links take "a:link".
    const RECT rc = { 0, 0, 400, 60 };
    drawer.MeasureMarkup(hDC, L"<font color=red>x</font>");
    drawer.DrawMarkup(&rc, hDC);
    EXPECT_GT(canvas.Count(RGB(255, 0, 0), 0, 0, 400, 60), 0);
    canvas.Fill(white);
    drawer.MeasureMarkup(hDC, L"<a href=x>link</a>");
    drawer.DrawMarkup(&rc, hDC);
    const std::vector<COLORREF> link = canvas.Pixels();
    canvas.Fill(white);
    drawer.MeasureMarkup(hDC, L"<font color=blue>link</font>");
    drawer.DrawMarkup(&rc, hDC);
    EXPECT_EQ(canvas.Pixels(), link);

    // Image shadows 4 pixels to the right and below, grey.
    CFrameStrip bitmap(12, { RGB(255, 0, 0) });
    ASSERT_TRUE(bitmap.IsValid());
    const std::wstring image = L"<bmp handle=" + bitmap.Handle() + L" style=s>";
    EXPECT_EQ(12 + 4 + 1, drawer.MeasureMarkup(hDC, image.c_str()).cx);
    canvas.Fill(white);
    drawer.DrawMarkup(&rc, hDC);
    const RECT ink = canvas.InkBox(white);
    const COLORREF shade = canvas.Pixel(ink.right - 3, ink.bottom - 3);
    EXPECT_NE(white, shade);
    EXPECT_EQ(GetRValue(shade), GetGValue(shade));
    EXPECT_EQ(GetRValue(shade), GetBValue(shade));

    // Disabled, everything is drawn in the button shadow colour.
    SetDrawerEnabled(drawer, FALSE);
    canvas.Fill(white);
    drawer.MeasureMarkup(hDC, L"<font color=red>x</font>");
    drawer.DrawMarkup(&rc, hDC);
    EXPECT_EQ(0, canvas.Count(RGB(255, 0, 0), 0, 0, 400, 60));
    EXPECT_GT(canvas.Count(::GetSysColor(COLOR_BTNSHADOW), 0, 0, 400, 60), 0);
}

// A size in "em" read before the layout has a font counts no font at all,
// the same in every layout: nothing of the text before carries over.
TEST(MarkupDrawerTest, ALayoutReadsNoFontOfTheOneBefore)
{
    CMarkupCanvas canvas(200, 100);
    ASSERT_TRUE(canvas.IsValid());
    CMarkupDrawer drawer;
    drawer.ParseStyleSheet(L"body {font-size:2em}");
    const CSize first = drawer.MeasureMarkup(canvas.GetDC(), L"x");
    drawer.MeasureMarkup(canvas.GetDC(), L"<font size=40>x</font>");
    EXPECT_EQ(first, CSize(drawer.MeasureMarkup(canvas.GetDC(), L"x")));
}

TEST(MarkupDrawerTest, EmptyTextMeasuresNothingAndDrawsNothing)
{
    CMarkupCanvas canvas(120, 40);
    ASSERT_TRUE(canvas.IsValid());
    const COLORREF white = RGB(255, 255, 255);
    const RECT rc = { 0, 0, 120, 40 };
    CMarkupDrawer drawer;
    // Never measured: nothing to draw.
    drawer.DrawMarkup(&rc, canvas.GetDC());
    EXPECT_FALSE(canvas.AnyOtherThan(white, 0, 0, 120, 40));

    // Each text that measures to nothing leaves nothing of the text before it.
    const wchar_t* const empty[] = { L"", NULL, L"\r", L"<b></b>", L"\r<i>" };
    for (const wchar_t* pszEmpty : empty) {
        SCOPED_TRACE(pszEmpty ? testing::PrintToString(std::wstring(pszEmpty)) : std::string("NULL"));
        ASSERT_NE(CSize(0, 0), CSize(drawer.MeasureMarkup(canvas.GetDC(), L"<b>Drawn</b><hr>")));
        canvas.Fill(white);
        drawer.DrawMarkup(&rc, canvas.GetDC());
        ASSERT_TRUE(canvas.AnyOtherThan(white, 0, 0, 120, 40));

        EXPECT_EQ(CSize(0, 0), CSize(drawer.MeasureMarkup(canvas.GetDC(), pszEmpty)));
        canvas.Fill(white);
        drawer.DrawMarkup(&rc, canvas.GetDC());
        drawer.DrawMarkup(NULL, canvas.GetDC());
        EXPECT_FALSE(canvas.AnyOtherThan(white, 0, 0, 120, 40));
    }
}

TEST(MarkupDrawerTest, TipPartOfPromptStrings)
{
    struct Case
    {
        const wchar_t* pszPrompt;
        const char* pszTip;
    };
    const Case cases[] = {
        { L"status\ntip\nmore", "tip" }, { L"status\ntip", "tip" },
        { L"status only", "" },          { L"\n\n", "" },
        { L"\ntip\n", "tip" },           { L"", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pszTip, Narrow(CMarkupDrawer::TipPart(c.pszPrompt))) << Narrow(c.pszPrompt);
    CMarkupDrawer drawer;
    EXPECT_TRUE(drawer.LoadResourceString(0).IsEmpty());
    EXPECT_TRUE(drawer.LoadResourceString(0xFFF0).IsEmpty());
    EXPECT_TRUE(drawer.LoadTipString(0xFFF0).IsEmpty());
}

TEST(MarkupDrawerTest, SharedHandCursorOutlivesTheDrawer)
{
    HCURSOR hShared = ::LoadCursorW(NULL, IDC_HAND);
    ASSERT_NE(nullptr, hShared);
    {
        CMarkupCanvas canvas(100, 40);
        ASSERT_TRUE(canvas.IsValid());
        CMarkupDrawer drawer;
        drawer.MeasureMarkup(canvas.GetDC(), L"<a href=x>link</a>");
        const RECT rc = { 0, 0, 100, 40 };
        drawer.DrawMarkup(&rc, canvas.GetDC());
        const POINT pt = { 2, 2 };
        ASSERT_EQ(0, drawer.FindAreaAt(pt));
        EXPECT_TRUE(drawer.TrackHotArea(pt));
        EXPECT_EQ(hShared, ::GetCursor());
        // Following a link loads the hand cursor again: still the shared one.
        CLinkNotesDir notes(L"markup-cursor");
        ::SetCursor(NULL);
        drawer.FollowLink(0);
        EXPECT_TRUE(drawer.TrackHotArea(pt));
        EXPECT_EQ(hShared, ::GetCursor());
    }
    ICONINFO info;
    ASSERT_TRUE(::GetIconInfo(hShared, &info));
    ::DeleteObject(info.hbmMask);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    EXPECT_EQ(hShared, ::LoadCursorW(NULL, IDC_HAND));
}

TEST(MarkupDrawerTest, LoadersGiveNullForWhatIsMissing)
{
    CMarkupDrawer drawer;
    EXPECT_EQ(nullptr, drawer.LoadIconImage(NULL, 1, 16, 16));  // no resource module
    EXPECT_EQ(nullptr, drawer.LoadIconImage(L"kernel32.dll", 0, 16, 16));
    EXPECT_EQ(nullptr, drawer.LoadIconImage(L"no-such-library.dll", 1, 16, 16));
    EXPECT_EQ(nullptr, drawer.LoadDllBitmap(NULL, 1));
    EXPECT_EQ(nullptr, drawer.LoadDllBitmap(L"no-such-library.dll", 1));
    EXPECT_EQ(nullptr, drawer.LoadDllBitmap(L"kernel32.dll", 0));
    EXPECT_EQ(nullptr, drawer.LoadDllBitmap(L"kernel32.dll", 0xFEDC));
    EXPECT_EQ(nullptr, drawer.LoadResBitmap(0));
    EXPECT_EQ(nullptr, drawer.LoadResBitmap(0xFEDC));
    EXPECT_EQ(nullptr, drawer.LoadFileBitmap(NULL));
    EXPECT_EQ(nullptr, drawer.LoadFileBitmap(L""));
    EXPECT_EQ(nullptr, drawer.LoadFileBitmap(TempPath(L"no-such-picture.bmp")));
    EXPECT_FALSE(drawer.SetResourceModule(L"no-such-library.dll"));
    EXPECT_EQ(nullptr, drawer.LoadIconImage(NULL, 1, 16, 16));  // still none
}

TEST(MarkupDrawerTest, FileBitmapLoads)
{
    CString sPath = TempPath(L"corvane-markup-small.bmp");
    std::vector<unsigned char> file = SmallBitmapFile();
    HANDLE hFile = ::CreateFileW(sPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    DWORD nWritten = 0;
    ::WriteFile(hFile, file.data(), (DWORD)file.size(), &nWritten, NULL);
    ::CloseHandle(hFile);

    CMarkupDrawer drawer;
    HBITMAP hBitmap = drawer.LoadFileBitmap(sPath);
    ASSERT_NE(nullptr, hBitmap);
    BITMAP bm;
    ASSERT_EQ((int)sizeof(bm), ::GetObjectW(hBitmap, sizeof(bm), &bm));
    EXPECT_EQ(2, bm.bmWidth);
    EXPECT_EQ(3, bm.bmHeight);
    EXPECT_EQ(hBitmap, CMarkupDrawer::BitmapFromHandle((int)(INT_PTR)hBitmap));
    EXPECT_EQ(nullptr, CMarkupDrawer::IconFromHandle((int)(INT_PTR)hBitmap));
    ::DeleteObject(hBitmap);
    ::DeleteFileW(sPath);
}

TEST(MarkupDrawerTest, HandlesAreUsedOnlyWhenTheyAreImages)
{
    HBRUSH hBrush = ::CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(nullptr, CMarkupDrawer::BitmapFromHandle((int)(INT_PTR)hBrush));
    EXPECT_EQ(nullptr, CMarkupDrawer::IconFromHandle((int)(INT_PTR)hBrush));
    ::DeleteObject(hBrush);
    EXPECT_EQ(nullptr, CMarkupDrawer::BitmapFromHandle(0));
    EXPECT_EQ(nullptr, CMarkupDrawer::BitmapFromHandle(12345));
    EXPECT_EQ(nullptr, CMarkupDrawer::IconFromHandle(0));
    EXPECT_EQ(nullptr, CMarkupDrawer::IconFromHandle(12345));

    HICON hIcon = ::LoadIconW(NULL, IDI_APPLICATION);
    ASSERT_NE(nullptr, hIcon);
    EXPECT_EQ(hIcon, CMarkupDrawer::IconFromHandle((int)(INT_PTR)hIcon));
    EXPECT_EQ(nullptr, CMarkupDrawer::BitmapFromHandle((int)(INT_PTR)hIcon));

    // A deleted bitmap is no bitmap any more.
    HBITMAP hGone = ::CreateBitmap(4, 4, 1, 1, NULL);
    int nGone = (int)(INT_PTR)hGone;
    ::DeleteObject(hGone);
    EXPECT_EQ(nullptr, CMarkupDrawer::BitmapFromHandle(nGone));
}

TEST(MarkupDrawerTest, ResourceModuleIsOwned)
{
    // A bitmap of the common controls' own resources, by id in the module.
    const UINT nStandardBitmap = 120;
    CMarkupDrawer drawer;
    EXPECT_EQ(nullptr, drawer.LoadDllBitmap(NULL, nStandardBitmap));
    ASSERT_TRUE(drawer.SetResourceModule(L"comctl32.dll"));
    HBITMAP hBitmap = drawer.LoadDllBitmap(NULL, nStandardBitmap);
    EXPECT_NE(nullptr, hBitmap);
    ::DeleteObject(hBitmap);
    EXPECT_TRUE(drawer.SetResourceModule(NULL));
    EXPECT_EQ(nullptr, drawer.LoadDllBitmap(NULL, nStandardBitmap));
}

TEST(MarkupDrawerTest, BackgroundImageTilesAFileBitmap)
{
    CString sPath = TempPath(L"corvane-markup-tile.bmp");
    std::vector<unsigned char> file = SmallBitmapFile();
    HANDLE hFile = ::CreateFileW(sPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    DWORD nWritten = 0;
    ::WriteFile(hFile, file.data(), (DWORD)file.size(), &nWritten, NULL);
    ::CloseHandle(hFile);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = -8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    DWORD* pBits = NULL;
    HBITMAP hTarget = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, (void**)&pBits, NULL, 0);
    ASSERT_NE(nullptr, hTarget);
    HDC hDC = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, hTarget);
    for (int i = 0; i < 64; ++i)
        pBits[i] = 0x00ABCDEF;

    CMarkupDrawer drawer;
    RECT rc = { 1, 1, 6, 7 };
    drawer.DrawBackgroundImage(hDC, rc, L"file");  // 5 characters or fewer: nothing
    EXPECT_EQ(0x00ABCDEFu, pBits[8 + 1]);
    drawer.DrawBackgroundImage(hDC, rc, L"file:" + sPath);
    ::GdiFlush();
    EXPECT_NE(0x00ABCDEFu, pBits[8 + 1]);
    EXPECT_EQ(pBits[8 + 1], pBits[8 + 3]);      // the 2-pixel tile repeats
    EXPECT_EQ(pBits[8 + 1], pBits[4 * 8 + 1]);  // and every 3 rows
    EXPECT_EQ(0x00ABCDEFu, pBits[0]);           // nothing outside
    EXPECT_EQ(0x00ABCDEFu, pBits[8 + 6]);
    EXPECT_EQ(0x00ABCDEFu, pBits[7 * 8 + 1]);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hTarget);
    ::DeleteFileW(sPath);
}

// The words and rules a host adds through the drawer's face, seen in what the
// drawer then draws: each text is drawn beside the text it must now equal.
class MarkupDrawerHostWordsTest : public ::testing::Test
{
protected:
    CMarkupCanvas canvas{ 300, 40 };
    CMarkupDrawer drawer;

    std::vector<COLORREF> Drawn(const wchar_t* pszText)
    {
        canvas.Fill(RGB(255, 255, 255));
        drawer.MeasureMarkup(canvas.GetDC(), pszText);
        const RECT rc = { 0, 0, canvas.Width(), canvas.Height() };
        drawer.DrawMarkup(&rc, canvas.GetDC());
        return canvas.Pixels();
    }
    int CountOf(COLORREF cr) const { return canvas.Count(cr, 0, 0, canvas.Width(), canvas.Height()); }
};

TEST_F(MarkupDrawerHostWordsTest, AColourNameDrawsItsColourAndASecondSetReplacesIt)
{
    ASSERT_TRUE(canvas.IsValid());
    const COLORREF brand = RGB(1, 2, 3), rebrand = RGB(4, 5, 6);
    const wchar_t* pszText = L"<font color=brand>Brand</font>";
    // Unknown before: the colour stays the body's black.
    Drawn(pszText);
    EXPECT_EQ(0, CountOf(brand));
    EXPECT_GT(CountOf(RGB(0, 0, 0)), 0);

    drawer.SetColorName(L"brand", brand);
    Drawn(pszText);
    EXPECT_GT(CountOf(brand), 0);
    EXPECT_EQ(0, CountOf(RGB(0, 0, 0)));

    drawer.SetColorName(L"brand", rebrand);
    Drawn(pszText);
    EXPECT_EQ(0, CountOf(brand));
    EXPECT_GT(CountOf(rebrand), 0);

    // A name of the table itself is replaced the same way.
    drawer.SetColorName(L"red", brand);
    Drawn(L"<font color=red>Brand</font>");
    EXPECT_GT(CountOf(brand), 0);
    EXPECT_EQ(0, CountOf(RGB(255, 0, 0)));
}

TEST_F(MarkupDrawerHostWordsTest, EntitiesAndTagsTakeWhatTheHostSet)
{
    ASSERT_TRUE(canvas.IsValid());
    drawer.SetEntity(L"&brand;", L"Corvane");
    drawer.SetEntity(L"&amp;", L"and");
    drawer.SetTag(L"bold", L"strong", MARKUP_TAG_BOLD);
    drawer.SetTag(L"italic", L"b", MARKUP_TAG_ITALIC);
    struct Case
    {
        const wchar_t* pszText;
        const wchar_t* pszDrawnAs;
    } cases[] = {
        // A new entity is expanded; an existing one takes its new text.
        { L"We &brand; you", L"We Corvane you" },
        { L"this &amp; that", L"this and that" },
        // A new tag takes the style named for it, and its closing tag pops it.
        { L"<strong>Bold</strong> face", L"<font weight=800>Bold</font> face" },
        // An existing tag takes its new id and style name.
        { L"<b>Lean</b> face", L"<em>Lean</em> face" },
    };
    for (const Case& c : cases) {
        const std::vector<COLORREF> drawn = Drawn(c.pszText);
        EXPECT_EQ(Drawn(c.pszDrawnAs), drawn) << Narrow(c.pszText);
    }
    // The tags really changed what is drawn: plain text differs from both.
    EXPECT_NE(Drawn(L"Bold face"), Drawn(L"<strong>Bold</strong> face"));
    EXPECT_NE(Drawn(L"Lean face"), Drawn(L"<b>Lean</b> face"));
}

TEST_F(MarkupDrawerHostWordsTest, AStyleRuleInAnyCaseIsUsedAtTheNextLayout)
{
    ASSERT_TRUE(canvas.IsValid());
    const COLORREF brand = RGB(1, 2, 3);
    ASSERT_NE(nullptr, drawer.FindStyleRule(L"BoDy"));
    EXPECT_EQ(CString(L"font-size: 10pt; color:black; font-family:Verdana"), *drawer.FindStyleRule(L"BoDy"));
    EXPECT_EQ(nullptr, drawer.FindStyleRule(L"blockquote"));

    drawer.SetStyleRule(L"Body", L"font-size: 10pt; COLOR:#010203; font-family:Verdana");
    ASSERT_NE(nullptr, drawer.FindStyleRule(L"BODY"));
    EXPECT_EQ(CString(L"font-size: 10pt; COLOR:#010203; font-family:Verdana"), *drawer.FindStyleRule(L"body"));
    Drawn(L"Brand");
    EXPECT_GT(CountOf(brand), 0);
    EXPECT_EQ(0, CountOf(RGB(0, 0, 0)));

    // A new selector: a class the text names.
    EXPECT_EQ(nullptr, drawer.FindStyleRule(L".Note"));
    drawer.SetStyleRule(L".Note", L"color:#040506");
    ASSERT_NE(nullptr, drawer.FindStyleRule(L".note"));
    Drawn(L"<span class=note>Brand</span>");
    EXPECT_GT(CountOf(RGB(4, 5, 6)), 0);
}
