/*
 * Watches files for changes, with one thread per file or none. AddFile creates a record and may
 * start ThreadProc on it, IsChanged reads the flag that this thread sets, and StopAll joins the
 * threads before it frees the records they use.
 */
#include "game/core/text/FileWatcher.h"

#include <chrono>

#include "platform/FileSystem.h"

namespace kelvo {

namespace {

    constexpr std::chrono::milliseconds kPollInterval{ 1000 };

    bool ReadLastWriteTime(std::string const& fileName, int64_t& time)
    {
        plat::DirectoryEntry info;
        if (!plat::GetFileInfo(fileName, info) || info.m_IsDirectory)
            return false;
        time = info.m_ModifiedSeconds;
        return true;
    }

}

CFileWatcher::CFileWatcher(bool threaded)
    : m_Threaded(threaded)
{
}

CFileWatcher::~CFileWatcher()
{
    StopAll();
}

bool CFileWatcher::AddFile(std::string const& fileName, bool changed)
{
    for (Record const& record : m_Records) {
        if (record.m_FileName == fileName)
            return true;
    }
    // Each thread keeps a reference to its record; a std::list leaves it valid while further
    // records are added.
    Record& record = m_Records.emplace_back();
    record.m_FileName = fileName;
    record.m_Changed = changed;
    if (m_Threaded) {
        record.m_Thread = std::thread(&CFileWatcher::ThreadProc, this, std::ref(record));
        return true;
    }
    return ReadLastWriteTime(fileName, record.m_LastWriteTime);
}

bool CFileWatcher::IsChanged(std::string const& fileName) const
{
    for (Record const& record : m_Records) {
        if (record.m_FileName == fileName)
            return record.m_Changed;
    }
    return false;
}

void CFileWatcher::StopAll()
{
    {
        // Setting the flags under the mutex keeps a thread from missing the wake-up between
        // testing m_Stop and falling asleep.
        std::lock_guard<std::mutex> lock(m_WakeMutex);
        for (Record& record : m_Records)
            record.m_Stop = true;
    }
    m_Wake.notify_all();
    for (Record& record : m_Records) {
        if (record.m_Thread.joinable())
            record.m_Thread.join();
    }
    m_Records.clear();
}

void CFileWatcher::ThreadProc(Record& record)
{
    int64_t remembered = 0;
    // A file that cannot be read at the start ends its thread, and m_Changed keeps the value given
    // to AddFile.
    if (!ReadLastWriteTime(record.m_FileName, remembered))
        return;
    std::unique_lock<std::mutex> lock(m_WakeMutex);
    // A timeout with m_Stop unset yields false and leads to another look; the mutex is free during
    // the sleep.
    while (!m_Wake.wait_for(lock, kPollInterval, [&record] { return record.m_Stop.load(); })) {
        int64_t now = 0;
        if (ReadLastWriteTime(record.m_FileName, now) && now != remembered) {
            remembered = now;
            record.m_Changed = true;
        }
    }
}

}
