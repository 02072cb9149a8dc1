/*
 * Serves files from archives and from disk through one kind of handle, which carries either an
 * open FILE or a pointer to an archive record; the file operations branch on which one it is.
 * Opening for reading looks the normalized name up in the record map first and falls back to the
 * disk. Entry bytes stay scrambled in the mapped archive and are unscrambled as they are read.
 * Searches go through the map first and then through a folder. The free functions pass their calls
 * to the published instance, or work on plain files when there is none.
 */
#include "engine/support/pak/PakInterface.h"

#include "engine/support/StringHelpers.h"
#include "engine/support/pak/PakFormat.h"
#include "engine/support/pak/PakScramble.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <new>

namespace {

// The process's instance: the first PakInterface made publishes itself here.
std::atomic<PakInterfaceBase*> gPakInterfaceSlot{ nullptr };

bool IsSeparator(char character)
{
    return character == '\\' || character == '/';
}

// The text with its slashes written as backslashes and a to z upper-cased.
std::string ToKeyText(std::string text)
{
    for (char& character : text) {
        if (character == '/')
            character = '\\';
    }
    return Engine::StringToUpper(text);
}

// The current folder as a key prefix, with one trailing backslash.
std::string CurrentFolderKey()
{
    std::string folder = plat::GetCurrentDirectory();
    while (!folder.empty() && IsSeparator(folder.back()))
        folder.pop_back();
    return ToKeyText(folder) + '\\';
}

// Modes that can write, such as "r+" or "wb", are not read modes here, so Open takes them to the
// disk.
bool IsReadMode(char const* mode)
{
    std::string const key = PakUpperCase(mode);
    return key == "R" || key == "RB" || key == "RT";
}

// A key matches when it starts with the part before the pattern's first '*' and
// ends with the part after it (a ".*" tail matches any ending). Without a star the
// whole key must equal the pattern.
bool MatchesPattern(std::string const& key, std::string const& pattern)
{
    size_t const star = pattern.find('*');
    if (star == std::string::npos)
        return key == pattern;
    if (key.compare(0, star, pattern, 0, star) != 0)
        return false;
    // Later stars belong to the tail and are compared as plain characters.
    size_t const tailLength = pattern.size() - star - 1;
    if (tailLength == 0 || pattern.compare(star + 1, tailLength, ".*") == 0)
        return true;
    // The length test keeps the two parts from sharing characters: AB*BC does not match ABC, which
    // is shorter than the four characters the parts need.
    return key.size() >= star + tailLength
        && key.compare(key.size() - tailLength, tailLength, pattern, star + 1, tailLength) == 0;
}

PakFileHandle* OpenPlainFile(char const* name, char const* mode)
{
    FILE* file = plat::OpenFile(name, mode);
    if (!file)
        return nullptr;
    auto* handle = new PakFileHandle;
    handle->m_File = file;
    return handle;
}

size_t ReadPlainFile(void* buffer, int elementSize, int count, FILE* file)
{
    if (elementSize <= 0 || count <= 0)
        return 0;
    return fread(buffer, static_cast<size_t>(elementSize), static_cast<size_t>(count), file);
}

// The handle must belong to an archive entry. The bytes returned are still scrambled.
uint8_t const* GetEntryData(PakFileHandle const* handle)
{
    return handle->m_Record->m_Collection->m_File.GetData() + handle->m_Record->m_StartPos;
}

// The entry's next byte with carriage returns skipped, or EOF at its end.
int GetEntryChar(PakFileHandle* handle)
{
    uint8_t const* data = GetEntryData(handle);
    while (handle->m_Position < handle->m_Record->m_Size) {
        int const character = data[handle->m_Position++] ^ kPakScrambleByte;
        if (character != '\r')
            return character;
    }
    return EOF;
}

}

// Its constructor publishes it. File calls made earlier, from initializers of other source files,
// find the slot null and go to the disk.
PakInterface* gPakInterface = new PakInterface();

PakInterfaceBase* GetPakInterface()
{
    return gPakInterfaceSlot.load(std::memory_order_acquire);
}

PakInterface::PakInterface()
{
    PakInterfaceBase* expected = nullptr;
    // Succeeds only while the slot is null: an interface made later works through its own methods
    // but does not take over the free functions.
    gPakInterfaceSlot.compare_exchange_strong(expected, this, std::memory_order_acq_rel);
}

PakInterface::~PakInterface()
{
    PakInterfaceBase* expected = this;
    gPakInterfaceSlot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

std::string PakUpperCase(std::string const& name)
{
    return Engine::StringToUpper(name);
}

bool PakReadWholeFile(std::string const& name, std::string& bytes)
{
    bytes.clear();
    PakFileHandle* file = PakFileOpen(name.c_str(), "rb");
    if (!file)
        return false;
    char buffer[16384];
    size_t count = 0;
    while ((count = PakFileRead(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    PakFileClose(file);
    return true;
}

// Reads the file in one call into a buffer of its size. False means that it did not open, that its
// size is unknown or above INT32_MAX, or that the allocation failed.
bool PakReadFileBytes(char const* name, PakFileBytes& bytes)
{
    bytes = PakFileBytes{};
    PakFileHandle* file = PakFileOpen(name, "rb");
    if (!file)
        return false;
    uint64_t size = static_cast<uint64_t>(file->m_Record ? file->m_Record->m_Size : 0);
    if (file->m_File) {
        // Unbuffered, the read below goes straight into the result in one call.
        std::setvbuf(file->m_File, nullptr, _IONBF, 0);
        // An unknown size fails the limit test below, so this case still reaches the call that
        // closes the handle.
        if (!plat::GetOpenFileSize(file->m_File, size))
            size = UINT64_MAX;
    }
    if (size <= INT32_MAX) {
        // An empty file allocates zero bytes, which still gives a non-null pointer, so the result
        // is true.
        bytes.m_Data.reset(new (std::nothrow) uint8_t[size]);
        if (bytes.m_Data)
            bytes.m_Size = PakFileRead(bytes.m_Data.get(), 1, static_cast<int>(size), file);
    }
    PakFileClose(file);
    return bytes.m_Data != nullptr;
}

// Builds the key under which the record map is searched: "images//ui/../a.png" becomes
// "IMAGES\A.PNG". Opening and searching both depend on it, so its form has to suit the archive
// names, which are only upper-cased when they are added.
std::string PakNormalizeName(std::string const& name)
{
    // A name from the root that lies inside the current folder is looked up
    // relative to it, as the archive's names are.
    size_t start = 0;
    if (!name.empty() && IsSeparator(name[0])) {
        std::string const folder = CurrentFolderKey();
        // With the current folder /game, "/game/data/a.xml" gives "DATA\A.XML". The folder key
        // ends in a separator, so "/gamedata" is not taken to lie inside.
        if (name.size() >= folder.size() && ToKeyText(name.substr(0, folder.size())) == folder)
            start = folder.size();
    }

    std::string key;
    key.reserve(name.size() - start);
    size_t i = start;
    while (i < name.size()) {
        if (IsSeparator(name[i])) {
            key += '\\';
            while (i < name.size() && IsSeparator(name[i]))
                ++i;
            continue;
        }
        // A ".." segment after a separator removes the segment before it.
        bool const parentSegment = name.compare(i, 2, "..") == 0 && (i + 2 == name.size() || IsSeparator(name[i + 2]));
        if (parentSegment && !key.empty() && key.back() == '\\') {
            key.pop_back();
            size_t const previous = key.rfind('\\');
            key.resize(previous == std::string::npos ? 0 : previous + 1);
            i += 2;
            while (i < name.size() && IsSeparator(name[i]))
                ++i;
            continue;
        }
        key += name[i];
        ++i;
    }
    return Engine::StringToUpper(key);
}

bool PakInterface::AddPakFile(std::string const& fileName)
{
    // The collection joins the list only after its directory has passed the checks, so a refused
    // archive leaves the list and the map as they were.
    auto collection = std::make_unique<PakCollection>();
    if (!collection->m_File.Open(fileName))
        return false;

    std::vector<PakRecord> records;
    std::string error;
    if (!ReadPakDirectory(collection->m_File.GetData(), collection->m_File.GetSize(), records, error)) {
        fprintf(stderr, "pak archive %s refused: %s; its files are read from the folder\n", fileName.c_str(),
            error.c_str());
        return false;
    }

    // Moving the unique_ptr leaves the collection where it is, so the records can point to it.
    PakCollection* pak = collection.get();
    m_PakCollectionList.push_back(std::move(collection));

    // The archive itself is an entry too, so its unscrambled bytes can be read.
    PakRecord& self = m_PakRecordMap[PakUpperCase(fileName)];
    self = PakRecord{};
    self.m_Collection = pak;
    self.m_FileName = fileName;
    // ReadPakDirectory refuses anything above kPakMaxArchiveSize, so the size fits.
    self.m_Size = static_cast<int32_t>(pak->m_File.GetSize());

    // A name known already, from this archive or an earlier one, is served from here now.
    for (PakRecord& record : records) {
        record.m_Collection = pak;
        m_PakRecordMap[PakUpperCase(record.m_FileName)] = std::move(record);
    }
    return true;
}

PakFileHandle* PakInterface::OpenAlternate(char const* name, char const* mode)
{
    return nullptr;
}

PakFileHandle* PakInterface::Open(char const* name, char const* mode)
{
    if (!name || !mode)
        return nullptr;
    // Without an archive there is no name to look up (and no key to make).
    if (!m_PakRecordMap.empty() && IsReadMode(mode)) {
        auto found = m_PakRecordMap.find(PakNormalizeName(name));
        if (found != m_PakRecordMap.end()) {
            auto* handle = new PakFileHandle;
            // The handle points into the map instead of copying the record, so the entry has to
            // stay there while the handle is in use.
            handle->m_Record = &found->second;
            return handle;
        }
    }
    return OpenPlainFile(name, mode);
}

// The handle is gone afterwards in either case. An entry has nothing to close: the mapped file
// belongs to its collection.
int PakInterface::Close(PakFileHandle* handle)
{
    if (handle->m_File)
        fclose(handle->m_File);
    delete handle;
    return 0;
}

// For an entry of 100 bytes, -10 from SEEK_END gives 90 and 500 from SEEK_SET stops at 100. The
// reading methods rely on the position staying between 0 and the size.
int PakInterface::Seek(PakFileHandle* handle, long offset, int origin)
{
    if (handle->m_File)
        return fseek(handle->m_File, offset, origin);

    int64_t const size = handle->m_Record->m_Size;
    // Any offset beyond the largest entry lands at one of its ends; bounding it
    // first keeps the sums below from overflowing.
    int64_t const bound = static_cast<int64_t>(kPakMaxArchiveSize) + 1;
    int64_t const step = std::clamp<int64_t>(offset, -bound, bound);
    // An origin other than the three below leaves the position unchanged.
    int64_t position = handle->m_Position;
    if (origin == SEEK_SET)
        position = step;
    else if (origin == SEEK_CUR)
        position += step;
    else if (origin == SEEK_END)
        position = size + step;
    handle->m_Position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, size));
    return 0;
}

int PakInterface::Tell(PakFileHandle* handle)
{
    if (handle->m_File)
        return static_cast<int>(ftell(handle->m_File));
    return handle->m_Position;
}

size_t PakInterface::Read(void* buffer, int elementSize, int count, PakFileHandle* handle)
{
    if (handle->m_File)
        return ReadPlainFile(buffer, elementSize, count, handle->m_File);
    if (elementSize <= 0 || count <= 0)
        return 0;

    int64_t const wanted = static_cast<int64_t>(elementSize) * count;
    int64_t const left = handle->m_Record->m_Size - handle->m_Position;
    size_t const length = static_cast<size_t>(std::min(wanted, left));
    uint8_t const* source = GetEntryData(handle) + handle->m_Position;
    PakDescramble(static_cast<uint8_t*>(buffer), source, length);
    handle->m_Position += static_cast<int32_t>(length);
    // Only whole elements count, though the bytes of a partial one are copied too: with 18 bytes
    // left, asking for 10 elements of 4 moves the position by 18 and returns 4.
    return length / static_cast<size_t>(elementSize);
}

int PakInterface::GetChar(PakFileHandle* handle)
{
    if (handle->m_File)
        return fgetc(handle->m_File);
    return GetEntryChar(handle);
}

int PakInterface::UngetChar(int character, PakFileHandle* handle)
{
    if (handle->m_File)
        return ungetc(character, handle->m_File);
    // Steps back instead of storing the character, so the next read gives the archive's own byte;
    // this suits only the character that was just read.
    if (handle->m_Position > 0)
        --handle->m_Position;
    return character;
}

char* PakInterface::GetLineAlternate(char* buffer, int size, PakFileHandle* handle)
{
    return buffer;
}

// Follows fgets for an entry: the newline is kept and at most size - 1 characters are stored
// before the zero. With size 4, "AB\r\nC" gives "AB\n", as the skipped carriage return takes no
// room.
char* PakInterface::GetLine(char* buffer, int size, PakFileHandle* handle)
{
    if (handle->m_File)
        return fgets(buffer, size, handle->m_File);
    if (size <= 0)
        return nullptr;

    int stored = 0;
    while (stored < size - 1) {
        int const character = GetEntryChar(handle);
        if (character == EOF) {
            // Null only when the end comes before the first character; a last line without a
            // newline is still returned.
            if (stored == 0)
                return nullptr;
            break;
        }
        buffer[stored++] = static_cast<char>(character);
        if (character == '\n')
            break;
    }
    buffer[stored] = '\0';
    return buffer;
}

int PakInterface::AtEnd(PakFileHandle* handle)
{
    if (handle->m_File)
        return feof(handle->m_File);
    // True as soon as the last byte has been read, whereas feof waits for a read that runs into
    // the end.
    return handle->m_Position >= handle->m_Record->m_Size;
}

// A search that is returned already has its first match in findData and has to be released with
// FindClose; one without a match is deleted here and gives null.
PakFindHandle* PakInterface::FindFirstFile(char const* pattern, PakFindData* findData)
{
    if (!pattern)
        return nullptr;
    auto* search = new PakFindHandle;
    search->m_Pattern = PakNormalizeName(pattern);
    if (FindNextFile(search, findData))
        return search;
    delete search;
    return nullptr;
}

// The archives' matches come first, one per call, and the folder is listed when they run out. The
// two are not compared, so a file present in both is reported twice.
bool PakInterface::FindNextFile(PakFindHandle* search, PakFindData* findData)
{
    if (!search->m_InFolder) {
        if (PakMatchNext(search, findData))
            return true;
        ListFolderMatches(search);
    }
    if (search->m_NextFolderMatch >= search->m_FolderMatches.size())
        return false;
    *findData = search->m_FolderMatches[search->m_NextFolderMatch++];
    return true;
}

bool PakInterface::FindClose(PakFindHandle* search)
{
    delete search;
    return true;
}

bool PakInterface::PakMatchNext(PakFindHandle* search, PakFindData* findData)
{
    // A pattern without a star is looked for on disk alone.
    if (search->m_Pattern.find('*') == std::string::npos)
        return false;
    // Resumes after the last key reported, so the search holds no iterator into the map between
    // calls.
    auto entry = search->m_HasLastKey ? m_PakRecordMap.upper_bound(search->m_LastKey) : m_PakRecordMap.begin();
    for (; entry != m_PakRecordMap.end(); ++entry) {
        // The star also spans backslashes: DATA\*.XML matches DATA\UI\A.XML, which is then
        // reported without its folders.
        if (!MatchesPattern(entry->first, search->m_Pattern))
            continue;
        PakRecord const& record = entry->second;
        size_t const slash = record.m_FileName.rfind('\\');
        findData->m_FileAttributes = 0;
        findData->m_FileName = slash == std::string::npos ? record.m_FileName : record.m_FileName.substr(slash + 1);
        findData->m_FileSize = static_cast<uint64_t>(record.m_Size);
        findData->m_LastWriteTime = record.m_FileTime;
        search->m_LastKey = entry->first;
        search->m_HasLastKey = true;
        return true;
    }
    return false;
}

void PakInterface::ListFolderMatches(PakFindHandle* search)
{
    // The folder is the pattern's part up to its last backslash; its files match
    // by their upper-cased names behind that part, like archive keys.
    std::string const& pattern = search->m_Pattern;
    // DATA\*.XML gives the folder DATA and the prefix DATA\; a pattern without a backslash lists
    // the current folder, and one whose only backslash comes first lists the root.
    size_t const slash = pattern.rfind('\\');
    std::string const prefix = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    std::string const folder = slash == std::string::npos ? std::string(".")
        : slash == 0                                      ? std::string("\\")
                                                          : pattern.substr(0, slash);

    search->m_FolderMatches.clear();
    search->m_NextFolderMatch = 0;
    std::vector<plat::DirectoryEntry> entries;
    if (!plat::ListDirectory(folder, entries))
        return;
    // Makes the order of the matches independent of how the system lists the folder.
    std::sort(entries.begin(), entries.end(), [](auto const& a, auto const& b) { return a.m_Name < b.m_Name; });
    for (plat::DirectoryEntry const& entry : entries) {
        // The pattern includes the folder, so the prefix has to go before the bare name for the
        // comparison.
        if (!MatchesPattern(prefix + PakUpperCase(entry.m_Name), pattern))
            continue;
        PakFindData match;
        match.m_FileAttributes = entry.m_IsDirectory ? kPakFileAttributeDirectory : 0;
        match.m_FileName = entry.m_Name;
        match.m_FileSize = entry.m_Size;
        match.m_LastWriteTime = FileTimeFromUnixSeconds(entry.m_ModifiedSeconds);
        search->m_FolderMatches.push_back(std::move(match));
    }
    // Like a folder search that found nothing, an empty listing is tried again by the next call.
    search->m_InFolder = !search->m_FolderMatches.empty();
}

PakFileHandle* PakFileOpen(char const* name, char const* mode)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->Open(name, mode);
    return OpenPlainFile(name, mode);
}

int PakFileClose(PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->Close(handle);
    // Without an interface the handle must hold a FILE, so an archive entry's handle has to be
    // closed while the interface still exists.
    int const result = fclose(handle->m_File);
    delete handle;
    return result;
}

int PakFileSeek(PakFileHandle* handle, long offset, int origin)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->Seek(handle, offset, origin);
    return fseek(handle->m_File, offset, origin);
}

int PakFileTell(PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->Tell(handle);
    return static_cast<int>(ftell(handle->m_File));
}

size_t PakFileRead(void* buffer, int elementSize, int count, PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->Read(buffer, elementSize, count, handle);
    return ReadPlainFile(buffer, elementSize, count, handle->m_File);
}

int PakFileGetChar(PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->GetChar(handle);
    return fgetc(handle->m_File);
}

int PakFileUngetChar(int character, PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->UngetChar(character, handle);
    return ungetc(character, handle->m_File);
}

int PakFileAtEnd(PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->AtEnd(handle);
    return feof(handle->m_File);
}

// Takes the handle as a void pointer and the offset as long long, the form of a seek callback for
// Ogg streams. A null handle gives -1, a failure value as with fseek.
int PakFileOggSeek(void* handle, long long offset, int origin)
{
    if (!handle)
        return -1;
    return PakFileSeek(static_cast<PakFileHandle*>(handle), static_cast<long>(offset), origin);
}
