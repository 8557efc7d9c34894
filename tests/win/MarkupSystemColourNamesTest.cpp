// The system colour names of the mark-up read each its own index: with the
// system's colours set apart for the test, a name that read another index
// would show another colour. Run on a desktop of its own, as it changes the
// system colours of that desktop's session for a moment.
#include "tests/support/MarkupColourRows.h"
#include "toolkit/MarkupVocabulary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Gives each index the colour the map holds for it, and puts the old ones
// back when it goes.
class CSystemColours
{
public:
    explicit CSystemColours(const std::map<int, COLORREF>& colours)
    {
        std::vector<COLORREF> values;
        for (const auto& entry : colours) {
            m_indices.push_back(entry.first);
            m_old.push_back(::GetSysColor(entry.first));
            values.push_back(entry.second);
        }
        m_bSet = ::SetSysColors(static_cast<int>(m_indices.size()), m_indices.data(), values.data()) != FALSE;
    }
    ~CSystemColours()
    {
        if (m_bSet)
            ::SetSysColors(static_cast<int>(m_indices.size()), m_indices.data(), m_old.data());
    }
    CSystemColours(const CSystemColours&) = delete;
    CSystemColours& operator=(const CSystemColours&) = delete;

    bool IsSet() const { return m_bSet; }

private:
    std::vector<int> m_indices;
    std::vector<COLORREF> m_old;
    bool m_bSet = false;
};

std::string Narrow(const wchar_t* psz)
{
    std::string s;
    for (; *psz; ++psz)
        s += static_cast<char>(*psz);
    return s;
}

}  // namespace

TEST(MarkupSystemColourNamesTest, EachNameReadsItsOwnIndex)
{
    // A colour of its own for every index the names read.
    std::map<int, COLORREF> own;
    for (const MarkupSystemColour& c : kMarkupSystemColours)
        own[c.nIndex] = 0;
    int n = 0;
    for (auto& entry : own) {
        entry.second = RGB(10 + n, 200 - n, 3 * n);
        ++n;
    }

    MarkupColorTable colors;
    {
        CSystemColours given(own);
        ASSERT_TRUE(given.IsSet());
        for (const auto& entry : own)
            ASSERT_EQ(entry.second, ::GetSysColor(entry.first)) << entry.first;
        FillColorTable(colors);
    }
    for (const MarkupSystemColour& c : kMarkupSystemColours) {
        auto it = colors.find(c.pszName);
        ASSERT_NE(colors.end(), it) << Narrow(c.pszName);
        EXPECT_EQ(own[c.nIndex], it->second) << Narrow(c.pszName);
    }
}
