#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// A file the audio code reads through its caller: the engine passes its data
// files (from the pak archive or the folder), tests and fuzzers pass memory.
class AudioFile {
public:
    enum class Origin { Start, Current, End };

    virtual ~AudioFile() = default;

    // Reads up to size bytes at the current position; the number of bytes read.
    virtual size_t Read(void* buffer, size_t size) = 0;
    // Moves the position as fseek does; false when the file refuses.
    virtual bool Seek(int64_t offset, Origin origin) = 0;
    virtual int64_t Tell() = 0;

    // The size in bytes (the position is kept); -1 when it cannot be told.
    int64_t Size();
};

}
