// The words of the mark-up: the entity and tag tables, tag lookup, and the
// text preparation that every text goes through first.
#include "toolkit/MarkupVocabulary.h"

#include <wchar.h>

#include <string>

void FillEntityTable(MarkupEntityTable& entities)
{
    // Keys keep their '&' and ';' because ExpandEntities matches them against the raw text;
    // assigning to an existing key replaces its row.
    entities[CString(L"&amp;")] = L"&";
    // The bullet, euro and trade mark are the real characters, not their
    // code page 1252 positions, which are C1 control codes in Unicode text.
    entities[CString(L"&bull;")] = L"\x2022";
    entities[CString(L"&copy;")] = L"\x00A9";
    entities[CString(L"&euro;")] = L"\x20AC";
    entities[CString(L"&gt;")] = L">";
    entities[CString(L"&iquest;")] = L"\x00BF";
    entities[CString(L"&lt;")] = L"<<";  // the run scanner reads "<<" as one '<'
    entities[CString(L"&nbsp;")] = L" ";
    entities[CString(L"&para;")] = L"\x00B6";
    entities[CString(L"&pound;")] = L"\x00A3";
    entities[CString(L"&quot;")] = L"\"";
    entities[CString(L"&reg;")] = L"\x00AE";
    entities[CString(L"&trade;")] = L"\x2122";
}

void FillTagTable(MarkupTagTable& tags)
{
    // Each row gives the tag as written inside the brackets, its id and the style name it applies;
    // several tags can share an id, as "i" and "em" do.
    static const struct
    {
        LPCWSTR pszTag;
        int nId;
        LPCWSTR pszStyle;
    } rows[] = {
        { L"b", MARKUP_TAG_BOLD, L"bold" },
        { L"i", MARKUP_TAG_ITALIC, L"italic" },
        { L"em", MARKUP_TAG_ITALIC, L"italic" },
        { L"u", MARKUP_TAG_UNDERLINE, L"underline" },
        { L"s", MARKUP_TAG_STRIKEOUT, L"strikeout" },
        { L"strike", MARKUP_TAG_STRIKEOUT, L"strikeout" },
        { L"font", MARKUP_TAG_FONT, L"font" },
        { L"hr", MARKUP_TAG_HR, L"" },
        { L"br", MARKUP_TAG_BR, L"" },
        { L"\n", MARKUP_TAG_BR, L"" },
        { L"t", MARKUP_TAG_TAB, L"" },
        { L"\t", MARKUP_TAG_TAB, L"" },
        { L"left", MARKUP_TAG_LEFT, L"left" },
        { L"center", MARKUP_TAG_CENTER, L"center" },
        { L"right", MARKUP_TAG_RIGHT, L"right" },
        { L"justify", MARKUP_TAG_JUSTIFY, L"justify" },
        { L"baseline", MARKUP_TAG_BASELINE, L"baseline" },
        { L"top", MARKUP_TAG_TOP, L"top" },
        { L"vcenter", MARKUP_TAG_VCENTER, L"vcenter" },
        { L"middle", MARKUP_TAG_VCENTER, L"vcenter" },
        { L"bottom", MARKUP_TAG_BOTTOM, L"vcenter" },
        { L"bmp", MARKUP_TAG_BMP, L"" },
        { L"icon", MARKUP_TAG_ICON, L"" },
        { L"ilst", MARKUP_TAG_ILST, L"" },
        { L"string", MARKUP_TAG_STRING, L"" },
        { L"span", MARKUP_TAG_SPAN, L"span" },
        { L"a", MARKUP_TAG_LINK, L"link" },
    };
    // SetTag takes the style before the tag; a later row with the same tag would replace an
    // earlier one.
    for (const auto& row : rows)
        SetTag(tags, row.pszStyle, row.pszTag, row.nId);
    // Tags that apply the style-sheet rule of their own name.
    static const LPCWSTR sheetTags[] = {
        L"body", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6", L"code", L"pre", L"big", L"small", L"sub", L"sup",
    };
    // Each of these tags uses its own name as its style name and shares the id MARKUP_TAG_SHEET.
    for (LPCWSTR pszTag : sheetTags)
        SetTag(tags, pszTag, pszTag, MARKUP_TAG_SHEET);
}

void SetEntity(MarkupEntityTable& entities, const CString& sEntity, const CString& sReplacement)
{
    entities[sEntity] = sReplacement;
}

void SetTag(MarkupTagTable& tags, const CString& sStyle, const CString& sTag, int nId)
{
    tags[sTag] = HtmlTagInfo{ nId, sStyle };
}

int LookupTag(const MarkupTagTable& tags, const CString& sTag, CString& sStyle, BOOL& bClosing)
{
    // sStyle is cleared first, so an unknown tag leaves it empty.
    sStyle.Empty();
    // Only one leading '/' is stripped, and bClosing is set even when the tag is unknown: "/b"
    // finds the "b" row, while "//b" looks up "/b".
    bClosing = sTag.GetAt(0) == L'/';
    // The lookup is exact and case-sensitive, so "B" does not find the "b" row.
    auto it = tags.find(bClosing ? sTag.Mid(1) : sTag);
    if (it == tags.end())
        return MARKUP_TAG_NONE;
    sStyle = it->second.sStyle;
    return it->second.nId;
}

// One pass from left to right: what an entity turns into is never read
// again, so an escaped entity ("&amp;lt;") shows as written ("&lt;").
CString ExpandEntities(const MarkupEntityTable& entities, MarkupSpan text, BOOL bConvertBreaks)
{
    // Collects the distinct first characters of the keys, so a character that starts no key skips
    // the scan over the table; with only the rows FillEntityTable adds, that is just '&'.
    std::wstring sFirst;
    for (const auto& row : entities)
        if (!row.first.IsEmpty() && sFirst.find(row.first.GetAt(0)) == std::wstring::npos)
            sFirst += row.first.GetAt(0);

    std::wstring out;
    // Leaves room for growth, since each LF or TAB can turn into a four- or three-character tag.
    out.reserve(text.n + text.n / 8 + 16);
    for (int i = 0; i < text.n;) {
        wchar_t ch = text.p[i];
        if (sFirst.find(ch) != std::wstring::npos) {
            const CString* pBest = NULL;
            int nBest = 0;
            // Every key is tried and the longest one that matches at i wins, so with keys "&a" and
            // "&amp;" the text "&amp;" takes the longer one; the length test keeps the compare
            // inside the span.
            for (const auto& row : entities) {
                int nLen = row.first.GetLength();
                if (nLen > nBest && nLen <= text.n - i && wmemcmp(text.p + i, row.first.GetString(), nLen) == 0) {
                    pBest = &row.second;
                    nBest = nLen;
                }
            }
            if (pBest) {
                out.append(pBest->GetString(), pBest->GetLength());
                i += nBest;
                continue;
            }
        }
        // For a character that starts no entity, CR is dropped, so "a\r\nb" becomes "a<br>b" with
        // bConvertBreaks and "ab" without.
        ++i;
        if (ch == L'\r')
            continue;
        if (ch == L'\n' || ch == L'\t') {
            if (bConvertBreaks)
                out += ch == L'\n' ? L"<br>" : L"<t>";
            continue;
        }
        out += ch;
    }
    return CString(out);
}
