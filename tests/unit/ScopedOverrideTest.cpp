// The scoped override that tests use on globals: the old value comes back
// at the end of the scope, for a plain global and for one that is atomic.
#include "tests/support/ScopedOverride.h"

#include <winsock2.h>  // first, or windows.h brings the old winsock.h
#include <windows.h>

#include <gtest/gtest.h>

namespace {

int s_nPlain = 1;
std::atomic<HWND> s_hShared{ reinterpret_cast<HWND>(0x10) };

TEST(ScopedOverrideTest, GivesThePlainAndTheAtomicGlobalTheirOldValuesBack)
{
    {
        CScopedOverride<int> plain(s_nPlain, 2);
        CScopedOverride<HWND> shared(s_hShared, reinterpret_cast<HWND>(0x20));
        EXPECT_EQ(2, s_nPlain);
        EXPECT_EQ(reinterpret_cast<HWND>(0x20), s_hShared.load());
        {
            CScopedOverride<HWND> inner(s_hShared, NULL);
            EXPECT_EQ(NULL, s_hShared.load());
        }
        EXPECT_EQ(reinterpret_cast<HWND>(0x20), s_hShared.load()) << "an inner override ends first";
    }
    EXPECT_EQ(1, s_nPlain);
    EXPECT_EQ(reinterpret_cast<HWND>(0x10), s_hShared.load());
}

}  // namespace
