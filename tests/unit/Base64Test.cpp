// Tests of the Base64 encoding against known values.
#include "net/Base64.h"
#include "net/ProxyAuthorization.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

namespace {

struct Vector
{
    const char* input;
    const char* padded;  // RFC 4648, section 10
};

const Vector kRfcVectors[] = {
    { "", "" },
    { "f", "Zg==" },
    { "fo", "Zm8=" },
    { "foo", "Zm9v" },
    { "foob", "Zm9vYg==" },
    { "fooba", "Zm9vYmE=" },
    { "foobar", "Zm9vYmFy" },
};

std::string Unpadded(const char* in)
{
    char out[512];
    Base64Encode(out, in);
    return out;
}

std::string Padded(const char* in)
{
    char out[512];
    Base64EncodePadded(out, in);
    return out;
}

}  // namespace

TEST(Base64Test, CharTable)
{
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(alphabet[i], Base64Char(i)) << i;
    EXPECT_EQ('=', Base64Char(64));
    EXPECT_EQ('=', Base64Char(-1));
    EXPECT_EQ('=', Base64Char(1000));
}

TEST(Base64Test, RfcVectorsPaddedAndUnpadded)
{
    for (const Vector& v : kRfcVectors) {
        EXPECT_EQ(v.padded, Padded(v.input)) << v.input;
        std::string stripped = v.padded;
        while (!stripped.empty() && stripped.back() == '=')
            stripped.pop_back();
        EXPECT_EQ(stripped, Unpadded(v.input)) << v.input;
        EXPECT_EQ(stripped.size(), Base64Length(strlen(v.input)));
        EXPECT_EQ(strlen(v.padded), Base64PaddedLength(strlen(v.input)));
    }
    EXPECT_EQ("YWJj", Unpadded("abc"));
    EXPECT_EQ("YWJjZA", Unpadded("abcd"));
}

TEST(Base64Test, BytesAboveSevenBitsAreNotSignExtended)
{
    EXPECT_EQ("/w==", Padded("\xff"));
    EXPECT_EQ("gIGC", Padded("\x80\x81\x82"));
}

// The header once appended a literal "==" to unpadded Base64: right only for
// texts one longer than a multiple of three. The padded form equals it there
// and is the correct RFC 4648 text at every other length.
TEST(Base64Test, LiteralDoubleEqualsMatchesPaddingOnlyForLengthsOneMoreThanMultipleOfThree)
{
    std::string text;
    for (int length = 1; length <= 40; ++length) {
        text.push_back(static_cast<char>('a' + length % 26));
        std::string old = Unpadded(text.c_str()) + "==";
        std::string padded = Padded(text.c_str());
        EXPECT_EQ(0u, padded.size() % 4) << length;
        if (length % 3 == 1)
            EXPECT_EQ(old, padded) << length;
        else
            EXPECT_NE(old, padded) << length;
    }
}

TEST(Base64Test, AuthorizationHeaderOfFourCharacterCredentials)
{
    // "ab:c" is four characters: six Base64 characters, then "==".
    char line[PROXY_AUTHORIZATION_LINE_BUFFER];
    size_t n = FormatProxyAuthorization(line, sizeof(line), "ab", "c");
    EXPECT_STREQ("Proxy-Authorization: Basic YWI6Yw==", line);
    EXPECT_EQ(strlen(line), n);
}

TEST(Base64Test, AuthorizationHeaderTable)
{
    struct Case
    {
        const char* user;
        const char* password;
        const char* line;
    };
    const Case cases[] = {
        { "corvane", "tessaly-relay-pass", "Proxy-Authorization: Basic Y29ydmFuZTp0ZXNzYWx5LXJlbGF5LXBhc3M=" },
        { "a", "b", "Proxy-Authorization: Basic YTpi" },
        { "", "", "Proxy-Authorization: Basic Og==" },
        { nullptr, "x", "Proxy-Authorization: Basic Ong=" },
    };
    for (const Case& c : cases) {
        char line[PROXY_AUTHORIZATION_LINE_BUFFER];
        FormatProxyAuthorization(line, sizeof(line), c.user, c.password);
        EXPECT_STREQ(c.line, line);
    }
}

TEST(Base64Test, CredentialsBeyondOneHundredFortyNineCharactersAreRefused)
{
    std::string user(74, 'u');
    std::string password(74, 'p');  // 74 + 1 + 74 = 149
    char line[PROXY_AUTHORIZATION_LINE_BUFFER];
    EXPECT_TRUE(ProxyCredentialsFit(user.c_str(), password.c_str()));
    size_t n = FormatProxyAuthorization(line, sizeof(line), user.c_str(), password.c_str());
    EXPECT_EQ(27u + 200u, n);  // "Proxy-Authorization: Basic " + padded text

    password.push_back('p');  // 150
    EXPECT_FALSE(ProxyCredentialsFit(user.c_str(), password.c_str()));
    strcpy(line, "untouched?");
    EXPECT_EQ(0u, FormatProxyAuthorization(line, sizeof(line), user.c_str(), password.c_str()));
    EXPECT_STREQ("", line);

    // A buffer too small for the line gives nothing rather than a cut header.
    char small[20];
    EXPECT_EQ(0u, FormatProxyAuthorization(small, sizeof(small), "corvane", "pw"));
    EXPECT_STREQ("", small);
}
