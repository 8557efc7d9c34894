// What the user sees of the maker's server's replies: the message boxes of
// the check-in and the retrieval, the server message shown before the
// check-in values are stored, and the version the requests carry.
#include "app/CheckInReply.h"
#include "net/CheckIn.h"
#include "net/CheckInState.h"
#include "net/FileVersionInfo.h"
#include "net/ProxyDownload.h"
#include "net/ServerRequest.h"
#include "res/dialogs_server.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CheckInStrings.h"
#include "tests/support/ScopedOverride.h"
#include "tests/win/ModalScript.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

// Runs show() and answers the one message box it opens; its text, or "(none)".
std::wstring AnswerMessageBox(const std::function<void()>& show)
{
    // Starts as "(none)" so a call that opens no box can be told apart from one whose box has
    // empty text.
    std::wstring text = L"(none)";
    EXPECT_TRUE(CModalScript::Run(
        show,
        [&]() -> bool {
            std::vector<HWND> boxes = CModalScript::ThreadDialogs();
            // With no dialog on this thread yet, returning false tells Run the box has not come,
            // so the answerer is asked again.
            if (boxes.empty())
                return false;
            text = CModalScript::MessageText(boxes[0]);
            // Only the first box is read, then answered with OK as a user would, which lets show()
            // return.
            SendMessageW(boxes[0], WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        },
        10000));
    return text;
}

// Compared character for character, so this must match the program's text exactly, comma spacing
// included.
const std::wstring kNoServer = L"Could not access server,please try again later.";

TEST(CheckInMessagesTest, EmptyReplyTellsTheServerCannotBeReached)
{
    bool bGoOn = true;
    // An empty reply, with NULL as the second argument, must show kNoServer and return false so
    // the check-in stops.
    EXPECT_EQ(kNoServer, AnswerMessageBox([&] { bGoOn = HandleStartReply(CStringA(), NULL); }));
    EXPECT_FALSE(bGoOn);
}

TEST(CheckInMessagesTest, ServerMessageComesBeforeTheValuesAreStored)
{
    // A fresh state, so the old password set next and the empty IP are known values the box can
    // check.
    CScopedOverride<CCheckInState> state(GetCheckInState(), CCheckInState());
    ASSERT_TRUE(GetCheckInState().SetProxyPassword("old-pass", nullptr));
    bool bGoOn = false;
    bool bSeen = false;
    EXPECT_TRUE(CModalScript::Run(
        [&] {
            // The reply carries the message between MsgStart and MsgEnd, then MsgType:2, the
            // password between PWStart and PWEnd, and an IPAddress: line ending in CRLF.
            bGoOn = HandleStartReply(
                "MsgStartPlease update soonMsgEndMsgType:2PWStartnew-passPWEnd"
                "IPAddress:198.51.100.4\r\n",
                NULL);
        },
        [&]() -> bool {
            HWND h = CModalScript::FindDialog(L"Message");
            if (h == NULL)
                return false;
            bSeen = true;
            // While the box is open the old values are still stored, which shows the message comes
            // before the values are saved.
            EXPECT_EQ("old-pass", ProxyPasswordOf(GetCheckInState()));
            EXPECT_EQ("", RealIPOf(GetCheckInState()));
            // Type 2 without caption markers: the web-site button with an empty caption.
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(h, IDC_PUSH_WEBSITE)));
            EXPECT_EQ(L"", CModalScript::Text(GetDlgItem(h, IDC_PUSH_WEBSITE)));
            EXPECT_EQ(L"OK", CModalScript::Text(GetDlgItem(h, IDC_PUSH_EXIT)));
            SendMessageW(GetDlgItem(h, IDC_PUSH_EXIT), BM_CLICK, 0, 0);
            return true;
        }));
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(bGoOn);
    EXPECT_EQ("new-pass", ProxyPasswordOf(GetCheckInState()));
    EXPECT_EQ("198.51.100.4", RealIPOf(GetCheckInState()));
}

TEST(RetrievalMessagesTest, EachReplyKindTellsItsOwnMessage)
{
    CTempDir dir;
    const std::wstring path = dir.File(L"proxy.tmp");
    struct Case
    {
        const char* name;
        std::string reply;
        std::wstring message;
    } cases[] = {
        { "Empty", "Empty", L"Sorry, there is no proxy found for these countries." },
        { "exactly seven digits and dots", "1.2.3.4", kNoServer },
        { "empty reply", "", kNoServer },
        { "long reply containing Empty", "Empty: no proxy here", kNoServer },
        { "error page", "<html>502 Bad Gateway</html>", kNoServer },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool bWritten = true;
        EXPECT_EQ(c.message, AnswerMessageBox([&] {
                      // The length is passed explicitly, so the empty case builds an empty
                      // CStringA.
                      bWritten = StoreProxyListReply(CStringA(c.reply.data(), (int)c.reply.size()), path.c_str(), NULL);
                  }));
        EXPECT_FALSE(bWritten);
        // No file exists at path, so a rejected reply writes nothing.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
    }
}

TEST(RetrievalMessagesTest, ListThatCannotBeWrittenTellsWhy)
{
    CTempDir dir;
    const std::wstring path = dir.File(L"proxy.tmp");
    // A directory under the file's name makes the write fail even though the list line is well
    // formed.
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), NULL));
    bool bWritten = true;
    std::wstring text = AnswerMessageBox(
        [&] { bWritten = StoreProxyListReply("127.0.0.1\t18201\t234\t1\t0\t3600000\r\n", path.c_str(), NULL); });
    EXPECT_FALSE(bWritten);
    const std::wstring start =
        L"Could not write local file.Please run software as Windows Administrator. "
        L"Another choice is NOT to install software to C:\\Program Files\\ folder.";
    // Only the fixed start is compared, and at least ten more characters must follow it.
    EXPECT_EQ(start, text.substr(0, start.size()));
    EXPECT_GT(text.size(), start.size() + 10);
}

TEST(OwnVersionTest, RequestsCarryTheProgramsProductVersion)
{
    CFileVersionInfo info;
    ASSERT_TRUE(info.Open());
    // The product version from CFileVersionInfo and the string GetProgramVersion returns must both
    // be 1.2.8.0.
    EXPECT_EQ(CString(L"1.2.8.0"), info.GetProductVersion());
    EXPECT_EQ("1.2.8.0", std::string(GetProgramVersion().GetString()));
}

}  // namespace
