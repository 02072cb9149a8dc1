/*
 * Lets the audio code read through the pak layer by forwarding to one pak handle. The object owns
 * that handle from Open to its destructor, which closes it.
 */
#include "engine/sound/PakAudioFile.h"

#include "engine/support/pak/PakInterface.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace Engine {

std::unique_ptr<PakAudioFile> PakAudioFile::Open(std::string const& fileName)
{
    PakFileHandle* handle = PakFileOpen(fileName.c_str(), "rb");
    if (!handle)
        return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<PakAudioFile>(new PakAudioFile(handle));
}

PakAudioFile::PakAudioFile(PakFileHandle* handle)
    : m_Handle(handle)
{
}

PakAudioFile::~PakAudioFile()
{
    PakFileClose(m_Handle);
}

size_t PakAudioFile::Read(void* buffer, size_t size)
{
    // The pak layer counts in ints: large reads go in pieces.
    size_t done = 0;
    while (done < size) {
        int const piece = static_cast<int>(std::min<size_t>(size - done, INT_MAX));
        size_t const got = PakFileRead(static_cast<char*>(buffer) + done, 1, piece, m_Handle);
        done += got;
        // A short piece means the end of the file or an error; the caller sees it as a count below
        // size.
        if (got < static_cast<size_t>(piece))
            break;
    }
    return done;
}

bool PakAudioFile::Seek(int64_t offset, Origin origin)
{
    // Where long has 32 bits, as on Windows, the cast below would otherwise cut a larger offset.
    if (offset < LONG_MIN || offset > LONG_MAX)
        return false;
    int const whence = origin == Origin::Start ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
    return PakFileSeek(m_Handle, static_cast<long>(offset), whence) == 0;
}

int64_t PakAudioFile::Tell()
{
    return PakFileTell(m_Handle);
}

}
