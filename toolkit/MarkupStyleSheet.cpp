// Style sheets of the mark-up: the parser, the built-in default sheet, and
// the properties a rule applies.
#include "toolkit/MarkupStyleSheet.h"

// Each rule sits on its own line only for reading; ParseStyleRules passes the "\r\n" between rules
// as non-word characters.
const wchar_t* const MARKUP_DEFAULT_STYLE_SHEET =
    L"body {font-size: 10pt; color:black; font-family:Verdana}\r\n"
    L"p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    L"h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    L"h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    L"h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}\r\n"
    L"h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    L"h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    L"h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}\r\n"
    L"pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n"
    L"code {color:#990000; font-family:Arial}\r\n"
    L"a:link {text-decoration:none; color:blue}\r\n"
    L"a:hover {text-decoration:underline; color:blue}\r\n"
    L"sub {font-size:65%; vertical-align:bottom}\r\n"
    L"sup {font-size:65%; vertical-align:top}\r\n"
    L"big {font-size:125%}\r\n"
    L"small {font-size:75%}\r\n"
    L".cpp-comment {color:green; font-style:italic}\r\n";

void ParseStyleRules(MarkupStyleSheet& sheet, MarkupSpan text)
{
    int nPos = 0;
    while (nPos < text.n) {
        // This also passes whatever lies between one rule's '}' and the next selector.
        if (!SkipToWord(nPos, text))
            break;
        int nStart = nPos;
        // The selector ends at a blank or '{'; if neither is left, the parse ends.
        if (!ScanToChars(text, nPos, L" {"))
            break;
        CString sSelector = text.Mid(nStart, nPos - nStart);
        int nOpen = nPos;
        // Text between the selector and its '{' is ignored, e.g. "a:link {" gives the selector
        // "a:link".
        if (ScanToChars(text, nOpen, L"{") != L'{')
            break;
        int nClose = nOpen + 1;
        // A rule without its '{' or '}' ends the parse, and the rules read before it stay in the
        // sheet.
        if (ScanToChars(text, nClose, L"}") != L'}')
            break;
        CString sProperties = text.Mid(nOpen + 1, nClose - nOpen - 1);
        // An empty body is skipped, and a selector seen again replaces its earlier rule.
        if (!sSelector.IsEmpty() && !sProperties.IsEmpty())
            SetStyleRule(sheet, sSelector, sProperties);
        // Past the rule's '}', which lies beyond the selector: every round
        // moves forward, whatever the text.
        nPos = nClose + 1;
    }
}

void SetStyleRule(MarkupStyleSheet& sheet, const CString& sSelector, const CString& sText)
{
    CString sKey = sSelector;
    // Keys are stored in lower case, so lookups ignore case.
    sKey.MakeLower();
    sheet[sKey] = sText;
}

const CString* FindStyleRule(const MarkupStyleSheet& sheet, const CString& sSelector)
{
    CString sKey = sSelector;
    sKey.MakeLower();
    auto it = sheet.find(sKey);
    // The pointer points into the sheet: it sees later changes to that rule and is valid only
    // while the sheet keeps the entry.
    return it == sheet.end() ? NULL : &it->second;
}

void ApplyStyleRule(const MarkupValueContext& values, const MarkupStyleSheet& sheet, HtmlStyle& style,
                    const CString& sSelector)
{
    const CString* pRule = FindStyleRule(sheet, sSelector);
    if (pRule)
        ApplyCssProperties(values, MarkupSpan(*pRule), style);
}

void ApplyCssProperties(const MarkupValueContext& values, MarkupSpan text, HtmlStyle& style)
{
    // The whole text is lowered, values included, so a font-family such as "Courier" is stored as
    // "courier".
    CString sText = text.Mid(0);
    sText.MakeLower();
    MarkupSpan css(sText);
    int nPos = 0;
    int nBefore = 0;
    CString sName;
    // Names stop at a blank or ':', and ReadPropertyValue reads past the colon to ';'. E.g.
    // "font-size: 10pt; color:black" yields font-size=10pt; then NextWord passes the ';' and blank
    // and reads color=black. Names not handled below are read and ignored.
    while (NextWord(css, nPos, L" :", sName)) {
        CString sValue = ReadPropertyValue(nPos, css, L";");

        if (sName == L"font-size") {
            style.m_nSize = ParseSize(values, style.m_nSize, sValue, TRUE);
        } else if (sName == L"font-family") {
            if (!sValue.IsEmpty())
                style.m_sFace = sValue;
        } else if (sName == L"font-style") {
            style.m_bItalic = ParseFontStyle(sValue, style.m_bItalic);
        } else if (sName == L"font-weight") {
            style.m_nWeight = ParseFontWeight(sValue, style.m_nWeight);
        } else if (sName == L"text-align") {
            style.m_nAlign = ParseTextAlign(sValue, style.m_nAlign);
        } else if (sName == L"text-transform") {
            style.m_nTransform = ParseTextTransform(sValue, style.m_nTransform);
        } else if (sName == L"color") {
            // When values.bEnabled is off, the color is always values.crDisabled, whatever the
            // text says.
            style.m_crText = values.bEnabled ? ParseColor(values, style.m_crText, sValue) : values.crDisabled;
        } else if (sName == L"background-color") {
            // When values.bEnabled is off, the background is always transparent.
            if (sValue.IsEmpty() || sValue == L"transparent" || !values.bEnabled) {
                style.m_nBkMode = TRANSPARENT;
            } else {
                style.m_nBkMode = OPAQUE;
                style.m_crBkgnd = ParseColor(values, style.m_crBkgnd, sValue);
            }
        } else if (sName == L"text-decoration") {
            ParseTextDecoration(sValue, style);
        } else if (sName == L"vertical-align") {
            style.m_nVAlign = ParseVerticalAlign(sValue, style.m_nVAlign);
        } else if (sName == L"border-color") {
            COLORREF cr = values.bEnabled ? ParseColor(values, style.m_crBorderLight, sValue) : values.crDisabled;
            // One value sets both the light and dark border colors.
            style.m_crBorderLight = style.m_crBorderDark = cr;
        } else if (sName == L"border-width" || sName == L"size") {
            int nWidth = ParseBorderWidth(values, sValue, style.m_nBorderWidth);
            style.m_nBorderWidth = nWidth;
            // Width and style are kept consistent: a width of 0 clears the style, and a nonzero
            // width with no style sets style 1.
            if (nWidth == 0)
                style.m_nBorderStyle = 0;
            else if (style.m_nBorderStyle == 0)
                style.m_nBorderStyle = 1;
        } else if (sName == L"border-style") {
            int nStyle = ParseBorderStyle(sValue, style.m_nBorderStyle);
            style.m_nBorderStyle = nStyle;
            // Likewise, a nonzero style with no width gets width 1.
            if (nStyle != 0 && style.m_nBorderWidth == 0)
                style.m_nBorderWidth = 1;
        } else if (sName == L"margin") {
            style.m_nMargin = ParseSize(values, style.m_nMargin, sValue, FALSE);
        } else if (sName == L"padding") {
            style.m_nPadding = ParseSize(values, style.m_nPadding, sValue, FALSE);
        }
        // A stray ':' or ';' yields no name and no value: step over it.
        if (nPos <= nBefore)
            nPos = nBefore + 1;
        // nBefore keeps this round's end for the step check above.
        nBefore = nPos;
    }
}
