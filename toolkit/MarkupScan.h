// Scanners that cut prepared mark-up into runs, tags, attributes and table
// structure: free functions on plain text, with no state beyond the
// positions passed in. Positions are code-unit indices. MarkupScan.cpp
// holds them.
#pragma once

#include "afx.h"

// A read-only view of wide text with its length; reads outside it give 0.
// The scanners take it so that no scan can run past the text, whether the
// text is a CString or a bare buffer without a terminator.
struct MarkupSpan
{
    const wchar_t* p;
    int n;

    MarkupSpan(const CString& s) : p(s.GetString()), n(s.GetLength()) {}
    MarkupSpan(const wchar_t* pText, int nLength) : p(pText), n(pText && nLength > 0 ? nLength : 0) {}

    wchar_t At(int i) const { return (i >= 0 && i < n) ? p[i] : L'\0'; }
    // Characters [nFirst, nFirst + nCount), clamped to the text.
    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const { return Mid(nFirst, n); }
};

// The plain text up to the next tag; sTag gets the tag's text (empty at
// the end, or for a '<' that no '>' follows).
CString GetNextRun(MarkupSpan text, int& nPos, CString& sTag);
// The same for a walk over the whole text: nTaglessFrom starts at INT_MAX
// and is kept between calls; it remembers a '<' that no '>' follows, so
// the '<' after it are dropped without searching the rest again.
CString GetNextRun(MarkupSpan text, int& nPos, CString& sTag, int& nTaglessFrom);
CString ReadTagText(MarkupSpan text, int& nPos);
void SplitTagName(CString& sTag, CString& sAttributes);
CString GetNextAttribute(MarkupSpan attributes, int& nPos, CString& sName);

// Calls f(name, value) for each name=value attribute of the text, in order.
template <class F>
void ForEachAttribute(const CString& sAttributes, F f)
{
    const MarkupSpan text(sAttributes);
    int nPos = 0;
    while (nPos < text.n) {
        CString sName;
        const CString sValue = GetNextAttribute(text, nPos, sName);
        if (sName.IsEmpty())
            break;
        f(sName, sValue);
    }
}
BOOL FindTag(LPCWSTR pszName, int& nPos, MarkupSpan text);
void FindTableEnd(int& nPos, MarkupSpan text);
void SkipTableRow(MarkupSpan text, int& nPos);
void SkipTableCell(MarkupSpan text, int& nPos);
// Moves nPos to the next "<tr" of this table (nested tables skipped);
// FALSE, at the end, when there is none.
BOOL FindNextRow(MarkupSpan table, int& nPos);
// Moves nPos to the next "<td" before nRowEnd (nested tables skipped);
// FALSE, at nRowEnd, when there is none.
BOOL FindNextCell(MarkupSpan row, int& nPos, int nRowEnd);
BOOL SkipToWord(int& nPos, MarkupSpan text);
// The next word from nPos, up to one of pszStops or the end; FALSE when only
// blanks are left.
BOOL NextWord(MarkupSpan text, int& nPos, LPCWSTR pszStops, CString& sWord);
wchar_t ScanToChars(MarkupSpan text, int& nPos, LPCWSTR pszSet);
wchar_t SkipChars(MarkupSpan text, LPCWSTR pszSet, int& nPos);
BOOL SkipToColon(int& nPos, MarkupSpan text);
CString ReadPropertyValue(int& nPos, MarkupSpan text, LPCWSTR pszDelimiters);
int CountChar(MarkupSpan text, wchar_t ch);
