/*
 * Turns an image description into the bytes of a PNG file held in memory. EncodePng sets the
 * header and whichever optional chunks the description fills in, packs the samples into rows, and
 * has libpng write them through a callback that appends to the returned vector. The chunks have to
 * be set before png_write_info, which emits everything that precedes the pixel data. The caller
 * must supply one sample list per pixel, each with as many values as the colour type has channels.
 */
#pragma once

// Writes test PNGs of every colour type and bit depth with libpng, so the reader
// can be checked against pixels known in advance.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <png.h>

#include "tests/engine/graphics/ImageTestFiles.h"

namespace ImageTest {

struct PngDescription {
    int m_Width = 0;
    int m_Height = 0;
    int m_ColorType = PNG_COLOR_TYPE_RGB;
    int m_BitDepth = 8;
    bool m_Interlaced = false;
    // Per pixel, row after row: the samples of each channel at the bit depth
    // (one palette index for a palette image).
    std::vector<std::vector<uint16_t>> m_Samples;
    std::vector<png_color> m_Palette;
    std::vector<uint8_t> m_PaletteAlpha; // tRNS of a palette image
    std::vector<uint16_t> m_TransparentSamples; // tRNS of a grey (1 value) or RGB (3 values) image
    double m_Gamma = 0; // a gAMA chunk when not 0
};

// Gives the number of samples stored per pixel. A palette pixel counts as one, its index, whatever
// colours the palette holds; RGB with alpha falls to the default.
inline int PngChannels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

inline Bytes EncodePng(PngDescription const& description)
{
    Bytes output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("test PNG could not be written");
    }
    png_set_write_fn(
        png, &output,
        [](png_structp p, png_bytep data, png_size_t length) {
            // The I/O pointer is the address of output given to png_set_write_fn, so the lambda
            // needs no capture and converts to a plain function pointer.
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, description.m_Width, description.m_Height, description.m_BitDepth, description.m_ColorType,
        description.m_Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (!description.m_Palette.empty())
        png_set_PLTE(png, info, description.m_Palette.data(), static_cast<int>(description.m_Palette.size()));
    if (!description.m_PaletteAlpha.empty())
        png_set_tRNS(
            png, info, description.m_PaletteAlpha.data(), static_cast<int>(description.m_PaletteAlpha.size()), nullptr);
    // One value means a grey key; otherwise three values are read, in red, green, blue order.
    if (!description.m_TransparentSamples.empty()) {
        png_color_16 color = {};
        if (description.m_TransparentSamples.size() == 1) {
            color.gray = description.m_TransparentSamples[0];
        } else {
            color.red = description.m_TransparentSamples[0];
            color.green = description.m_TransparentSamples[1];
            color.blue = description.m_TransparentSamples[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &color);
    }
    if (description.m_Gamma != 0)
        png_set_gAMA(png, info, description.m_Gamma);

    // Pack the samples MSB first (sub-byte depths) or big-endian (16 bits).
    int channels = PngChannels(description.m_ColorType);
    // Rounds up to whole bytes: 3 pixels of 4 bits are 12 bits, and (12 + 7) / 8 gives 2 bytes.
    size_t rowBytes = (static_cast<size_t>(description.m_Width) * channels * description.m_BitDepth + 7) / 8;
    std::vector<Bytes> rows(description.m_Height, Bytes(rowBytes));
    for (int y = 0; y < description.m_Height; ++y) {
        // Restarts for each row, because every PNG row begins on a byte boundary.
        size_t bit = 0;
        for (int x = 0; x < description.m_Width; ++x) {
            for (uint16_t sample : description.m_Samples[static_cast<size_t>(y) * description.m_Width + x]) {
                if (description.m_BitDepth == 16) {
                    rows[y][bit / 8] = static_cast<uint8_t>(sample >> 8);
                    rows[y][bit / 8 + 1] = static_cast<uint8_t>(sample);
                } else {
                    // At depth 2 the third sample starts at bit 4 and shifts by 8 - 2 - 4 = 2, so
                    // a value of 3 sets 0x0C. The OR relies on the row starting as zeros and on
                    // the sample fitting its depth.
                    rows[y][bit / 8] |= static_cast<uint8_t>(sample << (8 - description.m_BitDepth - bit % 8));
                }
                bit += description.m_BitDepth;
            }
        }
    }
    // png_write_image takes whole rows and runs the Adam7 passes itself, so interlaced images are
    // packed in the same way.
    std::vector<png_bytep> rowPointers;
    for (Bytes& row : rows)
        rowPointers.push_back(row.data());
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return output;
}

}
