// The connection's proxy setting read back through WinINet after Hide IP and
// after Restore IP.
#include "app/CorvaneMessages.h"
#include "net/ConnectionProxy.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/ScopedOverride.h"

#include <gtest/gtest.h>
#include <wininet.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The three per-connection options the tests read and write: the flags word, the proxy server text
// and the bypass list. A missing string is kept as empty.
struct CConnectionSetting
{
    DWORD flags = 0;
    std::wstring server;
    std::wstring bypass;
};

// Asks WinINet for the active connection. The LAN bit later decides whether the option list passes
// a null connection name (the LAN settings) or the name reported here. Passing 255 leaves room for
// the terminator in the 256-character buffer.
bool CurrentConnection(std::wstring& name, bool& lan)
{
    DWORD flags = 0;
    WCHAR szName[256] = {};
    if (!InternetGetConnectedStateExW(&flags, szName, 255, 0))
        return false;
    lan = (flags & INTERNET_CONNECTION_LAN) != 0;
    name = szName;
    return true;
}

// Reads all three options in one query. WinINet allocates the returned strings; they are copied
// into the std::wstring fields and then released with GlobalFree. A null value becomes an empty
// string.
bool QuerySetting(CConnectionSetting& setting)
{
    std::wstring name;
    bool lan = false;
    if (!CurrentConnection(name, lan))
        return false;
    INTERNET_PER_CONN_OPTIONW options[3] = {};
    options[0].dwOption = INTERNET_PER_CONN_FLAGS;
    options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    INTERNET_PER_CONN_OPTION_LISTW list = {};
    list.dwSize = sizeof(list);
    list.pszConnection = lan ? NULL : const_cast<LPWSTR>(name.c_str());
    list.dwOptionCount = 3;
    list.pOptions = options;
    DWORD size = sizeof(list);
    if (!InternetQueryOptionW(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, &size))
        return false;
    setting.flags = options[0].Value.dwValue;
    setting.server = options[1].Value.pszValue ? options[1].Value.pszValue : L"";
    setting.bypass = options[2].Value.pszValue ? options[2].Value.pszValue : L"";
    GlobalFree(options[1].Value.pszValue);
    GlobalFree(options[2].Value.pszValue);
    return true;
}

// Writes all three options in one call and ignores the result. TearDown uses it to put back the
// saved setting.
void WriteSetting(const CConnectionSetting& setting)
{
    std::wstring name;
    bool lan = false;
    if (!CurrentConnection(name, lan))
        return;
    INTERNET_PER_CONN_OPTIONW options[3] = {};
    options[0].dwOption = INTERNET_PER_CONN_FLAGS;
    options[0].Value.dwValue = setting.flags;
    options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    options[1].Value.pszValue = const_cast<LPWSTR>(setting.server.c_str());
    options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    options[2].Value.pszValue = const_cast<LPWSTR>(setting.bypass.c_str());
    INTERNET_PER_CONN_OPTION_LISTW list = {};
    list.dwSize = sizeof(list);
    list.pszConnection = lan ? NULL : const_cast<LPWSTR>(name.c_str());
    list.dwOptionCount = 3;
    list.pOptions = options;
    InternetSetOptionW(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof(list));
}

class ConnectionProxyTest : public ::testing::Test
{
protected:
    // Skips when WinINet knows no connection. Otherwise it saves the current setting for TearDown
    // and points g_hMainWnd at a recording window, so the messages the code posts to the main
    // window can be checked.
    void SetUp() override
    {
        std::wstring name;
        bool lan = false;
        if (!CurrentConnection(name, lan))
            GTEST_SKIP() << "no connection known to WinINet";
        ASSERT_TRUE(QuerySetting(m_saved));
        m_main.reset(new CRecordingWindow);
        m_mainWnd.reset(new CScopedOverride<HWND>(g_hMainWnd, m_main->m_hWnd));
    }
    void TearDown() override
    {
        // After a skip, m_main is null and nothing was saved, so nothing is written back.
        if (!m_main)
            return;
        // The override of g_hMainWnd is undone before the window it points at is destroyed, in the
        // reverse order of SetUp.
        m_mainWnd.reset();
        m_main.reset();
        WriteSetting(m_saved);
    }
    // Asks the recording window whether WM_REAL_IP_RESTORED was posted to it.
    bool RestoredPosted() { return m_main->Take(WM_REAL_IP_RESTORED); }

    CConnectionSetting m_saved;
    std::unique_ptr<CRecordingWindow> m_main;
    std::unique_ptr<CScopedOverride<HWND>> m_mainWnd;
};

// Wine keeps less of the setting than Windows: only the http entry of the
// server value, no bypass list, and the flags as proxy or direct.
bool ServerIs(const std::wstring& server, const wchar_t* full, const wchar_t* httpOnly)
{
    return server == full || server == httpOnly;
}

// An empty bypass is accepted because Wine keeps no bypass list.
bool BypassIsLocal(const std::wstring& bypass)
{
    return bypass == L"local" || bypass.empty();
}

}  // namespace

// For each endpoint, Hide IP must set the proxy bit and the http and https server for that
// endpoint. Restore IP must then leave the flags at direct alone. Only the restore posts
// WM_REAL_IP_RESTORED.
TEST_F(ConnectionProxyTest, HideSetsTheEndpointAndRestoreGoesDirect)
{
    struct Case
    {
        CProxy endpoint;
        const wchar_t* server;
        const wchar_t* httpOnly;
    };
    const Case cases[] = {
        { g_localRelayProxy, L"http=127.0.0.1:3188;https=127.0.0.1:3188", L"127.0.0.1:3188" },
        { CProxy("10.20.30.40", 8080, -1, 0, 0, 0), L"http=10.20.30.40:8080;https=10.20.30.40:8080",
          L"10.20.30.40:8080" },
    };
    for (const Case& c : cases) {
        CHideState state;
        ASSERT_TRUE(SetBrowserProxy(state, c.endpoint));
        EXPECT_EQ(1, state.m_bHidden);
        CConnectionSetting hidden;
        ASSERT_TRUE(QuerySetting(hidden));
        // Only the proxy bit is checked, since Wine stores the flags as proxy or direct rather
        // than as the full value.
        EXPECT_NE(0u, hidden.flags & PROXY_TYPE_PROXY) << hidden.flags;
        EXPECT_TRUE(ServerIs(hidden.server, c.server, c.httpOnly)) << hidden.server;
        EXPECT_TRUE(BypassIsLocal(hidden.bypass)) << hidden.bypass;
        EXPECT_FALSE(RestoredPosted());

        ASSERT_TRUE(RestoreDirectConnection(state));
        EXPECT_EQ(0, state.m_bHidden);
        EXPECT_TRUE(RestoredPosted());
        CConnectionSetting direct;
        ASSERT_TRUE(QuerySetting(direct));
        // Exactly PROXY_TYPE_DIRECT, with the proxy bit cleared.
        EXPECT_EQ(static_cast<DWORD>(PROXY_TYPE_DIRECT), direct.flags);
        // Only the flags change: the server and bypass values stay.
        EXPECT_TRUE(ServerIs(direct.server, c.server, c.httpOnly)) << direct.server;
        EXPECT_TRUE(BypassIsLocal(direct.bypass)) << direct.bypass;
    }
}

// What the platform keeps of a connection setting: read back through the
// per-connection options, and the values it leaves in the registry.
struct CStoredSetting
{
    CConnectionSetting queried;
    DWORD enable = 0;
    std::wstring server;
    std::wstring override_;

    // Compares the WinINet view and the registry view field by field, so a difference in either
    // one fails the comparison.
    bool operator==(const CStoredSetting& o) const
    {
        return queried.flags == o.queried.flags && queried.server == o.queried.server &&
               queried.bypass == o.queried.bypass && enable == o.enable && server == o.server &&
               override_ == o.override_;
    }
};

// Prints both views, narrowed through CStringA, so a failed EXPECT_EQ shows which field differs.
std::ostream& operator<<(std::ostream& os, const CStoredSetting& s)
{
    return os << "flags " << s.queried.flags << " server \"" << CStringA(s.queried.server.c_str()).GetString()
              << "\" bypass \"" << CStringA(s.queried.bypass.c_str()).GetString() << "\" | registry enable " << s.enable
              << " server \"" << CStringA(s.server.c_str()).GetString() << "\" override \""
              << CStringA(s.override_.c_str()).GetString() << "\"";
}

// The size passed is one character short of the buffer, so the zeroed last character stays as a
// terminator even if the stored value lacks one. A missing value, or one too long for the buffer,
// reads as "(none)", which tells it apart from an empty value.
std::wstring RegistryText(HKEY key, const wchar_t* name)
{
    wchar_t text[512] = L"";
    DWORD size = sizeof(text) - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return L"(none)";
    return text;
}

// Takes one snapshot of both views. A failed WinINet query is recorded as a test failure, but the
// snapshot is still returned. If the key cannot be opened, enable stays 0 and the registry strings
// stay empty.
CStoredSetting Stored()
{
    CStoredSetting s;
    EXPECT_TRUE(QuerySetting(s.queried));
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                      KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD size = sizeof(s.enable);
        RegQueryValueExW(key, L"ProxyEnable", nullptr, nullptr, reinterpret_cast<BYTE*>(&s.enable), &size);
        s.server = RegistryText(key, L"ProxyServer");
        s.override_ = RegistryText(key, L"ProxyOverride");
        RegCloseKey(key);
    }
    return s;
}

// Only the flags, as a restore writes them.
void WriteFlags(DWORD flags)
{
    std::wstring name;
    bool lan = false;
    if (!CurrentConnection(name, lan))
        return;
    INTERNET_PER_CONN_OPTIONW option = {};
    option.dwOption = INTERNET_PER_CONN_FLAGS;
    option.Value.dwValue = flags;
    INTERNET_PER_CONN_OPTION_LISTW list = {};
    list.dwSize = sizeof(list);
    list.pszConnection = lan ? NULL : const_cast<LPWSTR>(name.c_str());
    list.dwOptionCount = 1;
    list.pOptions = &option;
    InternetSetOptionW(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof(list));
}

TEST_F(ConnectionProxyTest, HideAndRestoreStoreExactlyTheDocumentedOptions)
{
    // The exact option lists: flags PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY, the
    // server for http and https, the bypass "local"; then the flags
    // PROXY_TYPE_DIRECT alone. Each is written by hand from the same starting
    // point, and whatever this platform keeps of it, read back through
    // WinINet and from the registry, must equal what Hide IP and Restore IP
    // leave behind.
    const CConnectionSetting start = { PROXY_TYPE_DIRECT, L"start:1", L"start-bypass" };
    struct Case
    {
        CProxy endpoint;
        const wchar_t* server;
    };
    const Case cases[] = {
        { g_localRelayProxy, L"http=127.0.0.1:3188;https=127.0.0.1:3188" },
        { CProxy("10.20.30.40", 8080, -1, 0, 0, 0), L"http=10.20.30.40:8080;https=10.20.30.40:8080" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.server).GetString());
        // Each run of the loop begins from the same start, both before the hand-written options
        // and before the real Hide IP, so the two results can be compared.
        WriteSetting(start);
        WriteSetting({ static_cast<DWORD>(PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY), c.server, L"local" });
        const CStoredSetting hidden = Stored();
        // Writes the flags alone, as the restore's option list in the recorded-calls test does.
        WriteFlags(PROXY_TYPE_DIRECT);
        const CStoredSetting restored = Stored();
        // This platform keeps the server text whole in one place at least,
        // so a wrong one cannot pass.
        EXPECT_TRUE(hidden.queried.server == c.server || hidden.server == c.server) << hidden;
        EXPECT_NE(0u, hidden.enable);
        EXPECT_EQ(0u, restored.enable);

        WriteSetting(start);
        CHideState state;
        ASSERT_TRUE(SetBrowserProxy(state, c.endpoint));
        // Whatever the platform made of the hand-written options must equal what Hide IP left. The
        // same holds for the restore below.
        EXPECT_EQ(hidden, Stored());
        ASSERT_TRUE(RestoreDirectConnection(state));
        EXPECT_EQ(restored, Stored());
    }
}

TEST_F(ConnectionProxyTest, RestoreWhileNotHiddenChangesNothingAndPostsNothing)
{
    CHideState state;
    ASSERT_TRUE(SetBrowserProxy(state, g_localRelayProxy));
    state.m_bHidden = 0;  // as after a hide that failed offline
    // Restore returns false when the state says not hidden. The flags then still carry the proxy
    // bit that the hide set.
    EXPECT_FALSE(RestoreDirectConnection(state));
    EXPECT_FALSE(RestoredPosted());
    CConnectionSetting setting;
    ASSERT_TRUE(QuerySetting(setting));
    EXPECT_NE(0u, setting.flags & PROXY_TYPE_PROXY) << setting.flags;
}

// ---------------------------------------------------------------------------
// What is handed to the platform, option by option: Wine keeps neither the
// bypass list nor the https entry, so only a record of the calls shows them.

namespace {

// Each call seen by the recorder, one line per call, in order. The test clears it before each
// step.
std::vector<std::string> g_setCalls;
// What the recorder answers for the per-connection call. It is reset to TRUE at the end of the
// test that changes it.
BOOL g_bSetAnswer = TRUE;

// A null pointer is written as "(null)", so a null connection name shows in the record.
std::string Narrow(LPCWSTR psz)
{
    return psz == NULL ? std::string("(null)") : std::string(CStringA(psz).GetString());
}

std::string DescribeOption(const INTERNET_PER_CONN_OPTIONW& option)
{
    switch (option.dwOption) {
    case INTERNET_PER_CONN_FLAGS: return "flags " + std::to_string(option.Value.dwValue);
    case INTERNET_PER_CONN_PROXY_SERVER: return "server " + Narrow(option.Value.pszValue);
    case INTERNET_PER_CONN_PROXY_BYPASS: return "bypass " + Narrow(option.Value.pszValue);
    // Any other option is recorded by its number, so an unexpected option shows up in the
    // comparison.
    default: return "option " + std::to_string(option.dwOption);
    }
}

// One line per call; the per-connection list with its size, connection and
// every option in order.
BOOL WINAPI RecordSetOption(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength)
{
    // Calls made on a handle get a prefix, so only calls with a null handle can match the expected
    // lines.
    std::string call = hInternet == NULL ? "" : "(handle) ";
    BOOL bAnswer = TRUE;
    if (dwOption == INTERNET_OPTION_PER_CONNECTION_OPTION) {
        const INTERNET_PER_CONN_OPTION_LISTW* pList = static_cast<const INTERNET_PER_CONN_OPTION_LISTW*>(lpBuffer);
        call += "per-connection length " + std::to_string(dwBufferLength) + " size " + std::to_string(pList->dwSize) +
                " connection " + Narrow(pList->pszConnection);
        for (DWORD i = 0; i < pList->dwOptionCount; ++i)
            call += "; " + DescribeOption(pList->pOptions[i]);
        // Only the per-connection call takes the configured answer. The notification calls always
        // answer TRUE.
        bAnswer = g_bSetAnswer;
    } else if (dwOption == INTERNET_OPTION_SETTINGS_CHANGED || dwOption == INTERNET_OPTION_REFRESH) {
        call += dwOption == INTERNET_OPTION_SETTINGS_CHANGED ? "settings changed" : "refresh";
        // The notifications are expected with no buffer and a zero length; anything else is marked
        // in the record.
        call += lpBuffer == NULL && dwBufferLength == 0 ? "" : " with a buffer";
    } else {
        call += "option " + std::to_string(dwOption);
    }
    g_setCalls.push_back(call);
    return bAnswer;
}

}  // namespace

TEST_F(ConnectionProxyTest, HideAndRestoreHandThePlatformExactlyTheirOptions)
{
    // For the scope of this test, g_pfnInternetSetOption points at the recorder. No option reaches
    // the platform, and the record holds every call made by SetBrowserProxy and
    // RestoreDirectConnection.
    CScopedOverride<PFN_INTERNET_SET_OPTION> recorder(g_pfnInternetSetOption, RecordSetOption);
    std::wstring name;
    bool lan = false;
    ASSERT_TRUE(CurrentConnection(name, lan));
    // The list as the platform defines it: 20 bytes in the 32-bit program.
    const std::string list = "per-connection length " + std::to_string(sizeof(INTERNET_PER_CONN_OPTION_LISTW)) +
                             " size " + std::to_string(sizeof(INTERNET_PER_CONN_OPTION_LISTW)) + " connection " +
                             (lan ? std::string("(null)") : Narrow(name.c_str()));
    // Hide writes flags 3 (PROXY_TYPE_DIRECT 1 plus PROXY_TYPE_PROXY 2), the server and the bypass
    // in one list. Restore writes flags 1 alone. Each is followed by settings changed and then
    // refresh.
    const std::vector<std::string> hide = {
        list + "; flags 3; server http=127.0.0.1:3188;https=127.0.0.1:3188; bypass local",
        "settings changed",
        "refresh",
    };
    const std::vector<std::string> restore = {
        list + "; flags 1",
        "settings changed",
        "refresh",
    };

    struct Case
    {
        const char* name;
        BOOL bAnswer;  // of the per-connection call
    };
    const Case cases[] = {
        { "set", TRUE },
        // Refused: the state stays, and the platform's users are told all the same.
        { "refused", FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bSetAnswer = c.bAnswer;
        CHideState state;
        g_setCalls.clear();
        // When the per-connection call is refused, the same three calls are still made, Hide
        // returns false and m_bHidden stays 0.
        EXPECT_EQ(c.bAnswer != FALSE, SetBrowserProxy(state, g_localRelayProxy));
        EXPECT_EQ(hide, g_setCalls);
        EXPECT_EQ(c.bAnswer ? 1 : 0, state.m_bHidden);

        // Forced to 1 so the restore runs in the refused case as well.
        state.m_bHidden = 1;
        g_setCalls.clear();
        EXPECT_EQ(c.bAnswer != FALSE, RestoreDirectConnection(state));
        EXPECT_EQ(restore, g_setCalls);
        // A refused restore keeps m_bHidden at 1 and posts no WM_REAL_IP_RESTORED.
        EXPECT_EQ(c.bAnswer ? 0 : 1, state.m_bHidden);
        EXPECT_EQ(c.bAnswer != FALSE, RestoredPosted());
    }
    // Reset so no later use of the recorder starts out refusing.
    g_bSetAnswer = TRUE;
}
