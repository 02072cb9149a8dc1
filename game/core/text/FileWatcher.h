#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace kelvo {

// Keeps a list of files and notices when their last-write time changes. In the
// threaded mode each file gets a thread that looks at it once a second; in the
// polling mode the file's state is only recorded when it is added.
class CFileWatcher {
public:
    explicit CFileWatcher(bool threaded);
    // Stops every thread and waits for it.
    ~CFileWatcher();
    CFileWatcher(CFileWatcher const&) = delete;
    CFileWatcher& operator=(CFileWatcher const&) = delete;

    // Adds a record for the file (true at once when one exists). Threaded: starts
    // its thread and returns true. Polling: records the file's last-write time;
    // false when the file cannot be read, the record then stays without a state.
    bool AddFile(std::string const& fileName, bool changed = false);
    // Whether a watch thread has seen the file change (or the record was made
    // with the changed flag). False for a file that is not watched.
    bool IsChanged(std::string const& fileName) const;
    // Ends every thread at once, waits for each, and drops all records.
    void StopAll();

private:
    struct Record {
        std::string m_FileName;
        // Written by the owner, read by the thread.
        std::atomic<bool> m_Stop{ false };
        // Written by the thread, read by the owner.
        std::atomic<bool> m_Changed{ false };
        int64_t m_LastWriteTime = 0;
        std::thread m_Thread;
    };

    void ThreadProc(Record& record);

    std::list<Record> m_Records;
    bool m_Threaded = false;
    // Wakes the sleeping threads when they are asked to stop.
    std::mutex m_WakeMutex;
    std::condition_variable m_Wake;
};

}
