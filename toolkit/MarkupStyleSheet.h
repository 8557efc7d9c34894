// Style sheets of the mark-up as free functions on a rule table: the parser
// and the built-in default sheet, rule lookup, and the properties a rule
// applies to a style record. MarkupStyleSheet.cpp holds them.
#pragma once

#include "afx.h"

#include <map>

#include "toolkit/MarkupRecords.h"
#include "toolkit/MarkupScan.h"
#include "toolkit/MarkupValues.h"

// Selector (lower case) to the property text between its braces.
typedef std::map<CString, CString> MarkupStyleSheet;

// The sheet a drawer starts with.
extern const wchar_t* const MARKUP_DEFAULT_STYLE_SHEET;

// Adds the rules of a sheet text to the sheet.
void ParseStyleRules(MarkupStyleSheet& sheet, MarkupSpan text);
void SetStyleRule(MarkupStyleSheet& sheet, const CString& sSelector, const CString& sText);
// The rule's property text, NULL when there is no rule.
const CString* FindStyleRule(const MarkupStyleSheet& sheet, const CString& sSelector);
void ApplyStyleRule(const MarkupValueContext& values, const MarkupStyleSheet& sheet, HtmlStyle& style,
                    const CString& sSelector);
void ApplyCssProperties(const MarkupValueContext& values, MarkupSpan text, HtmlStyle& style);
