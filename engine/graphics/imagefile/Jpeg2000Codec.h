#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ImageLib {

// Where the codec reads a compressed image from: the caller's file, reached
// through its own callbacks.
struct Jpeg2000Stream {
    void* m_Context = nullptr;
    // Moves to an absolute offset from the start of the file; false when it cannot.
    bool (*m_Seek)(void* context, uint64_t offset) = nullptr;
    // Reads up to count bytes into the buffer; returns the count read, 0 at the end.
    size_t (*m_Read)(void* buffer, size_t count, void* context) = nullptr;
    uint64_t m_Size = 0; // the length of the file in bytes
};

struct Jpeg2000Info {
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Components = 0;
};

// A JPEG 2000 decoder for .jp2 files and bare .j2k codestreams (told apart by
// their first bytes). Open reads the header, GetInfo tells the size, Decode
// delivers the full-resolution image as 32-bit pixels. One decoder reads one file.
class Jpeg2000Codec {
public:
    // The codec library's version as 0x00MMmmpp (2.5.0 is 0x020500).
    static uint32_t GetVersion();

    Jpeg2000Codec();
    ~Jpeg2000Codec();
    Jpeg2000Codec(Jpeg2000Codec const&) = delete;
    Jpeg2000Codec& operator=(Jpeg2000Codec const&) = delete;

    // Reads the file's header through the stream, which must stay valid until
    // Close. False (see GetLastError) when it is no JPEG 2000 file or is damaged.
    bool Open(Jpeg2000Stream const& stream);
    // The image's size and component count; valid after a successful Open.
    Jpeg2000Info GetInfo() const;
    // Decodes the whole image into 0xAARRGGBB pixels, rows pitch bytes apart in a
    // buffer of bufferSize bytes. Grey images become grey RGB; without an alpha
    // component the pixels are opaque. False when the data is damaged or the
    // buffer too small.
    bool Decode(uint32_t* pixels, size_t bufferSize, size_t pitch);
    // Frees the decoder and the decoded data; Open may then read another file.
    void Close();

    std::string const& GetLastError() const { return m_LastError; }

private:
    struct Decoder;
    std::unique_ptr<Decoder> m_Decoder;
    std::string m_LastError;
};

}
