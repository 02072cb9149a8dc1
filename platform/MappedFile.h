#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// A read-only mapping of a whole file. The bytes stay valid until the object is
// closed or destroyed. An empty file opens with size 0 and no data.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile const&) = delete;
    MappedFile& operator=(MappedFile const&) = delete;

    // Maps the named file (resolved like every plain-file open); false when it
    // cannot be opened or mapped. A file mapped before is closed first.
    bool Open(std::string const& name);
    void Close();

    uint8_t const* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }

private:
    uint8_t const* m_Data = nullptr;
    size_t m_Size = 0;
};

}
