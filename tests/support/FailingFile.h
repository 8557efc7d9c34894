// A text file that writes each line straight to the disk and then fails like
// a full disk, after a number of lines or when it is closed: what a writer
// leaves behind when its file cannot be written whole.
#pragma once

#include "proxy/TabStdioFile.h"
#include "tests/support/TestFiles.h"

#include <string>

template <class TFile>
class CFailingFile : public TFile
{
public:
    // nLinesBeforeFailure lines are written whole; a negative number never
    // fails a line.
    explicit CFailingFile(int nLinesBeforeFailure, bool bFailOnClose = false)
        : m_nLeft(nLinesBeforeFailure), m_bFailOnClose(bFailOnClose)
    {}

    void WriteString(LPCWSTR psz) override
    {
        if (m_nLeft-- == 0)
            Fail();
        TFile::WriteString(psz);
        TFile::Flush();
    }

    void Close() override
    {
        if (m_bFailOnClose)
            Fail();
        TFile::Close();
    }

    bool m_bFailed = false;
    std::string m_atFailure;  // the file as it was on the disk when the write failed

private:
    void Fail()
    {
        m_bFailed = true;
        m_atFailure = ReadFileBytes(static_cast<LPCWSTR>(this->GetFilePath()));
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, this->GetFilePath());
    }

    int m_nLeft;
    bool m_bFailOnClose;
};

typedef CFailingFile<CTabStdioFile> CFailingTabFile;
