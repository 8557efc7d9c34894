// The check-in record: its values as a fresh run starts, what fits, the
// hand-off of each password to the relay, whole values for the relay's
// threads, and the scoped override the tests swap it with.
#include "net/CheckInState.h"
#include "net/RelayServer.h"
#include "tests/support/CheckInStrings.h"
#include "tests/support/ScopedOverride.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(CheckInStateTest, FreshRecordKnowsNothingYet)
{
    CCheckInState state;
    EXPECT_EQ("", ProxyPasswordOf(state));
    EXPECT_EQ("", RealIPOf(state));
    EXPECT_EQ(-1, state.GetRealCountry());
    EXPECT_EQ(0, state.GetNextPasswordTime());
    EXPECT_EQ(0, state.GetLastPasswordRequestTime());
}

TEST(CheckInStateTest, ValuesThatDoNotFitAreRefusedWhole)
{
    struct Case
    {
        const char* name;
        std::string password;  // offered
        std::string address;   // offered
        bool taken;
    } cases[] = {
        { "63-byte password, 15-character address", std::string(63, 'p'), "255.255.255.255", true },
        { "empty values", "", "", true },
        { "64-byte password, 16-character address", std::string(64, 'p'), "1255.255.255.255", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCheckInState state;
        ASSERT_TRUE(state.SetProxyPassword("old-pass", nullptr));
        ASSERT_TRUE(state.SetRealIP("9.9.9.9"));
        EXPECT_EQ(c.taken, state.SetProxyPassword(c.password.c_str(), nullptr));
        EXPECT_EQ(c.taken, state.SetRealIP(c.address.c_str()));
        EXPECT_EQ(c.taken ? c.password : "old-pass", ProxyPasswordOf(state));
        EXPECT_EQ(c.taken ? c.address : "9.9.9.9", RealIPOf(state));
    }
    CCheckInState state;
    EXPECT_FALSE(state.SetProxyPassword(nullptr, "corvane"));
    EXPECT_FALSE(state.SetRealIP(nullptr));
}

TEST(CheckInStateTest, SettingThePasswordHandsItToTheRelay)
{
    const std::string k63(63, 'p'), k64(64, 'p');
    const std::string k85(85, 'u'), k86(86, 'u');
    struct Case
    {
        const char* name;
        const char* user;  // handed with the password
        std::string password;
        bool stored;
        RelayCredentials relay;  // afterwards
    } cases[] = {
        { "user and password", "corvane", "fresh-one", true, { "corvane", "fresh-one" } },
        { "empty user", "", "fresh-one", true, { "", "fresh-one" } },
        { "no user: stored for the relay's start", nullptr, "fresh-one", true, { "old-user", "old-pass" } },
        // "user:password" of 149 characters fits the relay's header, 150 not.
        { "149 characters with the colon", k85.c_str(), k63, true, { k85, k63 } },
        { "150 characters: refused by the relay", k86.c_str(), k63, true, { "old-user", "old-pass" } },
        { "too long to store", "corvane", k64, false, { "old-user", "old-pass" } },
    };
    CRelayServer relay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(relay.SetCredentials("old-user", "old-pass"));
        CCheckInState state(&relay);
        ASSERT_TRUE(state.SetProxyPassword("old-pass", nullptr));
        EXPECT_EQ(c.stored, state.SetProxyPassword(c.password.c_str(), c.user));
        EXPECT_EQ(c.stored ? c.password : "old-pass", ProxyPasswordOf(state));
        RelayCredentials now = RelayCredentialsOf(relay);
        EXPECT_EQ(c.relay.user, now.user);
        EXPECT_EQ(c.relay.password, now.password);
    }
}

TEST(CheckInStateTest, RelayTakesTheStoredPasswordWithTheUser)
{
    CRelayServer relay;
    CCheckInState state(&relay);
    ASSERT_TRUE(state.SetProxyPassword("checked-in", nullptr));
    EXPECT_TRUE(state.SetRelayCredentials("corvane"));
    RelayCredentials now = RelayCredentialsOf(relay);
    EXPECT_EQ("corvane", now.user);
    EXPECT_EQ("checked-in", now.password);

    EXPECT_FALSE(state.SetRelayCredentials(nullptr));
    EXPECT_EQ("corvane", RelayCredentialsOf(relay).user);
    // A record without a relay keeps its passwords to itself.
    CCheckInState alone;
    ASSERT_TRUE(alone.SetProxyPassword("checked-in", nullptr));
    EXPECT_FALSE(alone.SetRelayCredentials("corvane"));
}

// The relay's threads read the record while the user-interface thread
// writes it: every value read is one that was written, never a mix of two.
TEST(CheckInStateTest, ReadersSeeEachValueWhole)
{
    CCheckInState state;
    const std::string kLong(63, 'a');
    const std::string kShort = "b";
    // Values that differ in both 32-bit halves.
    const RenewalTime kEarly = 0x00000000FFFFFFFFLL;
    const RenewalTime kLate = 0x0000000100000000LL;
    ASSERT_TRUE(state.SetProxyPassword(kLong.c_str(), nullptr));
    state.NotePasswordRequest(kEarly);
    state.SetNextPasswordTime(kEarly);

    std::atomic<bool> bDone{ false };
    std::thread writer([&] {
        for (int i = 0; !bDone.load(); ++i) {
            bool bOdd = (i & 1) != 0;
            state.SetProxyPassword(bOdd ? kShort.c_str() : kLong.c_str(), nullptr);
            state.NotePasswordRequest(bOdd ? kLate : kEarly);
            state.SetNextPasswordTime(bOdd ? kLate : kEarly);
        }
    });
    int nTorn = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string password = ProxyPasswordOf(state);
        RenewalTime last = state.GetLastPasswordRequestTime();
        RenewalTime next = state.GetNextPasswordTime();
        if ((password != kLong && password != kShort) || (last != kEarly && last != kLate) ||
            (next != kEarly && next != kLate))
            ++nTorn;
    }
    bDone = true;
    writer.join();
    EXPECT_EQ(0, nTorn);
}

TEST(CheckInStateTest, ScopedOverrideGivesTheValuesAndTheRelayBack)
{
    CRelayServer relay;
    CRelayServer other;
    CCheckInState state(&relay);
    ASSERT_TRUE(state.SetProxyPassword("kept", nullptr));
    ASSERT_TRUE(state.SetRealIP("203.0.113.9"));
    state.SetRealCountry(7);
    state.SetNextPasswordTime(1765360000);
    state.NotePasswordRequest(1765350000);
    {
        CScopedOverride<CCheckInState> swapped(state, CCheckInState(&other));
        EXPECT_EQ("", ProxyPasswordOf(state));
        EXPECT_EQ(-1, state.GetRealCountry());
        EXPECT_EQ(0, state.GetLastPasswordRequestTime());
        // Passwords go to the override's relay for the scope.
        ASSERT_TRUE(state.SetProxyPassword("swapped", "corvane"));
        EXPECT_EQ("swapped", RelayCredentialsOf(other).password);
        EXPECT_EQ("", RelayCredentialsOf(relay).password);
    }
    EXPECT_EQ("kept", ProxyPasswordOf(state));
    EXPECT_EQ("203.0.113.9", RealIPOf(state));
    EXPECT_EQ(7, state.GetRealCountry());
    EXPECT_EQ(1765360000, state.GetNextPasswordTime());
    EXPECT_EQ(1765350000, state.GetLastPasswordRequestTime());
    EXPECT_TRUE(state.SetRelayCredentials("corvane"));
    EXPECT_EQ("kept", RelayCredentialsOf(relay).password);
}

}  // namespace
