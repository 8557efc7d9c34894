// The mark-up renderer behind the tooltip: one object that measures a small
// HTML dialect with style sheets and paints it into a device context, and
// remembers the hyperlink areas and animations of its last layout.
//
// The drawer keeps its settings (tables of words and colours, the style
// sheet, fonts and colours of images, the notification targets, the maximum
// width) and the records its last layout left; the state of one layout pass
// lives in a CMarkupPass (MarkupPass.h) for the length of MeasureMarkup or
// DrawMarkup. The pure readers are free functions: MarkupScan.h,
// MarkupValues.h, MarkupAttributes.h, MarkupVocabulary.h, MarkupStyleSheet.h.
//
// The class is split by concern:
//   MarkupDrawer.cpp            construction, destruction, entry points,
//                               settings, hand cursor, string resources,
//                               notification target
//   MarkupDrawerImages.cpp      image loaders, resource module, handle checks
//   MarkupDrawerBackground.cpp  background images of tables and cells
//   MarkupDrawerHot.cpp         hot areas, following links, animations
#pragma once

#include "afxwin.h"

#include <vector>

#include "toolkit/DrawManager.h"
#include "toolkit/MarkupRecords.h"
#include "toolkit/MarkupStyleSheet.h"
#include "toolkit/MarkupValues.h"
#include "toolkit/MarkupVocabulary.h"

class CMarkupDrawer
{
public:
    CMarkupDrawer();
    virtual ~CMarkupDrawer();
    CMarkupDrawer(const CMarkupDrawer&) = delete;
    CMarkupDrawer& operator=(const CMarkupDrawer&) = delete;

    // ---- Entry points (MarkupDrawer.cpp) ----
    // Prepares pszText and lays it out without painting; (0, 0) for nothing.
    CSize MeasureMarkup(HDC hDC, LPCWSTR pszText);
    // Paints the text of the last MeasureMarkup into the rectangle.
    void DrawMarkup(const RECT* pRect, HDC hDC);

    // ---- Settings of the host ----
    // Wraps at nMaxWidth pixels; 0 never wraps.
    void SetMaxWidth(int nMaxWidth);
    // FALSE draws every colour in the disabled colour, without backgrounds.
    void SetEnabled(BOOL bEnabled);
    void SetNotify(HWND hWnd, UINT nMessage, LPARAM lParam);
    // Where a followed message link goes: nMessage with its text as wParam.
    void SetLinkMessage(HWND hWnd, UINT nMessage, LPARAM lParam);
    // Borrowed: the host keeps the list and must outlive its use here.
    void SetImageList(HIMAGELIST hImageList, int cx, int cy);
    // Loads pszLibrary as the resource module (freed by the drawer); NULL
    // goes back to none. FALSE when it cannot be loaded.
    BOOL SetResourceModule(LPCWSTR pszLibrary);
    // Replaces the style sheet; NULL builds the default sheet.
    void ParseStyleSheet(LPCWSTR pszText);

    // ---- Words and rules a host adds (MarkupDrawer.cpp) ----
    // Each inserts a row or replaces the row with that key; the next
    // MeasureMarkup reads with it. Entities, tags and colour names match
    // exactly as written (the mark-up's own are lower case); selectors are
    // lower-cased.
    void SetEntity(const CString& sEntity, const CString& sReplacement);
    void SetTag(const CString& sStyle, const CString& sTag, int nId);
    void SetColorName(const CString& sName, COLORREF cr);
    void SetStyleRule(const CString& sSelector, const CString& sText);
    // The rule's property text, NULL when there is none; valid until the
    // sheet next changes.
    const CString* FindStyleRule(const CString& sSelector) const;
    // The drawing helpers, for a host that paints around the text.
    CDrawManager& DrawManager() { return m_drawManager; }

    // ---- String resources (MarkupDrawer.cpp) ----
    CString LoadResourceString(UINT nID);
    // The second '\n'-separated field of string nID.
    CString LoadTipString(UINT nID);
    // The second '\n'-separated field of a prompt string; empty without '\n'.
    static CString TipPart(const CString& sPrompt);

    // ---- Images (MarkupDrawerImages.cpp, MarkupDrawerBackground.cpp) ----
    // Every loader returns NULL for id 0, a missing module, resource or file.
    // Libraries are mapped as data files: their code never runs.
    HICON LoadIconImage(LPCWSTR pszLibrary, UINT nID, int cx, int cy);
    HBITMAP LoadResBitmap(UINT nID);
    HBITMAP LoadFileBitmap(LPCWSTR pszPath);
    HBITMAP LoadDllBitmap(LPCWSTR pszLibrary, UINT nID);
    // A "handle" attribute as an image: the handle when it really is a
    // bitmap (or an icon), else NULL.
    static HBITMAP BitmapFromHandle(int nHandle);
    static HICON IconFromHandle(int nHandle);
    // Tiles the image that sDescription names over the rectangle.
    void DrawBackgroundImage(HDC hDC, const RECT& rect, const CString& sDescription);

    // ---- Hot areas of the last layout (MarkupDrawerHot.cpp) ----
    // Index of the hyperlink area at pt, or -1.
    int FindAreaAt(POINT pt) const;
    // Makes the link at pt hot (telling the notification target when it
    // changes); TRUE when it set the hand cursor.
    BOOL TrackHotArea(POINT pt);
    int FollowLink(int nIndex);
    // One tick of the animations; TRUE when one of them changed its frame.
    BOOL StepAnimations();

    // What the last MeasureMarkup or DrawMarkup went through, counted by the
    // pass itself. Drawing replays the lines and tables measuring recorded,
    // so the two give the same counts.
    struct PassCounts
    {
        int nLines;
        int nTables;
    };
    PassCounts LastPassCounts() const { return m_lastPass; }
    // Where the last pass put its lines and animated strips (every one it
    // met, placed or not), in that order, and the hyperlink areas it drew.
    struct PassPlaces
    {
        std::vector<HtmlPlacedLine> lines;
        std::vector<HtmlPlacedStrip> strips;
    };
    const PassPlaces& LastPassPlaces() const { return m_lastPlaces; }
    const std::vector<HtmlArea>& LastPassAreas() const { return m_arrAreas; }

private:
    friend class CMarkupPass;
    friend class CMarkupRun;

    void LoadHandCursor();
    // Destroys the hand cursor only when it is the drawer's own copy; the
    // shared system cursor is never destroyed. Clears m_hLinkCursor.
    void FreeHandCursor();
    // Makes nId the hot hyperlink (MARKUP_NO_HOT_AREA for none) and tells the
    // notification target when it changed.
    void SetHotArea(int nId);
    void BuildDefaultStyleSheet();
    // The same inside a layout: its values read sizes in the pass's units.
    void DrawBackgroundImage(HDC hDC, const MarkupValueContext& values, const RECT& rect, const CString& sDescription);

    // ---- Settings, in declaration order ----
    HWND m_hNotifyWnd;
    UINT m_nNotifyMsg;  // 0: do not notify
    LPARAM m_lNotifyParam;
    HWND m_hLinkMsgWnd;
    UINT m_nLinkMsg;
    LPARAM m_lLinkMsgParam;
    CDrawManager m_drawManager;
    HIMAGELIST m_hImageList;  // borrowed
    CSize m_szImageList;
    HINSTANCE m_hResInstance;
    BOOL m_bFreeResInstance;
    HCURSOR m_hLinkCursor;
    BOOL m_bOwnLinkCursor;  // m_hLinkCursor is a copy the drawer destroys
    BOOL m_bIsEnabled;
    COLORREF m_crDisabled;
    int m_nTabSize;
    int m_nMaxWidth;  // 0: unlimited
    BOOL m_bConvertBreaks;
    BOOL m_bShadowGradient;
    CSize m_szShadowOffset;
    CSize m_szShadowBlur;
    int m_nShadowDarkness;
    COLORREF m_crShadow;
    CString m_sCssText;
    MarkupColorTable m_mapColors;
    MarkupStyleSheet m_mapStyles;
    MarkupEntityTable m_mapEntities;
    MarkupTagTable m_mapTags;

    // ---- The last text and what its layout left ----
    CString m_sText;  // prepared text of the last measure
    int m_nHotArea;   // MARKUP_NO_HOT_AREA: none; survives layouts
    std::vector<HtmlTable> m_arrTableRows;
    std::vector<HtmlLine> m_arrLines;
    std::vector<HtmlArea> m_arrAreas;
    std::vector<HtmlAnimation> m_arrAnimations;
    PassCounts m_lastPass = { 0, 0 };
    PassPlaces m_lastPlaces;
};
