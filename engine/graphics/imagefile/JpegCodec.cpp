#include "engine/graphics/imagefile/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "engine/graphics/imagefile/DecoderCommon.h"

// libjpeg's own error exit ends the process; ours logs the message and jumps back
// to the setjmp of the coding function. Everything that must survive the jump
// lives in records of the caller, and the functions the jump crosses hold no
// object with a destructor.

namespace ImageLib {

namespace {

    struct JpegErrorManager {
        jpeg_error_mgr m_Manager = {}; // first, so libjpeg's pointer to it is a pointer to the whole record
        std::jmp_buf m_Jump;
        char const* m_FileName = nullptr;
    };

    void JpegOutputMessage(j_common_ptr info)
    {
        char message[JMSG_LENGTH_MAX];
        info->err->format_message(info, message);
        LogImageError(reinterpret_cast<JpegErrorManager*>(info->err)->m_FileName, "JPEG: %s", message);
    }

    [[noreturn]] void JpegErrorExit(j_common_ptr info)
    {
        info->err->output_message(info);
        std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->m_Jump, 1);
    }

    void InstallErrorManager(JpegErrorManager& errors, jpeg_common_struct& info, char const* fileName)
    {
        info.err = jpeg_std_error(&errors.m_Manager);
        errors.m_Manager.error_exit = JpegErrorExit;
        errors.m_Manager.output_message = JpegOutputMessage;
        errors.m_FileName = fileName;
    }

    // The data source: the file is read through the pak layer in chunks, large
    // enough that a picture's file takes a few reads.
    constexpr size_t kSourceChunk = 64 << 10;

    struct JpegPakSource {
        jpeg_source_mgr m_Manager = {}; // first, so libjpeg's pointer to it is a pointer to the whole record
        PakFileHandle* m_File = nullptr;
        bool m_AtStart = true;
        JOCTET m_Buffer[kSourceChunk];
    };

    void JpegInitSource(j_decompress_ptr)
    {
    }
    void JpegTermSource(j_decompress_ptr)
    {
    }

    boolean JpegFillInputBuffer(j_decompress_ptr info)
    {
        auto* source = reinterpret_cast<JpegPakSource*>(info->src);
        size_t count = PakFileRead(source->m_Buffer, 1, kSourceChunk, source->m_File);
        if (count == 0) {
            if (source->m_AtStart)
                ERREXIT(info, JERR_INPUT_EMPTY);
            // A file that ends early gets an end-of-image marker, so the decoder stops
            // with what it has.
            WARNMS(info, JWRN_JPEG_EOF);
            source->m_Buffer[0] = 0xFF;
            source->m_Buffer[1] = JPEG_EOI;
            count = 2;
        }
        source->m_AtStart = false;
        source->m_Manager.next_input_byte = source->m_Buffer;
        source->m_Manager.bytes_in_buffer = count;
        return TRUE;
    }

    void JpegSkipInputData(j_decompress_ptr info, long count)
    {
        if (count <= 0)
            return;
        jpeg_source_mgr* source = info->src;
        while (static_cast<size_t>(count) > source->bytes_in_buffer) {
            count -= static_cast<long>(source->bytes_in_buffer);
            JpegFillInputBuffer(info);
        }
        source->next_input_byte += count;
        source->bytes_in_buffer -= static_cast<size_t>(count);
    }

    struct JpegReadState {
        char const* m_FileName = nullptr;
        jpeg_decompress_struct m_Info = {};
        JpegErrorManager m_Errors;
        JpegPakSource m_Source;
        std::unique_ptr<Image> m_Image;
    };

    bool DecodeJpeg(JpegReadState& state)
    {
        jpeg_decompress_struct& info = state.m_Info;
        if (setjmp(state.m_Errors.m_Jump))
            return false;

        jpeg_create_decompress(&info);
        state.m_Source.m_Manager.init_source = JpegInitSource;
        state.m_Source.m_Manager.fill_input_buffer = JpegFillInputBuffer;
        state.m_Source.m_Manager.skip_input_data = JpegSkipInputData;
        state.m_Source.m_Manager.resync_to_restart = jpeg_resync_to_restart;
        state.m_Source.m_Manager.term_source = JpegTermSource;
        info.src = &state.m_Source.m_Manager;

        jpeg_read_header(&info, TRUE);
        // Checked before decompression starts, so a huge header allocates nothing.
        state.m_Image = AllocateImage(info.image_width, info.image_height, state.m_FileName);
        if (!state.m_Image)
            return false;
        // Grey, YCbCr and RGB files decode straight into the image's rows as blue,
        // green, red, alpha 255 (libjpeg-turbo's extended output). Others (CMYK) come
        // as their components and take the first three as red, green and blue.
        bool direct = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr
            || info.jpeg_color_space == JCS_RGB;
        if (direct)
            info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);

        uint32_t* pixel = state.m_Image->m_Bits.get();
        if (direct) {
            // As many rows a call as the decoder makes at once (two for the
            // usual halved colour), so that it writes them in place rather
            // than through a row of its own.
            constexpr int kMostRows = 4;
            int const batch = std::clamp(info.rec_outbuf_height, 1, kMostRows);
            while (info.output_scanline < info.output_height) {
                JSAMPROW rows[kMostRows];
                for (int i = 0; i < batch; ++i) {
                    JDIMENSION const y = std::min(info.output_scanline + i, info.output_height - 1);
                    rows[i] = reinterpret_cast<JSAMPROW>(pixel + static_cast<size_t>(y) * info.output_width);
                }
                jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(batch));
            }
        } else {
            int components = info.output_components;
            JSAMPARRAY row = (*info.mem->alloc_sarray)(
                reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * components, 1);
            while (info.output_scanline < info.output_height) {
                jpeg_read_scanlines(&info, row, 1);
                JSAMPLE const* sample = row[0];
                for (JDIMENSION x = 0; x < info.output_width; ++x, sample += components)
                    *pixel++ = 0xFF000000u | sample[0] << 16 | sample[1] << 8 | sample[2];
            }
        }
        jpeg_finish_decompress(&info);
        return true;
    }

    struct JpegWriteState {
        jpeg_compress_struct m_Info = {};
        JpegErrorManager m_Errors;
    };

    constexpr int kWriteQuality = 80;

    bool EncodeJpeg(JpegWriteState& state, FILE* file, Image const& image)
    {
        jpeg_compress_struct& info = state.m_Info;
        if (setjmp(state.m_Errors.m_Jump))
            return false;

        jpeg_create_compress(&info);
        info.image_width = image.m_Width;
        info.image_height = image.m_Height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, kWriteQuality, TRUE);
        jpeg_stdio_dest(&info, file);
        jpeg_start_compress(&info, TRUE);

        JSAMPARRAY row
            = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.image_width * 3, 1);
        uint32_t const* pixel = image.m_Bits.get();
        while (info.next_scanline < info.image_height) {
            JSAMPLE* sample = row[0];
            for (int32_t x = 0; x < image.m_Width; ++x, ++pixel) {
                *sample++ = static_cast<JSAMPLE>(*pixel >> 16);
                *sample++ = static_cast<JSAMPLE>(*pixel >> 8);
                *sample++ = static_cast<JSAMPLE>(*pixel);
            }
            jpeg_write_scanlines(&info, row, 1);
        }
        jpeg_finish_compress(&info);
        return true;
    }

}

std::unique_ptr<Image> ReadJPEGImage(char const* fileName)
{
    PakFilePtr file = OpenImageFile(fileName);
    if (!file)
        return nullptr;

    // The state holds the source's buffer and the decoder: kept off the stack of
    // callers such as the loading thread.
    auto state = std::make_unique<JpegReadState>();
    state->m_FileName = fileName;
    state->m_Source.m_File = file.get();
    InstallErrorManager(state->m_Errors, *reinterpret_cast<j_common_ptr>(&state->m_Info), fileName);
    bool decoded = DecodeJpeg(*state);
    jpeg_destroy_decompress(&state->m_Info);
    if (!decoded)
        return nullptr;
    return std::move(state->m_Image);
}

bool WriteJPEG(char const* fileName, Image const* image)
{
    FILE* file = CreateImageFile(fileName, image, "JPEG");
    if (!file)
        return false;

    JpegWriteState state;
    InstallErrorManager(state.m_Errors, *reinterpret_cast<j_common_ptr>(&state.m_Info), fileName);
    bool written = EncodeJpeg(state, file, *image);
    jpeg_destroy_compress(&state.m_Info);
    return CloseImageFile(file, written, fileName, "JPEG");
}

}
