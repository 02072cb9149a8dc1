#include "engine/graphics/imagefile/PngCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "engine/graphics/imagefile/DecoderCommon.h"

// libpng reports errors by a longjmp back to the setjmp of the decoding function.
// Everything that must survive the jump (the structures, the result) lives in a
// state record of the caller, and the functions the jump crosses hold no object
// with a destructor.

namespace ImageLib {

namespace {

    struct PngState {
        char const* m_FileName = nullptr;
        png_structp m_Png = nullptr;
        png_infop m_Info = nullptr;
        PakFileBytes m_Bytes; // reading only: the whole file
        size_t m_Position = 0; // and the next byte to read of it
        std::unique_ptr<Image> m_Image; // reading only
    };

    void PngError(png_structp png, png_const_charp message)
    {
        auto* state = static_cast<PngState*>(png_get_error_ptr(png));
        LogImageError(state->m_FileName, "PNG: %s", message);
        png_longjmp(png, 1);
    }

    void PngWarning(png_structp png, png_const_charp message)
    {
        auto* state = static_cast<PngState*>(png_get_error_ptr(png));
        LogImageError(state->m_FileName, "PNG warning: %s", message);
    }

    // libpng's read callback: the next bytes of the file; a read past its end is an error.
    void PngMemoryRead(png_structp png, png_bytep data, png_size_t length)
    {
        auto* state = static_cast<PngState*>(png_get_io_ptr(png));
        if (length > state->m_Bytes.m_Size - state->m_Position)
            png_error(png, "Read Error");
        std::memcpy(data, state->m_Bytes.m_Data.get() + state->m_Position, length);
        state->m_Position += length;
    }

    bool DecodePng(PngState& state)
    {
        png_structp png = state.m_Png;
        png_infop info = state.m_Info;
        if (setjmp(png_jmpbuf(png)))
            return false;

        png_set_read_fn(png, &state, PngMemoryRead);
        png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
        // Every chunk's CRC-32 is still checked, which catches a damaged file;
        // the zlib stream's own Adler-32 sum over the inflated rows only checks
        // the inflater again, and costs about a fourteenth of the decode.
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        png_read_info(png, info);

        png_uint_32 width = png_get_image_width(png, info);
        png_uint_32 height = png_get_image_height(png, info);
        state.m_Image = AllocateImage(width, height, state.m_FileName);
        if (!state.m_Image)
            return false;

        int colorType = png_get_color_type(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        if ((colorType & PNG_COLOR_MASK_ALPHA) == 0)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // skipped by libpng where tRNS gives alpha
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
            png_error(png, "rows do not expand to 4 bytes a pixel");

        // Interlaced images arrive in several passes over the same rows; libpng merges
        // each pass into what the row holds already.
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png,
                    reinterpret_cast<png_bytep>(state.m_Image->m_Bits.get() + static_cast<size_t>(y) * width), nullptr);
        }
        png_read_end(png, nullptr);
        return true;
    }

    bool EncodePng(PngState& state, FILE* file, Image const& image)
    {
        png_structp png = state.m_Png;
        png_infop info = state.m_Info;
        if (setjmp(png_jmpbuf(png)))
            return false;

        png_init_io(png, file);
        png_color_8 significant = {};
        significant.red = significant.green = significant.blue = significant.alpha = 8;
        png_set_sBIT(png, info, &significant);
        png_set_IHDR(png, info, image.m_Width, image.m_Height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_set_bgr(png);
        for (int32_t y = 0; y < image.m_Height; ++y)
            png_write_row(
                png, reinterpret_cast<png_const_bytep>(image.m_Bits.get() + static_cast<size_t>(y) * image.m_Width));
        png_write_end(png, info);
        return true;
    }

}

std::unique_ptr<Image> ReadPNGImage(char const* fileName)
{
    PngState state;
    if (!PakReadFileBytes(fileName, state.m_Bytes))
        return nullptr;
    state.m_FileName = fileName;
    state.m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
    if (!state.m_Png) {
        LogImageError(fileName, "PNG: cannot create the decoder");
        return nullptr;
    }
    state.m_Info = png_create_info_struct(state.m_Png);
    bool decoded = state.m_Info && DecodePng(state);
    png_destroy_read_struct(&state.m_Png, state.m_Info ? &state.m_Info : nullptr, nullptr);
    if (!decoded)
        return nullptr;
    return std::move(state.m_Image);
}

bool WritePNG(char const* fileName, Image const* image)
{
    FILE* file = CreateImageFile(fileName, image, "PNG");
    if (!file)
        return false;

    PngState state;
    state.m_FileName = fileName;
    state.m_Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
    state.m_Info = state.m_Png ? png_create_info_struct(state.m_Png) : nullptr;
    bool written = state.m_Info && EncodePng(state, file, *image);
    if (state.m_Png)
        png_destroy_write_struct(&state.m_Png, state.m_Info ? &state.m_Info : nullptr);
    return CloseImageFile(file, written, fileName, "PNG");
}

}
