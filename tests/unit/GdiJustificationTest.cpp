// The platform's text justification, bare GDI: SetTextJustification widens
// only the font's own break character. Wine reports '!' (the first character
// the font's OS/2 table names) as the break character of the Liberation
// faces, which stand in for Verdana and Arial on the suite's machines, so a
// text of words and blanks gains nothing: the reason the mark-up layout
// spreads the blanks of a justified line itself.
#include "afxwin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const wchar_t* p)
{
    std::string s;
    for (; *p; ++p)
        s += *p < 0x80 ? static_cast<char>(*p) : '?';
    return s;
}

class CFontOnDC
{
public:
    CFontOnDC(LPCWSTR pszFace) : m_hDC(::CreateCompatibleDC(NULL))
    {
        LOGFONTW lf = {};
        lf.lfHeight = -13;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(lf.lfFaceName, pszFace, LF_FACESIZE);
        m_hFont = ::CreateFontIndirectW(&lf);
        m_hOld = ::SelectObject(m_hDC, m_hFont);
    }
    ~CFontOnDC()
    {
        ::SetTextJustification(m_hDC, 0, 0);
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
        ::DeleteDC(m_hDC);
    }
    CFontOnDC(const CFontOnDC&) = delete;
    CFontOnDC& operator=(const CFontOnDC&) = delete;

    HDC DC() const { return m_hDC; }
    int Width(const std::wstring& s) const
    {
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32W(m_hDC, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    }

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

TEST(GdiJustification, ExtraRoomGoesOnlyToTheFontsOwnBreakCharacter)
{
    for (LPCWSTR pszFace : { L"Verdana", L"Arial", L"Courier New", L"Liberation Sans", L"DejaVu Sans" }) {
        CFontOnDC font(pszFace);
        TEXTMETRICW tm = {};
        ASSERT_TRUE(::GetTextMetricsW(font.DC(), &tm));
        WCHAR szActual[LF_FACESIZE] = {};
        ::GetTextFaceW(font.DC(), LF_FACESIZE, szActual);
        SCOPED_TRACE(testing::Message() << "face " << Narrow(pszFace) << " drawn as " << Narrow(szActual)
                                        << ", break character U+" << std::hex << static_cast<int>(tm.tmBreakChar));
        const std::wstring blanks = L"aa bb cc";
        const std::wstring breaks = std::wstring(L"aa") + tm.tmBreakChar + L"bb" + tm.tmBreakChar + L"cc";
        const int nBlanks = font.Width(blanks);
        const int nBreaks = font.Width(breaks);
        ::SetTextJustification(font.DC(), 10, 2);
        EXPECT_EQ(nBreaks + 10, font.Width(breaks));
        EXPECT_EQ(nBlanks + (tm.tmBreakChar == L' ' ? 10 : 0), font.Width(blanks));
        ::SetTextJustification(font.DC(), 0, 0);
        EXPECT_EQ(nBlanks, font.Width(blanks));
    }
}

// The fault itself, where the platform has it: the Liberation face (which
// tools/setup installs) reports a break character that is no blank, and
// justification then leaves a line of words and blanks as short as it was.
TEST(GdiJustification, TheLiberationFaceReportsABreakCharacterThatIsNoBlank)
{
    CFontOnDC font(L"Liberation Sans");
    WCHAR szActual[LF_FACESIZE] = {};
    ::GetTextFaceW(font.DC(), LF_FACESIZE, szActual);
    TEXTMETRICW tm = {};
    ASSERT_TRUE(::GetTextMetricsW(font.DC(), &tm));
    if (std::wstring(szActual) != L"Liberation Sans" || tm.tmBreakChar == L' ')
        GTEST_SKIP() << "this platform justifies the blanks of the Liberation face";
    EXPECT_EQ(L'!', tm.tmBreakChar);
    const std::wstring words = L"aa bb cc dd";
    const int nPlain = font.Width(words);
    ::SetTextJustification(font.DC(), 30, 3);
    EXPECT_EQ(nPlain, font.Width(words));
}

}  // namespace
