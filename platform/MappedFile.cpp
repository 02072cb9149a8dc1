/*
 * Maps a whole regular file into memory for reading; a successful Open owns the mapping until
 * Close, which the destructor and the next Open also call.
 */
#include "platform/MappedFile.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

MappedFile::~MappedFile()
{
    Close();
}

bool MappedFile::Open(std::string const& name)
{
    Close();
    int const descriptor = open(ResolveFileName(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status { };
    bool opened = false;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        // mmap refuses a length of 0, so an empty file counts as opened with no mapping behind it.
        if (status.st_size == 0) {
            opened = true;
        } else {
            void* const mapping
                = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
            if (mapping != MAP_FAILED) {
                m_Data = static_cast<uint8_t const*>(mapping);
                m_Size = static_cast<size_t>(status.st_size);
                opened = true;
            }
        }
    }
    // The mapping keeps the file's pages; the descriptor is not needed after mmap.
    close(descriptor);
    return opened;
}

void MappedFile::Close()
{
    // The null check lets Close run repeatedly, and after an empty file.
    if (m_Data)
        munmap(const_cast<uint8_t*>(m_Data), m_Size);
    m_Data = nullptr;
    m_Size = 0;
}

}
