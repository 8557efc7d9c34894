// While a harvest replaces the global list from its thread, Hide IP, Auto
// Hide IP and the commands on the list do nothing; once it is over Hide IP
// acts again. The harvested proxy is a listener that never answers, so the
// harvest's speed test holds the list for the whole time-out.
#include "tests/e2e/CommandsFixture.h"
#include "tests/support/E2eControlIds.h"

#include "tests/support/LoopbackListener.h"
#include "tests/support/TestFiles.h"

using namespace commands;

namespace {

class HarvestHoldOffTest : public CommandsTest
{
protected:
    bool WritesSettings() const override { return true; }

    void TuneSettings(CSettings& settings) override
    {
        settings.GetTest()->m_nTimeoutSeconds = 15;
        WriteOneProxyHarvest(workDir, silent.Port());
    }

    bool HarvestOver() const
    {
        return GetFileAttributesW((workDir + L"\\AdminFile\\availProxyList.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    LoopbackListener silent;
};

// The same with the longest time-out, so that the harvest holds the list
// while every list command is tried.
class HarvestListHoldOffTest : public HarvestHoldOffTest
{
protected:
    void TuneSettings(CSettings& settings) override
    {
        HarvestHoldOffTest::TuneSettings(settings);
        settings.GetTest()->m_nTimeoutSeconds = 30;
    }

    // A dialog, message box or file dialog of the program over the main window.
    HWND OtherDialog() const
    {
        for (HWND h : program.TopLevelWindows())
            if (h != main && WindowClass(h) == L"#32770" && IsWindowVisible(h))
                return h;
        return nullptr;
    }
};

}  // namespace

TEST_F(HarvestHoldOffTest, HideCommandsWaitForTheHarvest)
{
    ASSERT_TRUE(silent.Ok());
    PostMessageW(main, WM_HARVEST_RESTART, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return DialogItemText(main, kStatusId) == L"Test Speed: 0 / 1"; }, 60000))
        << "the harvest did not reach its speed test";

    for (int id : { kHideIPId, kAutoHideIPId }) {
        SCOPED_TRACE(id);
        Click(id);
        SendToMain(WM_NULL, 0, 0);
        EXPECT_FALSE(WaitUntil([&] { return FindMessageBox() != nullptr; }, 1500));
        EXPECT_EQ(0u, ReadInternetSetting().enable);
    }
    ASSERT_FALSE(HarvestOver()) << "the harvest ended before the commands were tried";

    ASSERT_TRUE(WaitUntil([&] { return HarvestOver(); }, 120000));
    SendToMain(WM_NULL, 0, 0);
    // The silent proxy failed the speed test: the list is empty, and Hide IP
    // says so once the harvest thread has let go of it (just after the file).
    ASSERT_TRUE(WaitUntil([&] { return list->Count() == 0; }, 10000));
    bool answered = false;
    for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
        Click(kHideIPId);
        std::wstring text;
        answered = WaitUntil([&] { return FindMessageBox(&text) != nullptr; }, 1000);
        if (answered) {
            EXPECT_EQ(L"There is no proxy to hide ip, please get proxy firstly.", AnswerMessageBox());
        }
    }
    EXPECT_TRUE(answered);
}

TEST_F(HarvestListHoldOffTest, ListCommandsWaitForTheHarvest)
{
    ASSERT_TRUE(silent.Ok());
    PostMessageW(main, WM_HARVEST_RESTART, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return DialogItemText(main, kStatusId) == L"Test Speed: 0 / 1"; }, 60000))
        << "the harvest did not reach its speed test";

    // On the empty list each of them would answer at once: Get Proxy asks
    // the maker's server for a list, Import opens its file dialog, the others
    // say there is nothing to work on.
    struct Case
    {
        const char* name;
        int id;
        bool button;  // a click of the button, else the menu command
    };
    const Case cases[] = {
        { "Get Proxy button", kGetProxyId, true },
        { "Get Proxy", kGetProxyCommand, false },
        { "Test Speed button", kTestSpeedId, true },
        { "Test Speed", kTestSpeedCommand, false },
        { "Test Availability", kTestAvailability, false },
        { "Remove Selected Proxies", kRemoveSelected, false },
        { "context Remove Selected Proxies", kContextRemoveSelected, false },
        { "Remove All Proxies", kRemoveAll, false },
        { "context Remove All Proxies", kContextRemoveAll, false },
        { "Import", kImport, false },
        { "Export All", kExportAll, false },
        { "Export Selected", kExportSelected, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nRetrievals = maker::RequestCount(kRetrievePath);
        if (c.button)
            Click(c.id);
        else
            Command(c.id);
        HWND shown = nullptr;
        EXPECT_FALSE(WaitUntil(
            [&] {
                shown = OtherDialog();
                return shown != nullptr || maker::RequestCount(kRetrievePath) != nRetrievals;
            },
            1000))
            << "the command acted: " << (shown ? CStringA(WindowText(shown).c_str()).GetString() : "a request");
        if (shown) {
            PostMessageW(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            WaitUntil([&] { return !IsWindow(shown) || !IsWindowVisible(shown); }, 10000);
        }
    }
    EXPECT_EQ(0, list->Count());
    ASSERT_FALSE(HarvestOver()) << "the harvest ended before the commands were tried";
}
