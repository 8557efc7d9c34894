// The mark-up scanners: every read goes through MarkupSpan, so none runs
// past the text.
#include "toolkit/MarkupScan.h"

#include <limits.h>
#include <wchar.h>

namespace {

// Pulls a position into the range 0 to text.n. The end position n is allowed, so callers can step
// past the last character without leaving the range.
int Clamp(int nPos, const MarkupSpan& text)
{
    return nPos < 0 ? 0 : (nPos > text.n ? text.n : nPos);
}

// Returns the index of the first ch at or after nFrom, or -1. A negative nFrom starts at 0, and
// one at or past the end finds nothing.
int FindChar(const MarkupSpan& text, wchar_t ch, int nFrom)
{
    for (int i = Clamp(nFrom, text); i < text.n; ++i)
        if (text.p[i] == ch)
            return i;
    return -1;
}

bool InSet(wchar_t ch, LPCWSTR pszSet)
{
    // The '\0' test is needed because wcschr finds a set's own terminator. A NULL set holds
    // nothing.
    return ch != L'\0' && pszSet && wcschr(pszSet, ch) != NULL;
}

// Only ASCII letters, digits and '.' count, so a selector such as ".cpp-comment" can start a word;
// '-', '#', quotes and blanks cannot.
bool IsWordChar(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || ch == L'.';
}

// First '<' followed by pszName at or after nFrom and before nLimit, or -1.
// "<<" is an escaped '<' and pairs from the left, as the run scanner reads
// it: in "<<<table" the third '<' opens a tag.
int FindTagBefore(LPCWSTR pszName, int nFrom, const MarkupSpan& text, int nLimit)
{
    int nLen = pszName ? (int)wcslen(pszName) : 0;
    if (nLimit > text.n)
        nLimit = text.n;
    for (int i = Clamp(nFrom, text); i < nLimit; ++i) {
        if (text.p[i] != L'<')
            continue;
        if (text.At(i + 1) == L'<') {
            // Both characters of the pair are passed, one by this ++i and one by the loop's.
            ++i;
            continue;
        }
        // The bound keeps the compare inside the text. Only the name's own characters are
        // compared, and only the '<' must lie before nLimit.
        if (nLen <= text.n - i - 1 && wmemcmp(text.p + i + 1, pszName, nLen) == 0)
            return i;
    }
    return -1;
}

int FindTagFrom(LPCWSTR pszName, int nFrom, const MarkupSpan& text)
{
    return FindTagBefore(pszName, nFrom, text, text.n);
}

// Skips the nested table whose "<table" is at nTable; the position after it.
int PastTable(int nTable, const MarkupSpan& text)
{
    // FindTableEnd takes nTable by reference and moves it to the matching "</table", or to text.n
    // when there is none. The +6 then lands inside that close, past its '<', so later searches
    // cannot find it again; the clamp keeps text.n for an unclosed table.
    FindTableEnd(nTable, text);
    return Clamp(nTable + 6, text);
}

}  // namespace

CString MarkupSpan::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst >= n || nCount <= 0)
        return CString();
    // E.g. with n = 5, Mid(3, 10) gives the 2 characters at 3 and 4.
    if (nCount > n - nFirst)
        nCount = n - nFirst;
    return CString(p + nFirst, nCount);
}

CString GetNextRun(MarkupSpan text, int& nPos, CString& sTag)
{
    // INT_MAX means no tagless '<' has been seen, so this form never drops a '<' and searches for
    // '>' again on each call.
    int nTaglessFrom = INT_MAX;
    return GetNextRun(text, nPos, sTag, nTaglessFrom);
}

CString GetNextRun(MarkupSpan text, int& nPos, CString& sTag, int& nTaglessFrom)
{
    sTag.Empty();
    nPos = Clamp(nPos, text);
    if (nPos >= text.n)
        return CString();
    int nLt = FindChar(text, L'<', nPos);
    // With no '<' left, the rest is one run and nPos goes to the end, so the next call returns
    // empty.
    if (nLt < 0) {
        CString sRun = text.Mid(nPos);
        nPos = text.n;
        return sRun;
    }
    CString sRun = text.Mid(nPos, nLt - nPos);
    nPos = nLt;
    // A '<' as the last character, or a doubled "<<", is text. One '<' joins the run, and nPos
    // moves past both characters, or to the end.
    if (nLt == text.n - 1 || text.At(nLt + 1) == L'<') {
        sRun += L'<';
        nPos = Clamp(nLt + 2, text);
        return sRun;
    }
    // No '>' after an earlier '<' means none after this one either: the
    // '<' is dropped without looking again, so many of them cost one read.
    if (nLt >= nTaglessFrom) {
        // The dropped '<' is passed without being added to the run.
        nPos = nLt + 1;
        return sRun;
    }
    // ReadTagText starts on the '<' at nPos. E.g. "ab<i>c" from 0 gives run "ab", tag "i" and nPos
    // 5, just past the '>'.
    sTag = ReadTagText(text, nPos);
    // An empty tag with no '>' right after the '<' means no '>' follows at all. "<>" also gives an
    // empty tag but leaves nTaglessFrom alone.
    if (sTag.IsEmpty() && text.At(nLt + 1) != L'>')
        nTaglessFrom = nLt;
    return sRun;
}

CString ReadTagText(MarkupSpan text, int& nPos)
{
    nPos = Clamp(nPos, text);
    int nGt = FindChar(text, L'>', nPos);
    // The character at nPos, the '<', is always passed, even when no '>' is found, so a caller's
    // loop moves forward by one.
    nPos = Clamp(nPos + 1, text);
    // This needs at least one character between '<' and '>'. Both "<>" and a missing '>' give an
    // empty tag.
    if (nGt > nPos) {
        CString sTag = text.Mid(nPos, nGt - nPos);
        nPos = nGt + 1;
        return sTag;
    }
    return CString();
}

void SplitTagName(CString& sTag, CString& sAttributes)
{
    int nPos = 0;
    // Splits at the first blank or '='; with neither, sTag stays whole and there are no
    // attributes. E.g. "font color=red" becomes "font" and "color=red".
    if (!ScanToChars(sTag, nPos, L" =")) {
        sAttributes.Empty();
        return;
    }
    sAttributes = sTag.Mid(nPos);
    sAttributes.TrimLeft(L' ');
    sTag = sTag.Left(nPos);
}

CString GetNextAttribute(MarkupSpan attributes, int& nPos, CString& sName)
{
    sName.Empty();
    // SkipToWord passes everything but letters, digits and '.', including quotes and what is left
    // of the previous value.
    if (!SkipToWord(nPos, attributes))
        return CString();
    int nStart = nPos;
    ScanToChars(attributes, nPos, L" =");
    sName = attributes.Mid(nStart, nPos - nStart);
    while (attributes.At(nPos) == L' ')
        ++nPos;
    // A name with no '=' comes back with an empty value, and nPos stays just past the name and its
    // blanks.
    if (attributes.At(nPos) != L'=')
        return CString();
    // Blanks and repeated '=' are passed, so "a = = b" still reads b.
    SkipChars(attributes, L" =", nPos);
    wchar_t chQuote = attributes.At(nPos);
    int nFirst = nPos;
    int nEnd;
    // A quoted value runs to the same quote and an unquoted one to the next blank; with no end it
    // takes the rest. E.g. color="#f00" size=2 gives #f00, with nPos just past the closing quote.
    if (chQuote == L'"' || chQuote == L'\'') {
        nFirst = nPos + 1;
        nEnd = FindChar(attributes, chQuote, nFirst);
    } else {
        nEnd = FindChar(attributes, L' ', nFirst);
    }
    if (nEnd < 0)
        nEnd = attributes.n;
    nPos = Clamp(nEnd + 1, attributes);
    return attributes.Mid(nFirst, nEnd - nFirst);
}

BOOL FindTag(LPCWSTR pszName, int& nPos, MarkupSpan text)
{
    int nFound = FindTagFrom(pszName, nPos, text);
    // On a miss nPos goes to the end, so a loop over FindTag stops.
    nPos = nFound < 0 ? text.n : nFound;
    return nFound >= 0;
}

// Searches for openings only up to the next close, so that skipping many
// tables stays linear in the text.
void FindTableEnd(int& nPos, MarkupSpan text)
{
    int nDepth = 1;
    // nPos is at "<table"; openings are searched from 7 characters on, past "<table" and one more
    // character.
    int nOpenFrom = Clamp(nPos + 7, text);
    int nClose = FindTagFrom(L"/table", nOpenFrom, text);
    while (nClose >= 0) {
        // Only openings before this close can nest inside it. Each one deepens the count, and the
        // same close is tried again with the search moved past that opening. E.g. in
        // "<table><table></table></table>", the opening at 7 gives depth 2, the close at 14 brings
        // it to 1 and the close at 22 to 0, so nPos is 22.
        int nOpen = FindTagBefore(L"table", nOpenFrom, text, nClose);
        if (nOpen >= 0) {
            ++nDepth;
            nOpenFrom = nOpen + 7;
            continue;
        }
        if (--nDepth == 0) {
            nPos = nClose;
            return;
        }
        // Eight characters pass "</table>".
        nOpenFrom = Clamp(nClose + 8, text);
        nClose = FindTagFrom(L"/table", nOpenFrom, text);
    }
    // No matching close: the table takes the rest of the text.
    nPos = text.n;
}

// A row ends at its own "</tr": nested tables are skipped whole, so their
// rows never end it.
void SkipTableRow(MarkupSpan text, int& nPos)
{
    // Starts 4 past the row's "<tr", which passes "<tr>".
    nPos = Clamp(nPos + 4, text);
    int nDepth = 1;
    while (nPos < text.n) {
        int nRowEnd = FindTagFrom(L"/tr", nPos, text);
        int nLimit = nRowEnd < 0 ? text.n : nRowEnd;
        int nTable = FindTagBefore(L"table", nPos, text, nLimit);
        // The earliest of a row opening, a nested table and this row's end decides the step. A
        // "<tr" before any table is a row left open here, and it needs its own "</tr".
        int nRow = FindTagBefore(L"tr", nPos, text, nTable < 0 ? nLimit : nTable);
        if (nRow >= 0) {
            ++nDepth;
            nPos = Clamp(nRow + 4, text);
        } else if (nTable >= 0) {
            nPos = PastTable(nTable, text);
        } else if (nRowEnd >= 0) {
            if (--nDepth == 0) {
                // nPos stays on the "</tr", not after it.
                nPos = nRowEnd;
                return;
            }
            nPos = Clamp(nRowEnd + 5, text);
        } else {
            // With no close at all, the row takes the rest of the text.
            break;
        }
    }
    nPos = text.n;
}

// A cell ends at its "</td", or at the "</tr" of its row when it was left
// open, so that it never spills into the next row.
void SkipTableCell(MarkupSpan text, int& nPos)
{
    nPos = Clamp(nPos + 4, text);
    while (nPos < text.n) {
        int nCellEnd = FindTagFrom(L"/td", nPos, text);
        // The row's end is only searched before the cell's end, so when it is found it is the
        // earlier of the two.
        int nRowEnd = FindTagBefore(L"/tr", nPos, text, nCellEnd < 0 ? text.n : nCellEnd);
        int nEnd = nRowEnd >= 0 ? nRowEnd : nCellEnd;
        int nTable = FindTagBefore(L"table", nPos, text, nEnd < 0 ? text.n : nEnd);
        if (nTable < 0) {
            // nPos lands on the "</td" or "</tr" itself, or at the end.
            nPos = nEnd < 0 ? text.n : nEnd;
            return;
        }
        nPos = PastTable(nTable, text);
    }
    nPos = text.n;
}

BOOL FindNextRow(MarkupSpan table, int& nPos)
{
    nPos = Clamp(nPos, table);
    for (;;) {
        int nRow = FindTagFrom(L"tr", nPos, table);
        int nTable = FindTagBefore(L"table", nPos, table, nRow < 0 ? table.n : nRow);
        if (nTable < 0) {
            // On FALSE nPos is at the end of the table text.
            nPos = nRow < 0 ? table.n : nRow;
            return nRow >= 0;
        }
        // A table between rows is no row of this one.
        nPos = PastTable(nTable, table);
    }
}

BOOL FindNextCell(MarkupSpan row, int& nPos, int nRowEnd)
{
    nPos = Clamp(nPos, row);
    for (;;) {
        // nRowEnd may lie past the span; FindTagBefore clamps it.
        int nCell = FindTagBefore(L"td", nPos, row, nRowEnd);
        int nTable = FindTagBefore(L"table", nPos, row, nCell < 0 ? nRowEnd : nCell);
        if (nTable < 0) {
            nPos = nCell < 0 ? Clamp(nRowEnd, row) : nCell;
            return nCell >= 0;
        }
        nPos = PastTable(nTable, row);
    }
}

BOOL SkipToWord(int& nPos, MarkupSpan text)
{
    nPos = Clamp(nPos, text);
    while (nPos < text.n && !IsWordChar(text.p[nPos]))
        ++nPos;
    return nPos < text.n;
}

BOOL NextWord(MarkupSpan text, int& nPos, LPCWSTR pszStops, CString& sWord)
{
    sWord.Empty();
    if (!SkipToWord(nPos, text))
        return FALSE;
    const int nStart = nPos;
    // The word runs to a stop character, not to the first non-word character, so with stops " :"
    // "font-size" is one word.
    ScanToChars(text, nPos, pszStops);
    sWord = text.Mid(nStart, nPos - nStart);
    return TRUE;
}

wchar_t ScanToChars(MarkupSpan text, int& nPos, LPCWSTR pszSet)
{
    // Returns the character found and leaves nPos on it, or returns '\0' with nPos at the end. A
    // '\0' in the text never counts as a member of the set.
    nPos = Clamp(nPos, text);
    for (; nPos < text.n; ++nPos)
        if (InSet(text.p[nPos], pszSet))
            return text.p[nPos];
    return L'\0';
}

wchar_t SkipChars(MarkupSpan text, LPCWSTR pszSet, int& nPos)
{
    nPos = Clamp(nPos, text);
    // Works the other way round: nPos stops on the first character outside the set.
    for (; nPos < text.n; ++nPos)
        if (!InSet(text.p[nPos], pszSet))
            return text.p[nPos];
    return L'\0';
}

BOOL SkipToColon(int& nPos, MarkupSpan text)
{
    nPos = Clamp(nPos, text);
    // On FALSE, nPos is left on the first non-blank character rather than restored.
    while (text.At(nPos) == L' ')
        ++nPos;
    if (text.At(nPos) != L':')
        return FALSE;
    ++nPos;
    return TRUE;
}

CString ReadPropertyValue(int& nPos, MarkupSpan text, LPCWSTR pszDelimiters)
{
    if (!SkipToColon(nPos, text))
        return CString();
    // Blanks and delimiters after the colon are both passed, so "color: ;red" still reads red.
    while (nPos < text.n && (text.p[nPos] == L' ' || InSet(text.p[nPos], pszDelimiters)))
        ++nPos;
    if (text.At(nPos) == L'"') {
        int nClose = FindChar(text, L'"', nPos + 1);
        // An unclosed quote takes the rest of the text and yields no value.
        if (nClose < 0) {
            nPos = text.n;
            return CString();
        }
        CString sValue = text.Mid(nPos + 1, nClose - nPos - 1);
        nPos = nClose + 1;
        return sValue;
    }
    int nStart = nPos;
    // An unquoted value keeps trailing blanks and stops on the delimiter, which stays at nPos.
    // E.g. "color: red; x" with ";" gives "red" with nPos on the ';'.
    while (nPos < text.n && !InSet(text.p[nPos], pszDelimiters))
        ++nPos;
    return text.Mid(nStart, nPos - nStart);
}

int CountChar(MarkupSpan text, wchar_t ch)
{
    int nCount = 0;
    for (int i = 0; i < text.n; ++i)
        if (text.p[i] == ch)
            ++nCount;
    return nCount;
}
