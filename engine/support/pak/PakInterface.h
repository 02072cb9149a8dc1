#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/MappedFile.h"

// Every data file is read through these functions: from a pak archive when one
// holds the name, else from the plain file in the data folder. They behave like
// the standard buffered-file functions.

struct PakRecord;

struct PakFileHandle {
    PakRecord* m_Record = nullptr; // null for a plain file
    int32_t m_Position = 0; // read position inside the entry, 0..size
    FILE* m_File = nullptr; // the plain file; null for an archive entry
};

PakFileHandle* PakFileOpen(char const* name, char const* mode);
int PakFileClose(PakFileHandle* handle);
int PakFileSeek(PakFileHandle* handle, long offset, int origin);
int PakFileTell(PakFileHandle* handle);
size_t PakFileRead(void* buffer, int elementSize, int count, PakFileHandle* handle);
int PakFileGetChar(PakFileHandle* handle);
int PakFileUngetChar(int character, PakFileHandle* handle);
int PakFileAtEnd(PakFileHandle* handle);

// The seek callback of the Ogg stream decoder over a PakFileHandle: −1 for a null
// handle, else PakFileSeek's result.
int PakFileOggSeek(void* handle, long long offset, int origin);

// One mapped archive. It stays mapped as long as the PakInterface that added it.
struct PakCollection {
    plat::MappedFile m_File;
};

// One entry of the directory: where its bytes lie in which archive.
struct PakRecord {
    PakCollection* m_Collection = nullptr;
    std::string m_FileName; // as stored in the archive, in its stored case
    uint64_t m_FileTime = 0; // 100-ns intervals since 1601-01-01 UTC
    int32_t m_StartPos = 0; // offset of the data from the start of the archive file
    int32_t m_Size = 0;
};

// What a search reports about one file, from an archive or from the folder.
struct PakFindData {
    uint32_t m_FileAttributes = 0; // kPakFileAttributeDirectory for a folder
    std::string m_FileName; // the name without its folders
    uint64_t m_FileSize = 0;
    uint64_t m_LastWriteTime = 0; // 100-ns intervals since 1601-01-01 UTC
};

constexpr uint32_t kPakFileAttributeDirectory = 0x10;

// The state of one search: archive names first (in key order), then the folder's.
struct PakFindHandle {
    bool m_InFolder = false; // the archive names are done and the folder's matches listed
    bool m_HasLastKey = false; // an archive name was returned (its key may be empty)
    std::string m_LastKey; // key of the last archive name returned
    std::string m_Pattern; // the normalised pattern
    std::vector<PakFindData> m_FolderMatches; // sorted by name
    size_t m_NextFolderMatch = 0;
};

class PakInterfaceBase {
public:
    virtual ~PakInterfaceBase() = default;

    virtual PakFileHandle* OpenAlternate(char const* name, char const* mode) = 0;
    virtual PakFileHandle* Open(char const* name, char const* mode) = 0;
    virtual int Close(PakFileHandle* handle) = 0;
    virtual int Seek(PakFileHandle* handle, long offset, int origin) = 0;
    virtual int Tell(PakFileHandle* handle) = 0;
    virtual size_t Read(void* buffer, int elementSize, int count, PakFileHandle* handle) = 0;
    virtual int GetChar(PakFileHandle* handle) = 0;
    virtual int UngetChar(int character, PakFileHandle* handle) = 0;
    virtual char* GetLineAlternate(char* buffer, int size, PakFileHandle* handle) = 0;
    virtual char* GetLine(char* buffer, int size, PakFileHandle* handle) = 0;
    virtual int AtEnd(PakFileHandle* handle) = 0;
    virtual PakFindHandle* FindFirstFile(char const* pattern, PakFindData* findData) = 0;
    virtual bool FindNextFile(PakFindHandle* search, PakFindData* findData) = 0;
    virtual bool FindClose(PakFindHandle* search) = 0;
};

// The directory of the added archives over the data folder. The first instance
// made in the process is the one the PakFile functions use (see GetPakInterface).
class PakInterface : public PakInterfaceBase {
public:
    PakInterface();
    ~PakInterface() override;
    PakInterface(PakInterface const&) = delete;
    PakInterface& operator=(PakInterface const&) = delete;

    // Maps the archive and enters its entries into the directory; an entry whose
    // name is known already (from this or an earlier archive) is replaced. An archive
    // whose header or directory does not fit the file is refused whole: it is logged,
    // nothing of it enters the directory and its files are read from the folder.
    // False when the archive is missing, unreadable or refused.
    bool AddPakFile(std::string const& fileName);

    // Always null: there is no other source of files.
    PakFileHandle* OpenAlternate(char const* name, char const* mode) override;
    // Read modes ("r", "rb", "rt") find the name in the directory first; every
    // other open goes to the plain file. Null when neither has it.
    PakFileHandle* Open(char const* name, char const* mode) override;
    // Closes and frees the handle; 0.
    int Close(PakFileHandle* handle) override;
    // An entry's position is clamped to 0..size; 0.
    int Seek(PakFileHandle* handle, long offset, int origin) override;
    int Tell(PakFileHandle* handle) override;
    // Whole elements read; a trailing partial element of an entry is still copied.
    size_t Read(void* buffer, int elementSize, int count, PakFileHandle* handle) override;
    // The next byte (0..255) or −1 at the end; an entry's carriage returns are skipped.
    int GetChar(PakFileHandle* handle) override;
    // An entry steps back one byte (the archive's byte is read again), not below 0.
    int UngetChar(int character, PakFileHandle* handle) override;
    // Returns the buffer untouched.
    char* GetLineAlternate(char* buffer, int size, PakFileHandle* handle) override;
    // As fgets; an entry's carriage returns are dropped.
    char* GetLine(char* buffer, int size, PakFileHandle* handle) override;
    int AtEnd(PakFileHandle* handle) override;
    // Archive names matching the pattern come first, in key order, then the folder's
    // files. Only a pattern with a '*' matches archive names. Null when nothing matches.
    PakFindHandle* FindFirstFile(char const* pattern, PakFindData* findData) override;
    bool FindNextFile(PakFindHandle* search, PakFindData* findData) override;
    // Frees the search; true.
    bool FindClose(PakFindHandle* search) override;

private:
    // The next archive name after the search's last key that matches its pattern.
    bool PakMatchNext(PakFindHandle* search, PakFindData* findData);
    // Lists the folder's files that match the search's pattern.
    void ListFolderMatches(PakFindHandle* search);

    std::vector<std::unique_ptr<PakCollection>> m_PakCollectionList;
    std::map<std::string, PakRecord> m_PakRecordMap; // keyed by the upper-cased name
};

// The engine's instance, made before the program starts and never destroyed.
extern PakInterface* gPakInterface;

// The instance the PakFile functions use: the first PakInterface made in the
// process (null before one exists, and then they read plain files only).
PakInterfaceBase* GetPakInterface();

// The whole file read through the PakFile functions (a pak's copy first, then
// the plain file); false, with bytes empty, when it cannot be opened.
bool PakReadWholeFile(std::string const& name, std::string& bytes);

// A whole file's bytes, as PakReadFileBytes gives them.
struct PakFileBytes {
    std::unique_ptr<uint8_t[]> m_Data;
    size_t m_Size = 0;
};

// The whole file (a pak's copy first, then the plain file) in one piece of memory,
// for a decoder that reads from memory: an archive entry is unscrambled in one
// pass, a plain file read by one call of the size the file system reports (a
// file that shrinks meanwhile gives the bytes it still had). False, with bytes
// empty, when it cannot be opened, is not a regular file, is 2 GiB or larger
// (as no entry can be), or does not fit in memory.
bool PakReadFileBytes(char const* name, PakFileBytes& bytes);

// The lookup key of a file name: separators become one backslash, a "dir\.."
// pair is removed, a to z are upper-cased, and a name that starts at the root
// inside the current folder is made relative to it.
std::string PakNormalizeName(std::string const& name);

// A to z upper-cased, nothing else changed: the key of a stored name.
std::string PakUpperCase(std::string const& name);
