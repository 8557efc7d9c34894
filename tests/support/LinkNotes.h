// What the test programs' link opener noted. It writes each opened link to
// links.log and each started command to starts.log of the current directory
// instead of opening or starting anything, so a test that follows links works
// in a directory of its own: tests running side by side keep their notes apart.
#pragma once

#include "toolkit/LinkOpener.h"

#include <string>
#include <vector>

struct CLinkNote
{
    std::string operation, file, parameters, directory;
    int nShow = 0;
    unsigned long long owner = 0;  // the owner window's handle value
    unsigned long mask = 0;        // SEE_MASK_ flags of a ShellExecuteEx request
};

class CLinkNotesDir
{
public:
    // %TEMP%\<name>-<process id>, made the current directory.
    explicit CLinkNotesDir(const wchar_t* pszName)
    {
        wchar_t szTemp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, szTemp);
        ::GetCurrentDirectoryW(MAX_PATH, m_szOldDir);
        m_dir = std::wstring(szTemp) + pszName + L"-" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(m_dir.c_str(), NULL);
        m_bEntered = ::SetCurrentDirectoryW(m_dir.c_str()) != FALSE;
        Clear();
    }
    ~CLinkNotesDir()
    {
        Clear();
        ::SetCurrentDirectoryW(m_szOldDir);
        ::RemoveDirectoryW(m_dir.c_str());
    }
    CLinkNotesDir(const CLinkNotesDir&) = delete;
    CLinkNotesDir& operator=(const CLinkNotesDir&) = delete;

    bool Entered() const { return m_bEntered; }

    // The notes of one record file as written, and parsed line by line.
    static std::string Raw(const wchar_t* pszFile = LINK_RECORD_FILE)
    {
        HANDLE h =
            ::CreateFileW(pszFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
        if (h == INVALID_HANDLE_VALUE)
            return std::string();
        std::string text;
        char buf[4096];
        DWORD n = 0;
        while (::ReadFile(h, buf, sizeof(buf), &n, NULL) && n > 0)
            text.append(buf, n);
        ::CloseHandle(h);
        return text;
    }
    static std::vector<CLinkNote> Notes(const wchar_t* pszFile = LINK_RECORD_FILE)
    {
        std::vector<CLinkNote> notes;
        std::string text = Raw(pszFile);
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end + 2;
            std::vector<std::string> fields;
            for (size_t from = 0;;) {
                size_t tab = line.find('\t', from);
                fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
                if (tab == std::string::npos)
                    break;
                from = tab + 1;
            }
            fields.resize(7);
            CLinkNote note;
            note.operation = fields[0];
            note.file = fields[1];
            note.parameters = fields[2];
            note.directory = fields[3];
            note.nShow = atoi(fields[4].c_str());
            note.owner = strtoull(fields[5].c_str(), nullptr, 16);
            note.mask = strtoul(fields[6].c_str(), nullptr, 16);
            notes.push_back(note);
        }
        return notes;
    }

    // Makes a record file unwritable (a directory takes its name): the
    // opener's or the starter's calls then fail.
    static void Block(const wchar_t* pszFile) { ::CreateDirectoryW(pszFile, NULL); }

    // Removes both record files, blocked or not.
    static void Clear()
    {
        for (const wchar_t* pszFile : { LINK_RECORD_FILE, LINK_START_RECORD_FILE }) {
            ::DeleteFileW(pszFile);
            ::RemoveDirectoryW(pszFile);
        }
    }

private:
    wchar_t m_szOldDir[MAX_PATH] = {};
    std::wstring m_dir;
    bool m_bEntered = false;
};
