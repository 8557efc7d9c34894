// The framework's registry-key guard: it reads, and it closes its key once,
// whichever way the key leaves it.
#include "afx.h"

#include <gtest/gtest.h>

namespace {

const wchar_t kKey[] = L"Software\\CorvaneTessalyTests\\RegKeyReader";
const wchar_t kSubKey[] = L"Software\\CorvaneTessalyTests\\RegKeyReader\\child";

// A key handle answers a query while it is open.
bool IsOpenHandle(HKEY hKey)
{
    DWORD cbData = 0;
    return ::RegQueryValueExW(hKey, L"text", NULL, NULL, NULL, &cbData) != ERROR_INVALID_HANDLE;
}

HKEY OpenRaw()
{
    HKEY hKey = NULL;
    EXPECT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &hKey));
    return hKey;
}

class RegKeyReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HKEY hKey = NULL;
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegCreateKeyExW(HKEY_CURRENT_USER, kSubKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
        ::RegCloseKey(hKey);
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
        const wchar_t szText[] = L"value";
        ::RegSetValueExW(hKey, L"text", 0, REG_SZ, reinterpret_cast<const BYTE*>(szText), sizeof(szText));
        ::RegCloseKey(hKey);
    }
    void TearDown() override
    {
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kSubKey);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
        // The parent too, once no other test's key is under it.
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\CorvaneTessalyTests");
    }
};

TEST_F(RegKeyReaderTest, OpensAndReads)
{
    CRegKeyReader key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kKey));
    EXPECT_TRUE(key.IsOpen());

    wchar_t szText[16] = {};
    DWORD cbText = sizeof(szText) - sizeof(wchar_t);
    DWORD dwType = 0;
    ASSERT_EQ(ERROR_SUCCESS, key.QueryValue(L"text", &dwType, reinterpret_cast<BYTE*>(szText), &cbText));
    EXPECT_EQ((DWORD)REG_SZ, dwType);
    EXPECT_STREQ(L"value", szText);

    wchar_t szName[32];
    DWORD cchName = 32;
    ASSERT_EQ(ERROR_SUCCESS, key.EnumKey(0, szName, &cchName));
    EXPECT_STREQ(L"child", szName);
    cchName = 32;
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, key.EnumKey(1, szName, &cchName));
}

TEST_F(RegKeyReaderTest, AMissingKeyLeavesNothingOpen)
{
    CRegKeyReader key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kKey));
    const HKEY hFirst = key.GetHandle();
    EXPECT_NE(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, L"Software\\CorvaneTessalyTests\\NoSuchKey"));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(IsOpenHandle(hFirst)) << "the key held before is closed";
}

enum class Leave
{
    ScopeEnd,   // opened by the guard
    TakenOver,  // opened elsewhere, handed to the guard
    Closed,     // closed by hand before the scope ends
    Detached,
};

// Lets a key leave a guard as told; the raw handle the guard held.
HKEY LeaveGuard(Leave how)
{
    CRegKeyReader key(how == Leave::TakenOver ? OpenRaw() : NULL);
    if (how != Leave::TakenOver)
        key.Open(HKEY_CURRENT_USER, kKey);
    HKEY hKey = key.GetHandle();
    if (how == Leave::Closed)
        key.Close();
    else if (how == Leave::Detached)
        key.Detach();
    if (how == Leave::Closed || how == Leave::Detached) {
        EXPECT_FALSE(key.IsOpen());
    }
    return hKey;
}

TEST_F(RegKeyReaderTest, ClosesItsKeyOnceWhicheverWayItLeaves)
{
    for (Leave how : { Leave::ScopeEnd, Leave::TakenOver, Leave::Closed, Leave::Detached }) {
        SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(how) << " of enum Leave");
        const HKEY hKey = LeaveGuard(how);
        ASSERT_NE((HKEY)NULL, hKey);
        const bool bDetached = how == Leave::Detached;
        EXPECT_EQ(bDetached, IsOpenHandle(hKey)) << "only a detached key stays open";
        if (bDetached)
            ::RegCloseKey(hKey);
    }
}

}  // namespace
