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

COLORREF DistinctColour(size_t i)
{
    return RGB(10 + i, 200 - i, 3 * i);
}

// Gives each index a colour of its own, and puts the old ones back when it goes.
class CDistinctSystemColours
{
public:
    explicit CDistinctSystemColours(const std::vector<int>& indices) : m_indices(indices)
    {
        std::vector<COLORREF> distinct;
        for (size_t i = 0; i < m_indices.size(); ++i) {
            m_old.push_back(::GetSysColor(m_indices[i]));
            distinct.push_back(DistinctColour(i));
        }
        m_bSet = ::SetSysColors(static_cast<int>(m_indices.size()), m_indices.data(), distinct.data()) != FALSE;
    }
    ~CDistinctSystemColours()
    {
        if (m_bSet)
            ::SetSysColors(static_cast<int>(m_indices.size()), m_indices.data(), m_old.data());
    }
    CDistinctSystemColours(const CDistinctSystemColours&) = delete;
    CDistinctSystemColours& operator=(const CDistinctSystemColours&) = delete;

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
    std::map<int, bool> indices;
    for (const MarkupSystemColour& c : kMarkupSystemColours)
        indices[c.nIndex] = true;
    std::vector<int> list;
    for (const auto& entry : indices)
        list.push_back(entry.first);

    MarkupColorTable colors;
    {
        CDistinctSystemColours distinct(list);
        ASSERT_TRUE(distinct.IsSet());
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(DistinctColour(i), ::GetSysColor(list[i])) << list[i];
        FillColorTable(colors);
    }
    for (const MarkupSystemColour& c : kMarkupSystemColours) {
        size_t i = 0;
        while (list[i] != c.nIndex)
            ++i;
        auto it = colors.find(c.pszName);
        ASSERT_NE(colors.end(), it) << Narrow(c.pszName);
        EXPECT_EQ(DistinctColour(i), it->second) << Narrow(c.pszName);
    }
}
