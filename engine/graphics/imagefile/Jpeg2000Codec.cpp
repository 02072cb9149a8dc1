/*
 * Decodes JPEG 2000 data with OpenJPEG, fed through the caller's seek and read callbacks. Open
 * recognises the format by its first bytes, wires the static functions of Decoder into an OpenJPEG
 * stream and reads the header. Decode then needs that open state, unpacks all components and packs
 * them into 32-bit pixels. Decoder owns the OpenJPEG objects and tracks the file position, while
 * error texts go to the codec's m_LastError. Close, or a failed Open, releases everything through
 * Decoder's destructor.
 */
#include "engine/graphics/imagefile/Jpeg2000Codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <openjpeg.h>

namespace ImageLib {

namespace {

    constexpr size_t kStreamChunk = 64 * 1024;

    // The first bytes of a .jp2 file (its signature box) and of a bare codestream (SOC, SIZ).
    constexpr uint8_t kJp2Signature[12] = { 0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A };
    constexpr uint8_t kCodestreamStart[4] = { 0xFF, 0x4F, 0xFF, 0x51 };

    // One sample of a component as 0..255, whatever its precision and sign.
    uint32_t SampleToByte(opj_image_comp_t const& component, OPJ_INT32 value)
    {
        int precision = static_cast<int>(component.prec);
        int64_t sample = value;
        // Signed samples are centred on 0; adding half the range makes them start at 0, so with 8
        // bits -128 becomes 0 and 127 becomes 255.
        if (component.sgnd)
            sample += int64_t(1) << (precision - 1);
        int64_t maximum = (int64_t(1) << precision) - 1;
        sample = std::clamp<int64_t>(sample, 0, maximum);
        // Scales the full range to 0..255, rounding down: with 12 bits the maximum is 4095, and
        // 2048 gives 127. The 64-bit product cannot overflow at the 31 bits Decode allows. A
        // precision of 0 would divide by zero, so Decode refuses it first.
        return static_cast<uint32_t>(sample * 255 / maximum);
    }

}

// The state behind one open file. OpenJPEG keeps a raw pointer to it as user data, so it must stay
// at one address while the codec and stream exist.
struct Jpeg2000Codec::Decoder {
    Jpeg2000Stream m_Source;
    // Must match the real file position, because Skip computes its target from it.
    uint64_t m_Position = 0;
    opj_codec_t* m_Codec = nullptr;
    opj_stream_t* m_Stream = nullptr;
    opj_image_t* m_Image = nullptr;
    // Points into the owning Jpeg2000Codec, which therefore has to outlive this record.
    std::string* m_LastError = nullptr;

    // Each pointer may still be null when Open gave up halfway.
    ~Decoder()
    {
        if (m_Image)
            opj_image_destroy(m_Image);
        if (m_Stream)
            opj_stream_destroy(m_Stream);
        if (m_Codec)
            opj_destroy_codec(m_Codec);
    }

    bool SeekTo(uint64_t offset)
    {
        // An offset equal to the size is allowed: it is the end of the file. The position is
        // changed only after the seek succeeded.
        if (offset > m_Source.m_Size || !m_Source.m_Seek(m_Source.m_Context, offset))
            return false;
        m_Position = offset;
        return true;
    }

    static OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T count, void* userData)
    {
        auto* decoder = static_cast<Decoder*>(userData);
        size_t read = decoder->m_Source.m_Read(buffer, count, decoder->m_Source.m_Context);
        decoder->m_Position += read;
        return read == 0 ? static_cast<OPJ_SIZE_T>(-1) : read; // -1 tells OpenJPEG the stream has ended
    }

    static OPJ_OFF_T Skip(OPJ_OFF_T count, void* userData)
    {
        auto* decoder = static_cast<Decoder*>(userData);
        // A skip past either end stops there, and the distance really moved is returned: at 900 of
        // 1000 bytes, a skip of 200 moves to 1000 and returns 100.
        int64_t target = std::clamp<int64_t>(
            static_cast<int64_t>(decoder->m_Position) + count, 0, static_cast<int64_t>(decoder->m_Source.m_Size));
        uint64_t start = decoder->m_Position;
        if (!decoder->SeekTo(static_cast<uint64_t>(target)))
            return -1;
        return static_cast<OPJ_OFF_T>(target - static_cast<int64_t>(start));
    }

    static OPJ_BOOL Seek(OPJ_OFF_T offset, void* userData)
    {
        return offset >= 0 && static_cast<Decoder*>(userData)->SeekTo(static_cast<uint64_t>(offset));
    }

    static void Error(char const* message, void* userData)
    {
        // OpenJPEG's messages end in a line feed.
        std::string& text = *static_cast<Decoder*>(userData)->m_LastError;
        // A later message replaces an earlier one, so the last one reported remains.
        text = message;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
    }
};

uint32_t Jpeg2000Codec::GetVersion()
{
    unsigned major = 0, minor = 0, patch = 0;
    // Fields that cannot be parsed stay 0.
    std::sscanf(opj_version(), "%u.%u.%u", &major, &minor, &patch);
    return (major & 0xFF) << 16 | (minor & 0xFF) << 8 | (patch & 0xFF);
}

// The constructor and destructor are defined here because the unique_ptr needs the complete
// Decoder type to delete it.
Jpeg2000Codec::Jpeg2000Codec() = default;

Jpeg2000Codec::~Jpeg2000Codec() = default;

bool Jpeg2000Codec::Open(Jpeg2000Stream const& stream)
{
    Close();
    m_LastError.clear();
    auto decoder = std::make_unique<Decoder>();
    decoder->m_Source = stream;
    decoder->m_LastError = &m_LastError;

    uint8_t start[sizeof kJp2Signature] = {};
    // Reads past Decoder::Read, so m_Position stays 0 while the file has moved on. A file of 4 to
    // 11 bytes can still match the shorter codestream mark.
    size_t startSize = stream.m_Read(start, sizeof start, stream.m_Context);
    OPJ_CODEC_FORMAT format;
    if (startSize >= sizeof kJp2Signature && std::memcmp(start, kJp2Signature, sizeof kJp2Signature) == 0) {
        format = OPJ_CODEC_JP2;
    } else if (startSize >= sizeof kCodestreamStart
        && std::memcmp(start, kCodestreamStart, sizeof kCodestreamStart) == 0) {
        format = OPJ_CODEC_J2K;
    } else {
        m_LastError = "not a JPEG 2000 file";
        return false;
    }
    // Brings the file back to its start, in step with m_Position, as OpenJPEG must see the
    // signature again.
    if (!decoder->SeekTo(0)) {
        m_LastError = "cannot seek in the file";
        return false;
    }

    decoder->m_Codec = opj_create_decompress(format);
    decoder->m_Stream = opj_stream_create(kStreamChunk, OPJ_TRUE);
    if (!decoder->m_Codec || !decoder->m_Stream) {
        m_LastError = "cannot create the decoder";
        return false;
    }
    // Installed before the setup and the header are run, so that their messages reach m_LastError.
    opj_set_error_handler(decoder->m_Codec, Decoder::Error, decoder.get());
    // The null is the function to free the user data: the unique_ptr owns the decoder, not the
    // stream.
    opj_stream_set_user_data(decoder->m_Stream, decoder.get(), nullptr);
    opj_stream_set_user_data_length(decoder->m_Stream, stream.m_Size);
    opj_stream_set_read_function(decoder->m_Stream, Decoder::Read);
    opj_stream_set_skip_function(decoder->m_Stream, Decoder::Skip);
    opj_stream_set_seek_function(decoder->m_Stream, Decoder::Seek);

    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // Strict mode refuses a truncated codestream instead of decoding part of it.
    if (!opj_setup_decoder(decoder->m_Codec, &parameters) || !opj_decoder_set_strict_mode(decoder->m_Codec, OPJ_TRUE)
        || !opj_read_header(decoder->m_Stream, decoder->m_Codec, &decoder->m_Image) || !decoder->m_Image
        || decoder->m_Image->numcomps == 0 || decoder->m_Image->x1 <= decoder->m_Image->x0
        || decoder->m_Image->y1 <= decoder->m_Image->y0) {
        // OpenJPEG's own message is more precise, so the general one only fills a gap.
        if (m_LastError.empty())
            m_LastError = "damaged header";
        return false;
    }
    // Moving the unique_ptr leaves the Decoder at its address, so the user data pointers stay
    // valid.
    m_Decoder = std::move(decoder);
    return true;
}

Jpeg2000Info Jpeg2000Codec::GetInfo() const
{
    Jpeg2000Info info;
    if (m_Decoder) {
        opj_image_t const& image = *m_Decoder->m_Image;
        // Open made sure that x1 > x0 and y1 > y0, so the unsigned differences do not wrap and are
        // at least 1.
        info.m_Width = static_cast<int32_t>(std::min<OPJ_UINT32>(image.x1 - image.x0, INT32_MAX));
        info.m_Height = static_cast<int32_t>(std::min<OPJ_UINT32>(image.y1 - image.y0, INT32_MAX));
        info.m_Components = static_cast<int32_t>(image.numcomps);
    }
    return info;
}

bool Jpeg2000Codec::Decode(uint32_t* pixels, size_t bufferSize, size_t pitch)
{
    if (!m_Decoder) {
        m_LastError = "no file is open";
        return false;
    }
    Jpeg2000Info info = GetInfo();
    size_t rowBytes = static_cast<size_t>(info.m_Width) * 4;
    // The last row needs no padding: 10 x 3 pixels with a pitch of 64 need 64 * 2 + 40 = 168
    // bytes. The pitch must be a multiple of 4 because rows are addressed in whole pixels.
    if (pitch < rowBytes || pitch % 4 != 0
        || bufferSize < pitch * (static_cast<size_t>(info.m_Height) - 1) + rowBytes) {
        m_LastError = "the pixel buffer is too small";
        return false;
    }
    Decoder& decoder = *m_Decoder;
    if (!opj_decode(decoder.m_Codec, decoder.m_Stream, decoder.m_Image)
        || !opj_end_decompress(decoder.m_Codec, decoder.m_Stream)) {
        if (m_LastError.empty())
            m_LastError = "damaged image data";
        return false;
    }

    // Components: grey, grey + alpha, RGB, RGB + alpha (further ones are ignored).
    // A subsampled component is stretched over the whole image.
    opj_image_t const& image = *decoder.m_Image;
    int componentCount = static_cast<int>(std::min<OPJ_UINT32>(image.numcomps, 4));
    // All components are checked before the first pixel is written, so a failed Decode leaves the
    // caller's buffer untouched.
    for (int c = 0; c < componentCount; ++c) {
        opj_image_comp_t const& component = image.comps[c];
        if (!component.data || component.w == 0 || component.h == 0 || component.prec < 1 || component.prec > 31) {
            m_LastError = "a component has no usable data";
            return false;
        }
    }
    bool hasColor = componentCount >= 3;
    bool hasAlpha = componentCount == 2 || componentCount == 4;
    for (int32_t y = 0; y < info.m_Height; ++y) {
        uint32_t* row = pixels + y * (pitch / 4);
        for (int32_t x = 0; x < info.m_Width; ++x) {
            uint32_t channel[4] = {};
            for (int c = 0; c < componentCount; ++c) {
                opj_image_comp_t const& component = image.comps[c];
                // Takes the nearest sample at or before the position: at x = 5 in an image 8 wide,
                // a component 4 wide gives 5 * 4 / 8 = 2. Since x is below the width, the result
                // stays below component.w.
                size_t cx
                    = static_cast<size_t>(static_cast<uint64_t>(x) * component.w / static_cast<uint64_t>(info.m_Width));
                size_t cy = static_cast<size_t>(
                    static_cast<uint64_t>(y) * component.h / static_cast<uint64_t>(info.m_Height));
                channel[c] = SampleToByte(component, component.data[cy * component.w + cx]);
            }
            uint32_t red = channel[0];
            uint32_t green = hasColor ? channel[1] : red;
            uint32_t blue = hasColor ? channel[2] : red;
            // Alpha is the last component used: channel 1 beside grey, channel 3 beside RGB.
            uint32_t alpha = hasAlpha ? channel[componentCount - 1] : 255;
            row[x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    return true;
}

void Jpeg2000Codec::Close()
{
    // m_LastError is kept, so the reason for a failure can still be read after closing.
    m_Decoder.reset();
}

}
