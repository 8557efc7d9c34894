// Value parsers of the style properties and attributes: sizes with units,
// colours and the keyword values.
#include "toolkit/MarkupValues.h"

#include "toolkit/MarkupScan.h"

#include <limits.h>
#include <stdlib.h>
#include <wchar.h>
#include <wctype.h>

namespace {

// Clamps a 64-bit result to the int range, so the readers here return INT_MAX or INT_MIN instead
// of a wrapped value.
int Saturate(long long n)
{
    return n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : (int)n);
}

// a * b / c rounded half away from zero, as MulDiv does, but saturated
// instead of failing on overflow.
int MulDivSat(int a, int b, int c)
{
    // A zero divisor gives -1, as MulDiv does. The quotient truncates toward zero, and a remainder
    // of at least half the divisor moves it one step away from zero: 75 * 10 / 100 is 750 = 7 r
    // 50, so 8; -750 / 100 is -7 r -50, so -8.
    if (c == 0)
        return -1;
    long long p = (long long)a * b;
    long long q = p / c;
    long long r = p % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -(long long)c : c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return Saturate(q);
}

// Decimal digits from nPos on, saturated; 0 when there are none.
int DecimalDigits(const CString& s, int nPos)
{
    long long n = 0;
    // Stops at the first character that is not a digit. Once the total passes INT_MAX no more
    // digits are added, so the 64-bit total cannot overflow however long the run is; the rest of
    // the run is still skipped and Saturate clamps the result.
    for (wchar_t ch = s.GetAt(nPos); ch >= L'0' && ch <= L'9'; ch = s.GetAt(++nPos))
        if (n <= INT_MAX)
            n = n * 10 + (ch - L'0');
    return Saturate(n);
}

// The value without its leading blanks and signs: a size never takes a
// sign, in whatever form it is written.
CString Unsigned(const CString& s)
{
    int i = 0;
    // Any mix of blanks, '+' and '-' is dropped, so " -+12px" reads as "12px" and a negative size
    // becomes positive.
    while (i < s.GetLength() && (iswspace(s.GetAt(i)) || s.GetAt(i) == L'+' || s.GetAt(i) == L'-'))
        ++i;
    return s.Mid(i);
}

// wcstoul with base 0 (decimal, 0x hexadecimal, 0 octal), saturated.
int UnsignedNumber(const CString& s)
{
    // Base 0 makes "0x10" read as 16 and "010" as 8; parsing stops at the first character that is
    // not a digit of that base, so "12abc" gives 12.
    unsigned long long n = wcstoull(s.GetString(), NULL, 0);
    return n > (unsigned long long)INT_MAX ? INT_MAX : (int)n;
}

// A keyword and what it reads as; the empty value reads as the first entry.
struct KeywordValue
{
    const wchar_t* pszWord;
    int nValue;
};

template <size_t N>
int ReadKeyword(const CString& sValue, const KeywordValue (&table)[N], int nCurrent)
{
    // Matching is exact and case-sensitive; the table's first row is the default for an empty
    // value, so row order matters.
    if (sValue.IsEmpty())
        return table[0].nValue;
    for (const KeywordValue& entry : table)
        if (sValue == entry.pszWord)
            return entry.nValue;
    return nCurrent;
}

}  // namespace

int ParseSize(const MarkupValueContext& values, int nCurrent, const CString& sValue, BOOL bScale)
{
    // Pixels per inch and the "ex" height start at 0, so without a DC every inch-based or "ex"
    // size reads as 0.
    MarkupUnits units = { 0, 0, values.nEmHeight };
    if (values.hDC) {
        units.nPixelsPerInch = ::GetDeviceCaps(values.hDC, LOGPIXELSY);
        // The "x" is measured only for values ending in "ex"; a failed measurement leaves that
        // height at 0.
        if (sValue.Right(2) == L"ex") {
            SIZE size = { 0, 0 };
            if (::GetTextExtentPoint32W(values.hDC, L"x", 1, &size))
                units.nExHeight = size.cy;
        }
    }
    return ParseSizeIn(nCurrent, sValue, bScale, units);
}

int ParseSizeIn(int nCurrent, const CString& sValue, BOOL bScale, const MarkupUnits& units)
{
    if (sValue.IsEmpty())
        return nCurrent;
    CString sSize = Unsigned(sValue);
    // The '%' is tested on the raw value and the digits are read from the unsigned one, with
    // rounding: nCurrent 13 and "-50%" give 13 * 50 / 100 = 6 r 50, so 7.
    if (sValue.GetAt(sValue.GetLength() - 1) == L'%')
        return MulDivSat(nCurrent, DecimalDigits(sSize, 0), 100);

    int n = DecimalDigits(sSize, 0);
    // The unit is the last two characters, so anything between the digits and the unit is ignored:
    // "12 px" and "12xpx" both read as 12 pixels.
    CString sUnit = sSize.GetLength() > 1 ? sSize.Right(2) : CString();
    if (sUnit == L"px")
        return n;
    if (sUnit == L"ex")
        return Saturate((long long)n * units.nExHeight);
    if (sUnit == L"em")
        return Saturate((long long)n * units.nEmHeight);
    // Inch-based units start from n * pixels per inch and truncate: at 96 per inch "12pt" is 1152
    // / 72 = 16, "2cm" is 192 / 2.54 = 75.6, so 75, and a pica is a sixth of an inch.
    long long d = (long long)n * units.nPixelsPerInch;
    if (sUnit == L"in")
        return Saturate(d);
    if (sUnit == L"cm")
        return Saturate((long long)(d / 2.54));
    if (sUnit == L"mm")
        return Saturate((long long)(d / 25.4));
    if (sUnit == L"pt")
        return Saturate(d / 72);
    if (sUnit == L"pc")
        return Saturate(d / 6);

    // No unit matched, so the value is read again in base 0: "0x10" is 16 and "12abc" is 12. With
    // bScale, 1 to 7 index the font size table, so "3" gives 12.
    n = UnsignedNumber(sSize);
    if (bScale && n >= 1 && n <= 7) {
        static const int s_fontSizes[] = { 8, 10, 12, 14, 18, 24, 36 };
        return s_fontSizes[n - 1];
    }
    return n;
}

COLORREF ParseColor(const MarkupValueContext& values, COLORREF crCurrent, const CString& sValue)
{
    if (sValue.IsEmpty())
        return crCurrent;
    wchar_t ch = sValue.GetAt(0);
    if (ch == L'#') {
        // Only a '#' followed by exactly six characters is read; "#fff" and "#ff00001" keep
        // crCurrent.
        if (sValue.GetLength() != 7)
            return crCurrent;
        // #rrggbb read as the number 0xbbggrr: bad digits end the number.
        CString sNumber = L"0x" + sValue.Mid(5, 2) + sValue.Mid(3, 2) + sValue.Mid(1, 2);
        // "#FF8000" becomes "0x0080FF", with red in the low byte as a COLORREF has it; "#FFzz00"
        // becomes "0x00zzFF", which stops after "0x00" and gives 0.
        return (COLORREF)(wcstoul(sNumber.GetString(), NULL, 0) & 0x00FFFFFF);
    }
    // A leading digit means a number in COLORREF order, read in base 0, so "0x0000FF" and "255"
    // are both red.
    if (ch >= L'0' && ch <= L'9') {
        // A number past 0xFFFFFF would set the flag byte of a COLORREF.
        return (COLORREF)(wcstoull(sValue.GetString(), NULL, 0) & 0x00FFFFFF);
    }
    // Anything else, such as "red" or " #fff" with its leading blank, is looked up by name.
    return GetColorByName(values, sValue, crCurrent);
}

COLORREF GetColorByName(const MarkupValueContext& values, const CString& sName, COLORREF crDefault)
{
    // A disabled context answers every name with crDisabled, before the table or crDefault is
    // consulted, even for unknown names.
    if (!values.bEnabled)
        return values.crDisabled;
    if (!values.pColors)
        return crDefault;
    // The map compares CString keys case-sensitively, so "Red" finds no "red" row and gives
    // crDefault.
    auto it = values.pColors->find(sName);
    return it == values.pColors->end() ? crDefault : it->second;
}

int ParseFontStyle(const CString& sValue, int nCurrent)
{
    // The empty value reads as normal (FALSE); italic and oblique both give TRUE.
    static const KeywordValue kWords[] = { { L"normal", FALSE }, { L"italic", TRUE }, { L"oblique", TRUE } };
    return ReadKeyword(sValue, kWords, nCurrent);
}

int ParseFontWeight(const CString& sValue, int nCurrent)
{
    // nCurrent is not used: a value that is no keyword is read as a signed decimal number, so
    // "abc" gives 0 and "600" gives 600.
    UNUSED_ALWAYS(nCurrent);
    if (sValue.IsEmpty() || sValue == L"normal")
        return FW_NORMAL;
    if (sValue == L"bold")
        return FW_BOLD;
    // The relative keywords give fixed weights, 900 and 100, whatever the current weight is.
    if (sValue == L"bolder")
        return FW_HEAVY;
    if (sValue == L"lighter")
        return FW_THIN;
    // Leading blanks and one sign are skipped before the digits, so " -700" gives -700;
    // DecimalDigits stops at INT_MAX, so negating the result cannot overflow.
    int i = 0;
    while (iswspace(sValue.GetAt(i)))
        ++i;
    bool bNegative = sValue.GetAt(i) == L'-';
    if (bNegative || sValue.GetAt(i) == L'+')
        ++i;
    int n = DecimalDigits(sValue, i);
    return bNegative ? -n : n;
}

int ParseTextAlign(const CString& sValue, int nCurrent)
{
    // The empty value reads as left (0).
    static const KeywordValue kWords[] = { { L"left", 0 }, { L"center", 1 }, { L"right", 2 } };
    return ReadKeyword(sValue, kWords, nCurrent);
}

int ParseVerticalAlign(const CString& sValue, int nCurrent)
{
    // The empty value reads as baseline (3), the first row; middle and vcenter give the same
    // value.
    static const KeywordValue kWords[] = {
        { L"baseline", 3 }, { L"middle", 1 }, { L"vcenter", 1 }, { L"top", 0 }, { L"bottom", 2 },
    };
    return ReadKeyword(sValue, kWords, nCurrent);
}

int ParseTextTransform(const CString& sValue, int nCurrent)
{
    static const KeywordValue kWords[] = {
        { L"none", 0 },
        { L"uppercase", 1 },
        { L"lowercase", 2 },
        { L"capitalize", 3 },
    };
    return ReadKeyword(sValue, kWords, nCurrent);
}

int ParseBorderStyle(const CString& sValue, int nCurrent)
{
    // The empty value reads as none; double is 6, and no row gives 4 or 5.
    static const KeywordValue kWords[] = {
        { L"none", 0 }, { L"solid", 1 }, { L"dashed", 2 }, { L"dotted", 3 }, { L"double", 6 },
    };
    return ReadKeyword(sValue, kWords, nCurrent);
}

int ParseBorderWidth(const MarkupValueContext& values, const CString& sValue, int nCurrent)
{
    // thin and thick are 75% and 125% of nCurrent, rounded: nCurrent 3 gives 225 / 100 = 2 r 25,
    // so 2, and 375 / 100 = 3 r 75, so 4.
    if (sValue == L"thin")
        return MulDivSat(75, nCurrent, 100);
    if (sValue == L"thick")
        return MulDivSat(125, nCurrent, 100);
    if (sValue == L"medium")
        return nCurrent;
    // bScale is FALSE, so a bare 1 to 7 stays a pixel count rather than a font size; an empty
    // value keeps nCurrent.
    return ParseSize(values, nCurrent, sValue, FALSE);
}

void ParseTextDecoration(const CString& sValue, HtmlStyle& style)
{
    // An empty value acts as "none" and clears all three flags; otherwise any flag that no word
    // names keeps its earlier state.
    CString sText = sValue.IsEmpty() ? CString(L"none") : sValue;
    MarkupSpan text(sText);
    int nPos = 0;
    CString sWord;
    // Words are read in order, with space and comma passed as separators, so "none underline"
    // leaves only underline set while "underline none" clears it; unknown words are skipped.
    while (NextWord(text, nPos, L" ,", sWord)) {
        if (sWord == L"none") {
            style.m_bUnderline = style.m_bStrikeOut = style.m_bOverline = FALSE;
        } else if (sWord == L"underline") {
            style.m_bUnderline = TRUE;
        } else if (sWord == L"line-through") {
            style.m_bStrikeOut = TRUE;
        } else if (sWord == L"overline") {
            style.m_bOverline = TRUE;
        }
    }
}
