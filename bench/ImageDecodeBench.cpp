// PNG and JPEG decoding of a 1024 x 768 picture through the engine's loader
// (file through the pak layer into an ImageLib::Image), side by side with a plain
// libpng / libjpeg loop doing the same job: the file read, then decoded straight
// to 32-bit BGRA in a new buffer. Both are checked to give the same pixels, then
// timed in interleaved pairs.
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "engine/graphics/imagefile/ImageLib.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A smooth scene with a little texture, so both formats compress it as they
// would a game's picture.
std::unique_ptr<ImageLib::Image> MakePicture()
{
    auto image = std::make_unique<ImageLib::Image>(kWidth, kHeight);
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245 + 12345;
            uint32_t grain = noise >> 29;
            uint32_t red = static_cast<uint32_t>(128 + 100 * std::sin(x * 0.01)) + grain;
            uint32_t green = static_cast<uint32_t>(y * 255 / kHeight);
            uint32_t blue = static_cast<uint32_t>(128 + 90 * std::cos((x + y) * 0.007)) + grain;
            image->m_Bits[static_cast<size_t>(y) * kWidth + x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
    return image;
}

struct TestFile {
    std::string m_Path;
    std::vector<unsigned char> m_Bytes;
};

TestFile const& PictureFile(char const* extension)
{
    static std::unique_ptr<ImageLib::Image> const picture = MakePicture();
    static std::vector<TestFile> files;
    for (TestFile const& file : files) {
        if (file.m_Path.size() > 4 && file.m_Path.compare(file.m_Path.size() - 4, 4, extension) == 0)
            return file;
    }
    TestFile file;
    file.m_Path = (std::filesystem::temp_directory_path() / (std::string("ImageDecodeBench") + extension)).string();
    bool written = std::string(extension) == ".png" ? ImageLib::WritePNG(file.m_Path.c_str(), picture.get())
                                                    : ImageLib::WriteJPEG(file.m_Path.c_str(), picture.get());
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", file.m_Path.c_str());
    std::ifstream stream(file.m_Path, std::ios::binary);
    file.m_Bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    files.push_back(file);
    return files.back();
}

// The file's bytes, read whole as a reader of it must each time.
std::vector<unsigned char> ReadFile(std::string const& path)
{
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::max(std::ftell(file), 0L)));
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

// Plain libpng: the file read, then the same expansion to 32-bit BGRA into a
// new buffer.
struct MemoryReader {
    std::vector<unsigned char> const* m_Bytes;
    size_t m_Position = 0;
};

bool PlainPngDecode(std::string const& path, std::vector<uint32_t>* out = nullptr)
{
    std::vector<unsigned char> const bytes = ReadFile(path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{ &bytes };
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t length) {
        auto* r = static_cast<MemoryReader*>(png_get_io_ptr(p));
        if (r->m_Position + length > r->m_Bytes->size())
            png_error(p, "read past the end");
        std::copy_n(r->m_Bytes->data() + r->m_Position, length, data);
        r->m_Position += length;
    });
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_read_update_info(png, info);
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[static_cast<size_t>(width) * height]);
    for (png_uint_32 y = 0; y < height; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(pixels.get() + static_cast<size_t>(y) * width), nullptr);
    benchmark::DoNotOptimize(pixels.get());
    if (out)
        out->assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * height);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Plain libjpeg: the file read, then its scanlines decoded straight into a
// new buffer as 32-bit BGRA (libjpeg-turbo's extended output), as many rows
// a call as the decoder offers.
bool PlainJpegDecode(std::string const& path, std::vector<uint32_t>* out = nullptr)
{
    std::vector<unsigned char> const bytes = ReadFile(path);
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    size_t const width = info.output_width;
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[width * info.output_height]);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[8];
        int count = std::min<int>(info.rec_outbuf_height, 8);
        for (int i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(
                pixels.get() + width * std::min<JDIMENSION>(info.output_scanline + i, info.output_height - 1));
        jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    benchmark::DoNotOptimize(pixels.get());
    if (out)
        out->assign(pixels.get(), pixels.get() + width * info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Checks that the loader's picture has the plain decode's pixels, then times both.
template <typename Loader, typename Plain>
void LoaderBesidePlain(benchmark::State& state, std::string const& operation, Loader loader, Plain plain)
{
    std::unique_ptr<ImageLib::Image> loaded = loader();
    std::vector<uint32_t> decoded;
    plain(&decoded);
    Bench::Difference difference
        = !loaded || decoded.size() != static_cast<size_t>(loaded->GetWidth()) * loaded->GetHeight()
        ? Bench::Unlike(static_cast<int64_t>(decoded.size()))
        : Bench::Compare32(loaded->GetBits(), decoded.data(), decoded.size());
    if (!Bench::Check(state, operation, "plain", difference, {}))
        return;
    Bench::RunPairs(
        state, operation, "plain", [&] { benchmark::DoNotOptimize(loader()); }, [&] { plain(nullptr); }, "ms", 1e3);
}

void BM_PngDecode(benchmark::State& state)
{
    TestFile const& file = PictureFile(".png");
    LoaderBesidePlain(
        state, "decode/png_1024x768", [&] { return ImageLib::ReadPNGImage(file.m_Path.c_str()); },
        [&](std::vector<uint32_t>* out) { benchmark::DoNotOptimize(PlainPngDecode(file.m_Path, out)); });
}
BENCHMARK(BM_PngDecode)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JpegDecode(benchmark::State& state)
{
    TestFile const& file = PictureFile(".jpg");
    LoaderBesidePlain(
        state, "decode/jpeg_1024x768", [&] { return ImageLib::ReadJPEGImage(file.m_Path.c_str()); },
        [&](std::vector<uint32_t>* out) { benchmark::DoNotOptimize(PlainJpegDecode(file.m_Path, out)); });
}
BENCHMARK(BM_JpegDecode)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}
