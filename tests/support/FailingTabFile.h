// A TAB-separated file that writes each line straight to the disk and then
// fails like a full disk, after a number of lines or when it is closed: what
// a writer leaves behind when its file cannot be written whole.
#pragma once

#include "proxy/TabStdioFile.h"

class CFailingTabFile : public CTabStdioFile
{
public:
    // nLinesBeforeFailure lines are written whole; a negative number never
    // fails a line.
    explicit CFailingTabFile(int nLinesBeforeFailure, bool bFailOnClose = false)
        : m_nLeft(nLinesBeforeFailure), m_bFailOnClose(bFailOnClose)
    {}

    void WriteString(LPCWSTR psz) override
    {
        if (m_nLeft-- == 0)
            Fail();
        CTabStdioFile::WriteString(psz);
        CTabStdioFile::Flush();
    }

    void Close() override
    {
        if (m_bFailOnClose)
            Fail();
        CTabStdioFile::Close();
    }

    bool m_bFailed = false;

private:
    void Fail()
    {
        m_bFailed = true;
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, GetFilePath());
    }

    int m_nLeft;
    bool m_bFailOnClose;
};
