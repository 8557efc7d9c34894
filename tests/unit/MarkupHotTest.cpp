// Hot areas of the mark-up drawer: hit tests, the hot link, following links
// through the link hooks, the registry read of the fallback, and animation
// ticks. The rules run on plain records; the drawer's own, on drawn links.
#include <gtest/gtest.h>

#include "tests/support/RecordingWindow.h"
#include "tests/unit/MarkupCanvas.h"
#include "tests/support/LinkNotes.h"
#include "toolkit/LinkOpener.h"
#include "toolkit/MarkupDrawer.h"
#include "toolkit/MarkupHot.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

HtmlArea Area(int left, int top, int right, int bottom, int id, int kind = 1, LPCWSTR text = L"x")
{
    HtmlArea area;
    area.left = left;
    area.top = top;
    area.right = right;
    area.bottom = bottom;
    area.nId = id;
    area.nKind = kind;
    area.sText = text;
    return area;
}

// A drawer with a text measured and drawn on a canvas of its own, and a
// point on each of its areas.
class CDrawnLinks
{
public:
    CDrawnLinks(CMarkupDrawer& drawer, const wchar_t* pszText) : m_drawer(drawer), m_canvas(300, 100)
    {
        drawer.MeasureMarkup(m_canvas.GetDC(), pszText);
        const RECT rc = { 0, 0, 300, 100 };
        drawer.DrawMarkup(&rc, m_canvas.GetDC());
    }
    // The middle of the pixels FindAreaAt gives to area nIndex.
    POINT On(int nIndex) const
    {
        long long x = 0, y = 0, n = 0;
        for (int j = 0; j < 100; ++j)
            for (int i = 0; i < 300; ++i)
                if (m_drawer.FindAreaAt(POINT{ i, j }) == nIndex) {
                    x += i;
                    y += j;
                    ++n;
                }
        return n == 0 ? POINT{ -100, -100 } : POINT{ static_cast<LONG>(x / n), static_cast<LONG>(y / n) };
    }
    static POINT Off() { return POINT{ 299, 99 }; }

private:
    CMarkupDrawer& m_drawer;
    CMarkupCanvas m_canvas;
};

const UINT kHotMessage = WM_USER + 101;

// The hot link ids the drawer has told the window of, in order.
std::vector<int> HotIds(CRecordingWindow& window)
{
    std::vector<int> ids;
    CRecordingWindow::Message message;
    while (window.Take(kHotMessage, &message))
        ids.push_back(static_cast<int>(static_cast<INT_PTR>(message.wParam)));
    return ids;
}

TEST(MarkupHotTest, AreasAreHitUpToAndOnTheirRightAndBottomEdges)
{
    std::vector<HtmlArea> areas = { Area(0, 0, 10, 10, 0), Area(5, 5, 20, 20, 1), Area(30, 0, 40, 10, 2) };
    struct Case
    {
        POINT pt;
        int index;
    } cases[] = {
        { { 0, 0 }, 0 },   { { 10, 10 }, 0 }, { { 5, 5 }, 0 },  // the first recorded of two wins
        { { 11, 10 }, 1 }, { { 20, 20 }, 1 }, { { 21, 20 }, -1 }, { { 20, 21 }, -1 },
        { { -1, 0 }, -1 }, { { 25, 5 }, -1 }, { { 40, 10 }, 2 },  { { 41, 10 }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(c.index, FindAreaAt(areas, c.pt));
    }
    areas.clear();
    EXPECT_EQ(-1, FindAreaAt(areas, POINT{ 0, 0 }));
    // A drawer that has laid nothing out has no areas.
    CMarkupDrawer drawer;
    EXPECT_EQ(-1, drawer.FindAreaAt(POINT{ 0, 0 }));
}

TEST(MarkupHotTest, TrackingFollowsTheLinkUnderThePoint)
{
    // Link 0 in two pieces on two lines, then link 1 without a text.
    CMarkupDrawer drawer;
    CRecordingWindow window;
    drawer.SetNotify(window.m_hWnd, kHotMessage, 0);
    CDrawnLinks links(drawer, L"<a href=x>aa<br>bb</a> <a>cc</a>");
    const HCURSOR hHand = ::LoadCursorW(NULL, IDC_HAND);
    const BOOL bCursor = hHand != NULL;
    EXPECT_EQ(bCursor, drawer.TrackHotArea(links.On(0)));
    if (bCursor) {
        EXPECT_EQ(hHand, ::GetCursor());
    }
    EXPECT_EQ(bCursor, drawer.TrackHotArea(links.On(1)));  // the same link: no news
    EXPECT_FALSE(drawer.TrackHotArea(links.On(2)));        // no text: no hand
    EXPECT_FALSE(drawer.TrackHotArea(CDrawnLinks::Off()));
    EXPECT_FALSE(drawer.TrackHotArea(CDrawnLinks::Off()));
    EXPECT_EQ((std::vector<int>{ 0, 1, MARKUP_NO_HOT_AREA }), HotIds(window));
}

TEST(MarkupHotTest, WithoutANotifyTargetTrackingTellsNoOne)
{
    CMarkupDrawer drawer;
    CRecordingWindow window;
    drawer.SetNotify(window.m_hWnd, 0, 0);
    CDrawnLinks links(drawer, L"<a href=x>aa</a>");
    drawer.TrackHotArea(links.On(0));
    drawer.TrackHotArea(CDrawnLinks::Off());
    window.Pump();
    EXPECT_EQ(0, window.Count(0));
    EXPECT_TRUE(HotIds(window).empty());
}

// The test program's opener notes what the drawer opens or starts, in a
// directory of this test's own.
class MarkupFollowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_notes.Entered()); }

    static std::vector<std::string> Files(const wchar_t* pszRecord)
    {
        std::vector<std::string> files;
        for (const CLinkNote& note : CLinkNotesDir::Notes(pszRecord))
            files.push_back(note.file);
        return files;
    }
    static std::vector<std::string> Opened() { return Files(LINK_RECORD_FILE); }
    static std::vector<std::string> Started() { return Files(LINK_START_RECORD_FILE); }

    CLinkNotesDir m_notes{ L"markup-follow" };
    CMarkupDrawer drawer;
};

TEST_F(MarkupFollowTest, AnAddressGoesToTheOpener)
{
    CDrawnLinks links(drawer, L"<a href=\"http://127.0.0.1/page\">page</a>");
    EXPECT_EQ(42, drawer.FollowLink(drawer.FindAreaAt(links.On(0))));
    EXPECT_EQ(std::vector<std::string>{ "http://127.0.0.1/page" }, Opened());
    EXPECT_TRUE(Started().empty());
}

TEST_F(MarkupFollowTest, EmptyLinksMessagesWithoutATargetAndBadIndexesDoNothing)
{
    // An address left empty, a message with no one to take it, a link without either.
    CDrawnLinks links(drawer, L"<a href=\"\">e</a><a msg=msg>m</a><a>n</a>");
    ASSERT_EQ(2, drawer.FindAreaAt(links.On(2)));
    for (int i : { 0, 1, 2, 3, -1, 1000 })
        EXPECT_EQ(0, drawer.FollowLink(i));
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(Started().empty());
}

// Everything a key holds (its values and its subkeys', as lines of text, in
// order), or nothing when it does not exist: a test compares two readings to
// see that a key was left as it was found.
std::vector<std::wstring> KeyContents(HKEY hRoot, const std::wstring& path)
{
    std::vector<std::wstring> lines;
    CRegKeyReader key;
    if (key.Open(hRoot, path.c_str(), KEY_READ) != ERROR_SUCCESS)
        return lines;
    lines.push_back(path);
    for (DWORD i = 0;; ++i) {
        std::vector<wchar_t> name(16384);
        DWORD cchName = static_cast<DWORD>(name.size());
        DWORD dwType = 0;
        DWORD cbData = 0;
        if (RegEnumValueW(key.GetHandle(), i, name.data(), &cchName, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(cbData);
        cchName = static_cast<DWORD>(name.size());
        RegEnumValueW(key.GetHandle(), i, name.data(), &cchName, NULL, &dwType, data.data(), &cbData);
        std::wstring line = path + L"|" + std::wstring(name.data(), cchName) + L"|" + std::to_wstring(dwType) + L"|";
        for (DWORD k = 0; k < cbData && k < data.size(); ++k)
            line += std::to_wstring(data[k]) + L" ";
        lines.push_back(line);
    }
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        wchar_t szName[256];
        DWORD cchName = 256;
        if (key.EnumKey(i, szName, &cchName) != ERROR_SUCCESS)
            break;
        subkeys.push_back(std::wstring(szName, cchName));
    }
    for (const std::wstring& subkey : subkeys) {
        const std::vector<std::wstring> below = KeyContents(hRoot, path + L"\\" + subkey);
        lines.insert(lines.end(), below.begin(), below.end());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// HKEY_CLASSES_ROOT of this process pointed at an empty key of the test's
// own for the length of a scope, so that a test registers file types without
// writing the machine's. The override ends and the key goes with the scope,
// also when the test fails part-way; the key is volatile, so that not even a
// test that dies inside leaves it in the prefix.
class CScopedClassesRoot
{
public:
    CScopedClassesRoot() : m_path(L"Software\\CorvaneTessalyTestClasses-" + std::to_wstring(GetCurrentProcessId()))
    {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, NULL, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, NULL,
                            &m_hRoot, NULL) != ERROR_SUCCESS)
            m_hRoot = NULL;
        m_bOverridden = m_hRoot != NULL && RegOverridePredefKey(HKEY_CLASSES_ROOT, m_hRoot) == ERROR_SUCCESS;
    }
    ~CScopedClassesRoot()
    {
        if (m_bOverridden)
            RegOverridePredefKey(HKEY_CLASSES_ROOT, NULL);
        if (m_hRoot != NULL) {
            RegCloseKey(m_hRoot);
            RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        }
    }
    CScopedClassesRoot(const CScopedClassesRoot&) = delete;
    CScopedClassesRoot& operator=(const CScopedClassesRoot&) = delete;

    bool IsValid() const { return m_bOverridden; }
    // Where the classes go, under HKEY_CURRENT_USER.
    const std::wstring& Path() const { return m_path; }
    // Sets the default value of a class key, through HKEY_CLASSES_ROOT as
    // the code under test reads it.
    static bool SetDefault(const std::wstring& key, const std::wstring& value)
    {
        HKEY hKey = NULL;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, NULL, REG_OPTION_VOLATILE, KEY_WRITE, NULL, &hKey,
                            NULL) != ERROR_SUCCESS)
            return false;
        const LONG nStatus = RegSetValueExW(hKey, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(hKey);
        return nStatus == ERROR_SUCCESS;
    }

private:
    std::wstring m_path;
    HKEY m_hRoot = NULL;
    bool m_bOverridden = false;
};

// A web-page command of the test's own: the fallback reads ".htm" and its
// type's open command from classes that the test registers in a root of its
// own, while the machine's registrations stay as they are.
class MarkupFollowFallbackTest : public MarkupFollowTest
{
protected:
    static constexpr const wchar_t* kType = L"CorvaneTessalyTestPage";
    // The keys the test's registrations would take in the machine's classes.
    static std::vector<std::wstring> MachineKeys()
    {
        std::vector<std::wstring> lines;
        for (HKEY hRoot : { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER })
            for (const std::wstring& path :
                 { std::wstring(L"Software\\Classes\\.htm"), std::wstring(L"Software\\Classes\\") + kType }) {
                const std::vector<std::wstring> key = KeyContents(hRoot, path);
                lines.push_back(hRoot == HKEY_LOCAL_MACHINE ? L"HKLM" : L"HKCU");
                lines.insert(lines.end(), key.begin(), key.end());
            }
        return lines;
    }
    void SetUp() override
    {
        MarkupFollowTest::SetUp();
        m_machine = MachineKeys();
        m_classes.reset(new CScopedClassesRoot);
        ASSERT_TRUE(m_classes->IsValid());
        ASSERT_TRUE(CScopedClassesRoot::SetDefault(L".htm", kType));
        ASSERT_TRUE(CScopedClassesRoot::SetDefault(std::wstring(kType) + L"\\shell\\open\\command",
                                                   L"C:\\windows\\system32\\cmd.exe /c rem \"%1\""));
    }
    void TearDown() override
    {
        const std::wstring path = m_classes->Path();
        m_classes.reset();
        // The machine's classes are as they were found, and the test's own are gone.
        EXPECT_EQ(m_machine, MachineKeys());
        EXPECT_TRUE(KeyContents(HKEY_CURRENT_USER, path).empty());
    }

    std::vector<std::wstring> m_machine;
    std::unique_ptr<CScopedClassesRoot> m_classes;
};

TEST_F(MarkupFollowFallbackTest, AFailedOpenStartsTheRegisteredBrowserThroughTheBuildsStarter)
{
    struct Case
    {
        const char* what;
        bool bStartNoted;  // the starter can note its command
        std::vector<std::string> started;
    } cases[] = {
        { "the start noted", true, { "C:\\windows\\system32\\cmd.exe /c rem  \"http://127.0.0.1/a b\"" } },
        // The test build's starter refuses what it cannot note: nothing may
        // start for real, the registered command above least of all.
        { "nothing noted", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLinkNotesDir::Clear();
        // The opener cannot note the link, so it fails as the shell would.
        CLinkNotesDir::Block(LINK_RECORD_FILE);
        if (!c.bStartNoted)
            CLinkNotesDir::Block(LINK_START_RECORD_FILE);
        CDrawnLinks links(drawer, L"<a href=\"http://127.0.0.1/a b\">a b</a>");
        const int nResult = drawer.FollowLink(drawer.FindAreaAt(links.On(0)));
        // Above 31 only when the command started.
        EXPECT_EQ(c.bStartNoted, nResult > 31) << nResult;
        EXPECT_EQ(c.started, Started());
    }
    // The registrations the fallback read went to the test's own classes.
    EXPECT_EQ(m_machine, MachineKeys());
}

TEST(MarkupLinkCommandTest, TheAddressReplacesThePlaceholderQuoted)
{
    struct Case
    {
        const wchar_t* command;
        const wchar_t* url;
        const wchar_t* line;
    } cases[] = {
        { L"\"C:\\b\\b.exe\" -nohome \"%1\"", L"http://h/x", L"\"C:\\b\\b.exe\" -nohome  \"http://h/x\"" },
        { L"b.exe %1 -tail", L"http://h/x", L"b.exe  \"http://h/x\"" },
        { L"b.exe \"%1\" %1", L"u", L"b.exe  \"u\"" },
        { L"b.exe", L"http://h/x", L"b.exe \"http://h/x\"" },
        { L"b.exe", L"http://h/\" -evil", L"b.exe \"http://h/%22 -evil\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_STREQ(c.line, CommandWithUrl(c.command, c.url).GetString());
    }
}

class MarkupRegistryTest : public ::testing::Test
{
protected:
    static constexpr const wchar_t* kKey = L"Software\\CorvaneTessalyTests\\ReadDefaultValue";
    void TearDown() override
    {
        RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
        // The parent too, once no other test's key is under it.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\CorvaneTessalyTests");
    }
    HKEY Open()
    {
        HKEY hKey = NULL;
        EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &hKey));
        return hKey;
    }
    void Write(DWORD dwType, const void* pData, DWORD cb)
    {
        HKEY hKey = NULL;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey, NULL));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, NULL, 0, dwType, static_cast<const BYTE*>(pData), cb));
        RegCloseKey(hKey);
    }
};

TEST_F(MarkupRegistryTest, AValueLongerThanAFixedBufferIsReadWhole)
{
    const std::wstring value(300, L'v');
    Write(REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    CString sValue;
    EXPECT_EQ(ERROR_SUCCESS, ReadDefaultValue(Open(), sValue));
    EXPECT_EQ(value, std::wstring(sValue.GetString()));
}

TEST_F(MarkupRegistryTest, AValueWithoutATerminatorEndsAtItsLength)
{
    const wchar_t value[] = { L'a', L'b', L'c' };
    Write(REG_SZ, value, sizeof(value));
    CString sValue;
    EXPECT_EQ(ERROR_SUCCESS, ReadDefaultValue(Open(), sValue));
    EXPECT_STREQ(L"abc", sValue.GetString());
}

TEST_F(MarkupRegistryTest, AMissingOrNonTextValueReadsAsAFailureAndNothing)
{
    const DWORD dw = 7;
    Write(REG_DWORD, &dw, sizeof(dw));
    CString sValue = L"old";
    EXPECT_NE(ERROR_SUCCESS, ReadDefaultValue(Open(), sValue));
    EXPECT_TRUE(sValue.IsEmpty());
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_QUERY_VALUE, NULL, &hKey, NULL));
    EXPECT_NE(ERROR_SUCCESS, ReadDefaultValue(hKey, sValue));
    EXPECT_TRUE(sValue.IsEmpty());
}

HtmlAnimation Animation(int frame, int count, int ticks)
{
    HtmlAnimation a;
    a.nFrame = frame;
    a.nFrameCount = count;
    a.nTick = 0;
    a.nTicksPerFrame = ticks;
    return a;
}

TEST(MarkupAnimationTest, FourFramesOfThreeTicksEach)
{
    std::vector<HtmlAnimation> animations = { Animation(0, 4, 3) };
    std::vector<int> frames;
    std::vector<int> moved;
    for (int tick = 0; tick < 15; ++tick) {
        moved.push_back(StepAnimations(animations) ? 1 : 0);
        frames.push_back(animations[0].nFrame);
    }
    EXPECT_EQ((std::vector<int>{ 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1 }), frames);
    EXPECT_EQ((std::vector<int>{ 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1 }), moved);
}

TEST(MarkupAnimationTest, FastEmptyAndOutOfRangeStrips)
{
    std::vector<HtmlAnimation> animations = { Animation(0, 2, 0), Animation(0, 3, 1), Animation(0, 0, 1),
                                              Animation(0, -5, 1), Animation(9, 3, 1) };
    EXPECT_TRUE(StepAnimations(animations));
    EXPECT_EQ(1, animations[0].nFrame);
    EXPECT_EQ(1, animations[1].nFrame);
    EXPECT_EQ(0, animations[2].nFrame);
    EXPECT_EQ(0, animations[3].nFrame);
    EXPECT_EQ(0, animations[4].nFrame);  // past the count: back to the first
    EXPECT_TRUE(StepAnimations(animations));
    EXPECT_EQ(0, animations[0].nFrame);

    animations = { Animation(0, 0, 1) };
    EXPECT_FALSE(StepAnimations(animations));
    animations.clear();
    EXPECT_FALSE(StepAnimations(animations));
    // A drawer that has laid nothing out has nothing to step.
    CMarkupDrawer drawer;
    EXPECT_FALSE(drawer.StepAnimations());
}

}  // namespace
