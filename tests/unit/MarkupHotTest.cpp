// Hot areas of the mark-up drawer: hit tests, the hot link, following links
// through the link hooks, the registry read of the fallback, and animation ticks.
#include <gtest/gtest.h>

#include "tests/support/LinkNotes.h"
#include "toolkit/MarkupDrawer.h"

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

TEST(MarkupHotTest, AreasAreHitUpToAndOnTheirRightAndBottomEdges)
{
    CMarkupDrawer drawer;
    drawer.m_arrAreas = { Area(0, 0, 10, 10, 0), Area(5, 5, 20, 20, 1), Area(30, 0, 40, 10, 2) };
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
        EXPECT_EQ(c.index, drawer.FindAreaAt(c.pt));
    }
    drawer.m_arrAreas.clear();
    EXPECT_EQ(-1, drawer.FindAreaAt(POINT{ 0, 0 }));
}

TEST(MarkupHotTest, TrackingFollowsTheLinkUnderThePoint)
{
    CMarkupDrawer drawer;
    drawer.m_arrAreas = { Area(0, 0, 10, 10, 0), Area(0, 20, 10, 30, 0), Area(20, 0, 30, 10, 1, 2, L"") };
    const BOOL bCursor = drawer.m_hLinkCursor != NULL;
    EXPECT_EQ(bCursor, drawer.TrackHotArea(POINT{ 5, 5 }));
    EXPECT_EQ(0, drawer.m_nHotArea);
    EXPECT_EQ(bCursor, drawer.TrackHotArea(POINT{ 5, 25 }));
    EXPECT_EQ(0, drawer.m_nHotArea);
    EXPECT_FALSE(drawer.TrackHotArea(POINT{ 25, 5 }));  // no text: no hand
    EXPECT_EQ(1, drawer.m_nHotArea);
    EXPECT_FALSE(drawer.TrackHotArea(POINT{ 50, 50 }));
    EXPECT_EQ(MARKUP_NO_HOT_AREA, drawer.m_nHotArea);
}

TEST(MarkupHotTest, WithoutAHandCursorTrackingNeverSetsOne)
{
    CMarkupDrawer drawer;
    drawer.FreeHandCursor();
    drawer.m_arrAreas = { Area(0, 0, 10, 10, 0) };
    EXPECT_FALSE(drawer.TrackHotArea(POINT{ 5, 5 }));
    EXPECT_EQ(0, drawer.m_nHotArea);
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
    drawer.m_arrAreas = { Area(0, 0, 10, 10, 0, 1, L"http://127.0.0.1/page") };
    EXPECT_EQ(42, drawer.FollowLink(0));
    EXPECT_EQ(std::vector<std::string>{ "http://127.0.0.1/page" }, Opened());
    EXPECT_TRUE(Started().empty());
}

TEST_F(MarkupFollowTest, EmptyLinksMessagesWithoutATargetAndBadIndexesDoNothing)
{
    drawer.m_arrAreas = { Area(0, 0, 10, 10, 0, 1, L""), Area(0, 0, 10, 10, 1, 2, L"msg"),
                          Area(0, 0, 10, 10, 2, 7, L"other") };
    for (int i : { 0, 1, 2, 3, -1, 1000 })
        EXPECT_EQ(0, drawer.FollowLink(i));
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(Started().empty());
}

// A web-page command of the test's own, registered for the machine: the
// fallback reads ".htm" and its type's open command. Both cases run in one
// test, as tests side by side share the registry.
class MarkupFollowFallbackTest : public MarkupFollowTest
{
protected:
    static constexpr const wchar_t* kType = L"CorvaneTessalyTestPage";
    void SetUp() override
    {
        MarkupFollowTest::SetUp();
        ASSERT_TRUE(SetDefault(L"Software\\Classes\\.htm", kType));
        ASSERT_TRUE(SetDefault(std::wstring(L"Software\\Classes\\") + kType + L"\\shell\\open\\command",
                               L"C:\\windows\\system32\\cmd.exe /c rem \"%1\""));
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"Software\\Classes\\") + kType).c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.htm");
    }
    static bool SetDefault(const std::wstring& key, const std::wstring& value)
    {
        HKEY hKey = NULL;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL) != ERROR_SUCCESS)
            return false;
        LONG nStatus = RegSetValueExW(hKey, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(hKey);
        return nStatus == ERROR_SUCCESS;
    }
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
        drawer.m_arrAreas = { Area(0, 0, 10, 10, 0, 1, L"http://127.0.0.1/a b") };
        const int nResult = drawer.FollowLink(0);
        // Above 31 only when the command started.
        EXPECT_EQ(c.bStartNoted, nResult > 31) << nResult;
        EXPECT_EQ(c.started, Started());
    }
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
    void TearDown() override { RegDeleteKeyW(HKEY_CURRENT_USER, kKey); }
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
    CMarkupDrawer drawer;
};

TEST_F(MarkupRegistryTest, AValueLongerThanAFixedBufferIsReadWhole)
{
    const std::wstring value(300, L'v');
    Write(REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    CString sValue;
    EXPECT_EQ(ERROR_SUCCESS, drawer.ReadDefaultValue(Open(), sValue));
    EXPECT_EQ(value, std::wstring(sValue.GetString()));
}

TEST_F(MarkupRegistryTest, AValueWithoutATerminatorEndsAtItsLength)
{
    const wchar_t value[] = { L'a', L'b', L'c' };
    Write(REG_SZ, value, sizeof(value));
    CString sValue;
    EXPECT_EQ(ERROR_SUCCESS, drawer.ReadDefaultValue(Open(), sValue));
    EXPECT_STREQ(L"abc", sValue.GetString());
}

TEST_F(MarkupRegistryTest, AMissingOrNonTextValueReadsAsAFailureAndNothing)
{
    const DWORD dw = 7;
    Write(REG_DWORD, &dw, sizeof(dw));
    CString sValue = L"old";
    EXPECT_NE(ERROR_SUCCESS, drawer.ReadDefaultValue(Open(), sValue));
    EXPECT_TRUE(sValue.IsEmpty());
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_QUERY_VALUE, NULL, &hKey, NULL));
    EXPECT_NE(ERROR_SUCCESS, drawer.ReadDefaultValue(hKey, sValue));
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
    CMarkupDrawer drawer;
    drawer.m_arrAnimations = { Animation(0, 4, 3) };
    std::vector<int> frames;
    std::vector<int> moved;
    for (int tick = 0; tick < 15; ++tick) {
        moved.push_back(drawer.StepAnimations() ? 1 : 0);
        frames.push_back(drawer.m_arrAnimations[0].nFrame);
    }
    EXPECT_EQ((std::vector<int>{ 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1 }), frames);
    EXPECT_EQ((std::vector<int>{ 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1 }), moved);
}

TEST(MarkupAnimationTest, FastEmptyAndOutOfRangeStrips)
{
    CMarkupDrawer drawer;
    drawer.m_arrAnimations = { Animation(0, 2, 0), Animation(0, 3, 1), Animation(0, 0, 1), Animation(0, -5, 1),
                               Animation(9, 3, 1) };
    EXPECT_TRUE(drawer.StepAnimations());
    EXPECT_EQ(1, drawer.m_arrAnimations[0].nFrame);
    EXPECT_EQ(1, drawer.m_arrAnimations[1].nFrame);
    EXPECT_EQ(0, drawer.m_arrAnimations[2].nFrame);
    EXPECT_EQ(0, drawer.m_arrAnimations[3].nFrame);
    EXPECT_EQ(0, drawer.m_arrAnimations[4].nFrame);  // past the count: back to the first
    EXPECT_TRUE(drawer.StepAnimations());
    EXPECT_EQ(0, drawer.m_arrAnimations[0].nFrame);

    drawer.m_arrAnimations = { Animation(0, 0, 1) };
    EXPECT_FALSE(drawer.StepAnimations());
    drawer.m_arrAnimations.clear();
    EXPECT_FALSE(drawer.StepAnimations());
}

}  // namespace
