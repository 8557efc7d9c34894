// Tests of the proxy authorization header the relay inserts.
#include "net/ProxyAuthorization.h"
#include "net/RelayServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The exact header line the tests expect to be inserted, CRLF included. It is also the line
// FormatAuthorizationLine must produce after SetCredentials("ab", "c"), as
// CredentialsAreRefusedWholeWhenTooLong checks.
const char kLine[] = "Proxy-Authorization: Basic YWI6Yw==\r\n";
// sizeof counts the terminating NUL, so subtracting 1 leaves the 37 bytes of the line itself.
const size_t kLineLength = sizeof(kLine) - 1;

// Runs the insertion on a block in a relay-sized buffer.
std::string Insert(const std::string& block)
{
    // The buffer is the full relay size, so the capacity check inside InsertProxyAuthorization
    // runs against the real limit. The memcpy requires that block.size() be at most
    // RELAY_BUFFER_SIZE, which is the largest length any test passes.
    std::vector<char> buffer(RELAY_BUFFER_SIZE);
    memcpy(buffer.data(), block.data(), block.size());
    // The returned count is the length of the data now in the buffer. It equals the input length
    // whenever nothing was inserted.
    DWORD n = InsertProxyAuthorization(buffer.data(), static_cast<DWORD>(block.size()), RELAY_BUFFER_SIZE, kLine,
                                       kLineLength);
    // Only the first n bytes are taken, so whatever lies past the data in the buffer never reaches
    // the comparison.
    return std::string(buffer.data(), n);
}

}  // namespace

TEST(RelayHeaderTest, HeaderBecomesTheSecondLineOfEachMethod)
{
    const char* methods[] = { "OPTIONS", "GET", "HEAD", "POST", "PUT", "DELETE", "TRACE", "CONNECT" };
    for (const char* method : methods) {
        std::string block = std::string(method) + " http://h/ HTTP/1.1\r\nHost: h\r\n\r\n";
        // The header is expected right after the CRLF of the request line and before the Host
        // line, which makes it the second line.
        std::string expected = std::string(method) + " http://h/ HTTP/1.1\r\n" + kLine + "Host: h\r\n\r\n";
        EXPECT_EQ(expected, Insert(block)) << method;
    }
}

TEST(RelayHeaderTest, BlocksThatAreNotRequestsPassUnchanged)
{
    // Each block misses something the insertion needs, namely an upper-case method at offset 0 and
    // a line break. The output must therefore equal the input, and the empty block also checks a
    // length of zero.
    const std::string unchanged[] = {
        "get http://h/ HTTP/1.1\r\n\r\n",  // methods are case-sensitive
        "HTTP/1.1 200 OK\r\n\r\nGET",      // not at the start
        "\x16\x03\x01 tunnelled bytes\r\n",
        "GET http://h/ HTTP/1.1",  // no line break
        "",
    };
    for (const std::string& block : unchanged)
        EXPECT_EQ(block, Insert(block));
}

TEST(RelayHeaderTest, MethodIsAPlainPrefixAndOnlyTheFirstRequestOfABlockGetsIt)
{
    // The method is matched as a plain prefix, so "GETX" still begins with "GET" and gets the
    // header. In the second block only the first request line is changed, and the request after
    // the blank line passes through untouched.
    EXPECT_EQ(std::string("GETX / HTTP/1.1\r\n") + kLine + "\r\n", Insert("GETX / HTTP/1.1\r\n\r\n"));
    std::string two = "GET /1 HTTP/1.1\r\n\r\nGET /2 HTTP/1.1\r\n\r\n";
    EXPECT_EQ(std::string("GET /1 HTTP/1.1\r\n") + kLine + "\r\nGET /2 HTTP/1.1\r\n\r\n", Insert(two));
}

TEST(RelayHeaderTest, BlockTooLongForTheHeaderPassesUnchanged)
{
    // With kLineLength at 37, the three lengths are S-38, S-37 and S, where S is
    // RELAY_BUFFER_SIZE. Only S-38 leaves room for the header, because S-37 would fill the buffer
    // exactly.
    for (size_t length : { RELAY_BUFFER_SIZE - kLineLength - 1, RELAY_BUFFER_SIZE - kLineLength,
                           static_cast<size_t>(RELAY_BUFFER_SIZE) }) {
        std::string block = "POST / HTTP/1.1\r\n";
        block.resize(length, 'x');
        std::string out = Insert(block);
        // The comparison is strictly less-than, so a result that would exactly fill the buffer is
        // expected to leave the block unchanged.
        if (length + kLineLength < RELAY_BUFFER_SIZE) {
            EXPECT_EQ(length + kLineLength, out.size());
            EXPECT_EQ(0, out.compare(17, kLineLength, kLine));
        } else {
            EXPECT_EQ(block, out) << length;
        }
    }
}

TEST(RelayHeaderTest, AuthRequiredIsFoundAnywhereInBinaryData)
{
    std::string reply = "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n";
    EXPECT_TRUE(ContainsProxyAuthRequired(reply.data(), static_cast<DWORD>(reply.size())));
    std::string binary(100, '\0');
    binary += "407 Proxy Authentication Required";
    EXPECT_TRUE(ContainsProxyAuthRequired(binary.data(), static_cast<DWORD>(binary.size())));
    EXPECT_FALSE(ContainsProxyAuthRequired(binary.data(), static_cast<DWORD>(binary.size() - 1)));
    std::string other = "HTTP/1.0 407 Proxy Authentication Needed\r\n";
    EXPECT_FALSE(ContainsProxyAuthRequired(other.data(), static_cast<DWORD>(other.size())));

    // Near-misses before the text, the text alone, and a start too late to hold it.
    const std::string text = "407 Proxy Authentication Required";
    // The text is 33 bytes long. The second case puts runs of '4' and a partial "407 Proxy" before
    // it, so a failed partial match must not skip past the real start. The third and fifth cases
    // hold only a text missing its last byte. The fourth ends the text at byte 8192.
    const struct
    {
        std::string block;
        bool bFound;
    } kCases[] = {
        { text, true },
        { std::string(50, '4') + "40 407 Proxy" + text, true },
        { "407 Proxy Authentication Require" + text.substr(0, text.size() - 1), false },
        { std::string(8192 - text.size(), 'x') + text, true },
        { std::string(8192 - text.size() + 1, '4') + text.substr(0, text.size() - 1), false },
    };
    // On failure the message shows the first 60 bytes of the block, enough to tell the cases
    // apart.
    for (const auto& c : kCases)
        EXPECT_EQ(c.bFound, ContainsProxyAuthRequired(c.block.data(), static_cast<DWORD>(c.block.size())))
            << c.block.substr(0, 60);
}

TEST(RelayHeaderTest, CredentialsAreRefusedWholeWhenTooLong)
{
    CRelayServer server;
    ASSERT_TRUE(server.SetCredentials("ab", "c"));
    char line[PROXY_AUTHORIZATION_LINE_BUFFER];
    EXPECT_EQ(kLineLength, server.FormatAuthorizationLine(line, sizeof(line)));
    EXPECT_STREQ(kLine, line);

    std::string user(99, 'u');
    // A 99-character user with a 49-character password (149 in all) is accepted, while 150 in all
    // is refused. A 100-character user is refused even with an empty password, and a null for
    // either argument is refused.
    EXPECT_TRUE(server.SetCredentials(user.c_str(), std::string(49, 'p').c_str()));   // 149
    EXPECT_FALSE(server.SetCredentials(user.c_str(), std::string(50, 'p').c_str()));  // 150
    EXPECT_FALSE(server.SetCredentials(std::string(100, 'u').c_str(), ""));           // user field
    EXPECT_FALSE(server.SetCredentials(nullptr, "p"));
    EXPECT_FALSE(server.SetCredentials("u", nullptr));
    char szUser[RELAY_CREDENTIAL_SIZE];
    char szPassword[RELAY_CREDENTIAL_SIZE];
    server.GetCredentials(szUser, szPassword);
    EXPECT_EQ(user, szUser);
    EXPECT_EQ(std::string(49, 'p'), szPassword);
}

TEST(RelayHeaderTest, UpstreamHostThatDoesNotFitIsRefused)
{
    CRelayServer server;
    ASSERT_TRUE(server.SetUpstream("127.0.0.1", 18201));
    EXPECT_FALSE(server.SetUpstream(std::string(100, 'h').c_str(), 1));
    EXPECT_FALSE(server.SetUpstream(nullptr, 1));
    char host[RELAY_HOST_SIZE];
    int port = 0;
    server.GetUpstream(host, sizeof(host), port);
    EXPECT_STREQ("127.0.0.1", host);
    EXPECT_EQ(18201, port);
}

// The user-interface thread rewrites the endpoint while relay threads read
// it: every read must be one of the values written, never a mixture.
TEST(RelayHeaderTest, ReadersNeverSeeHalfWrittenValues)
{
    CRelayServer server;
    const std::string longHost(99, 'a');
    const std::string longUser(80, 'u'), longPassword(60, 'p');
    server.SetUpstream("1.2.3.4", 1);
    server.SetCredentials("x", "y");
    std::atomic<bool> stop(false);
    // The writer alternates between two pairs that differ in every field. Any read that mixes them
    // matches neither pair and is counted below.
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            if (i % 2) {
                server.SetUpstream(longHost.c_str(), 99);
                server.SetCredentials(longUser.c_str(), longPassword.c_str());
            } else {
                server.SetUpstream("1.2.3.4", 1);
                server.SetCredentials("x", "y");
            }
        }
    });
    int mixed = 0;
    for (int i = 0; i < 200000; ++i) {
        char host[RELAY_HOST_SIZE];
        int port = 0;
        server.GetUpstream(host, sizeof(host), port);
        if (!((port == 1 && strcmp(host, "1.2.3.4") == 0) || (port == 99 && longHost == host)))
            ++mixed;
        char user[RELAY_CREDENTIAL_SIZE], password[RELAY_CREDENTIAL_SIZE];
        server.GetCredentials(user, password);
        if (!((strcmp(user, "x") == 0 && strcmp(password, "y") == 0) || (longUser == user && longPassword == password)))
            ++mixed;
    }
    // Stop must be set before join, or join would wait for a writer that never ends.
    stop = true;
    writer.join();
    // Mixed reads are counted rather than asserted inside the loop. An ASSERT there would leave
    // the function with the thread still joinable, and std::thread's destructor then calls
    // std::terminate.
    EXPECT_EQ(0, mixed);
}
