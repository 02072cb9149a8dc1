#include "engine/graphics/imagefile/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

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

    struct JpegReadState {
        char const* m_FileName = nullptr;
        jpeg_decompress_struct m_Info = {};
        JpegErrorManager m_Errors;
        PakFileBytes m_Bytes; // the whole file, the decoder's source
        std::unique_ptr<Image> m_Image;
    };

    bool DecodeJpeg(JpegReadState& state)
    {
        jpeg_decompress_struct& info = state.m_Info;
        if (setjmp(state.m_Errors.m_Jump))
            return false;

        jpeg_create_decompress(&info);
        // An empty file is an error here; a file that ends early gets an
        // end-of-image marker with a warning, so the decoder stops with what it has.
        jpeg_mem_src(&info, state.m_Bytes.m_Data.get(), static_cast<unsigned long>(state.m_Bytes.m_Size));

        jpeg_read_header(&info, TRUE);
        // Checked before decompression starts, so a huge header allocates nothing.
        if (!CheckImageSize(info.image_width, info.image_height, state.m_FileName))
            return false;
        // Grey, YCbCr and RGB files decode straight into the image's rows as blue,
        // green, red, alpha 255 (libjpeg-turbo's extended output). Others (CMYK) come
        // as their components and take the first three as red, green and blue.
        bool direct = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr
            || info.jpeg_color_space == JCS_RGB;
        if (direct)
            info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        // Made once the decoder is set up, so a file it refuses there costs no image.
        state.m_Image = AllocateImage(info.output_width, info.output_height, state.m_FileName);
        if (!state.m_Image)
            return false;

        uint32_t* pixel = state.m_Image->m_Bits.get();
        if (direct) {
            // Room for a whole row group a call (as many rows as the tallest
            // sampling: two for the usual halved colour, at most four). The
            // decoder then converts all of a group's rows straight into the
            // image in one call; offered one row, it needs a call for each.
            constexpr int kMostRows = 4;
            while (info.output_scanline < info.output_height) {
                JSAMPROW rows[kMostRows];
                for (int i = 0; i < kMostRows; ++i) {
                    JDIMENSION const y = std::min(info.output_scanline + i, info.output_height - 1);
                    rows[i] = reinterpret_cast<JSAMPROW>(pixel + static_cast<size_t>(y) * info.output_width);
                }
                jpeg_read_scanlines(&info, rows, kMostRows);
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
    JpegReadState state;
    if (!PakReadFileBytes(fileName, state.m_Bytes))
        return nullptr;
    state.m_FileName = fileName;
    InstallErrorManager(state.m_Errors, *reinterpret_cast<j_common_ptr>(&state.m_Info), fileName);
    bool decoded = DecodeJpeg(state);
    jpeg_destroy_decompress(&state.m_Info);
    if (!decoded)
        return nullptr;
    return std::move(state.m_Image);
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
