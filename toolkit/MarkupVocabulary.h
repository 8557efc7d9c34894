// The words of the mark-up as free functions on their tables: the tag and
// entity tables, tag lookup, and the text preparation that every text goes
// through first. MarkupVocabulary.cpp holds them; MarkupColors.cpp the
// colour-name table.
#pragma once

#include "afx.h"

#include <map>

#include "toolkit/MarkupRecords.h"
#include "toolkit/MarkupScan.h"
#include "toolkit/MarkupValues.h"

// Tag name to id and style name; entity to its replacement.
typedef std::map<CString, HtmlTagInfo> MarkupTagTable;
typedef std::map<CString, CString> MarkupEntityTable;

void FillTagTable(MarkupTagTable& tags);
void FillEntityTable(MarkupEntityTable& entities);
// The web's named colours and the system colours as they are now.
void FillColorTable(MarkupColorTable& colors);
// Each inserts a row, or replaces the row with that key; keys are taken as
// written, and the mark-up finds only what matches them exactly.
void SetEntity(MarkupEntityTable& entities, const CString& sEntity, const CString& sReplacement);
void SetTag(MarkupTagTable& tags, const CString& sStyle, const CString& sTag, int nId);
void SetColorName(MarkupColorTable& colors, const CString& sName, COLORREF cr);
// Id of the tag (0 when unknown); sStyle gets its style name and bClosing
// whether it was written with a leading '/'.
int LookupTag(const MarkupTagTable& tags, const CString& sTag, CString& sStyle, BOOL& bClosing);
// Text preparation: entities in one left-to-right pass, CR dropped, LF and
// TAB to br and t tags (bConvertBreaks) or dropped.
CString ExpandEntities(const MarkupEntityTable& entities, MarkupSpan text, BOOL bConvertBreaks);
