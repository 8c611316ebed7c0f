// png_decode_bench [--check] FILE…: our PNG decoder against libpng on the same files, both to 8-bit RGBA
// (16-bit samples cut to their high byte).
//
// Timing: each file is decoded from memory by both, alternately, several times (thread processor time);
// the medians give
//   RATIO png:<file name> <ours ÷ libpng>    TIME png:<file name>:ours|libpng <ms>
// and the peak heap that our decode took, against what it may take (the file, the filtered rows, the
// image and 64 KB):
//   MEMORY png:<file name> <peak bytes> <allowed bytes>
// --check prints instead, per file, "OK <file> <w>x<h> <CRC-32 of the RGBA pixels> <same|DIFFERENT>"
// (DIFFERENT when libpng's pixels differ or libpng refuses the file) or "ERROR <file> <our message>".

#include "Checksums.h"
#include "ImageMessages.h"
#include "PngChunks.h"
#include "PngDecoder.h"
#include "ServiceError.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <new>
#include <vector>

// Heap accounting: every malloc of the process passes here so the peak of one decode can be read.
extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<long long> g_current{0};
std::atomic<long long> g_peak{0};
void counted(void* p, bool add)
{
    if (!p) return;
    const long long n = (long long)malloc_usable_size(p);
    const long long now = add ? (g_current += n) : (g_current -= n);
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}
} // namespace

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    counted(p, true);
    return p;
}
void free(void* p)
{
    counted(p, false);
    __libc_free(p);
}
void* calloc(size_t n, size_t s)
{
    void* p = __libc_calloc(n, s);
    counted(p, true);
    return p;
}
void* realloc(void* old, size_t n)
{
    counted(old, false);
    void* p = __libc_realloc(old, n);
    counted(p ? p : old, true);
    return p;
}
void* memalign(size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    counted(p, true);
    return p;
}
void* aligned_alloc(size_t a, size_t n)
{
    return memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n)
{
    *out = memalign(a, n);
    return *out ? 0 : ENOMEM;
}
}

namespace {

struct ReadState
{
    const QByteArray* file;
    qsizetype pos = 0;
};

void readData(png_structp png, png_bytep data, png_size_t size)
{
    auto* r = static_cast<ReadState*>(png_get_io_ptr(png));
    if (r->pos + qsizetype(size) > r->file->size()) png_error(png, "unexpected end of file");
    std::memcpy(data, r->file->constData() + r->pos, size);
    r->pos += qsizetype(size);
}

void quietWarning(png_structp, png_const_charp) {}
void raiseError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// libpng's decode to 8-bit RGBA, the way an application would ask for it.
std::unique_ptr<std::uint8_t[]> libpngDecode(const QByteArray& file, int& width, int& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, raiseError, quietWarning);
    png_infop info = png_create_info_struct(png);
    std::unique_ptr<std::uint8_t[]> pixels;
    std::vector<png_bytep> rows;
    ReadState state{&file};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &state, readData);
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    pixels.reset(new std::uint8_t[rowBytes * std::size_t(height)]);
    rows.resize(std::size_t(height));
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = pixels.get() + std::size_t(y) * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

QImage ours(const QByteArray& file)
{
    return PngDecoder::decode(QByteArray(file.constData(), file.size()), PngDecoder::Target::Rgba8);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor time of this thread: a build running beside the benchmark slows both decoders less unevenly
// than wall time would.
double threadMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <class F> double millis(F&& f)
{
    const double start = threadMillis();
    f();
    return threadMillis() - start;
}

int check(const QString& path, const QByteArray& file)
{
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    QImage image;
    try {
        image = ours(file);
    } catch (const ServiceError& e) {
        std::printf("ERROR %s %s\n", name.constData(),
                    imageMessageText(e.messageNumber(), e.arguments()).toUtf8().constData());
        return 1;
    } catch (const std::bad_alloc&) {
        std::printf("ERROR %s %s\n", name.constData(),
                    imageMessageText(ImageMsg::GeneralError).toUtf8().constData());
        return 1;
    }
    const int w = image.width(), h = image.height();
    std::uint32_t crc = 0;
    for (int y = 0; y < h; ++y)
        crc = Checksums::crc32(image.constScanLine(y), std::size_t(w) * 4, crc);
    int lw = 0, lh = 0;
    const auto reference = libpngDecode(file, lw, lh);
    bool same = reference && lw == w && lh == h;
    for (int y = 0; same && y < h; ++y)
        same = std::memcmp(image.constScanLine(y), reference.get() + std::size_t(y) * std::size_t(w) * 4,
                           std::size_t(w) * 4) == 0;
    std::printf("OK %s %dx%d %08x %s\n", name.constData(), w, h, crc, same ? "same" : "DIFFERENT");
    return same ? 0 : 1;
}

int measure(const QString& path, const QByteArray& file, int repetitions)
{
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    int w = 0, h = 0;
    if (!libpngDecode(file, w, h)) {
        std::printf("SKIP png:%s libpng refuses it\n", name.constData());
        return 1;
    }
    try {
        ours(file);
    } catch (const ServiceError& e) {
        std::printf("SKIP png:%s %s\n", name.constData(),
                    imageMessageText(e.messageNumber(), e.arguments()).toUtf8().constData());
        return 1;
    }
    // Small files are decoded in batches, so that each sample lasts about 2 ms and the clock's own cost
    // and resolution do not count.
    const double once = millis([&] { libpngDecode(file, w, h); });
    const int batch = std::clamp(int(2.0 / std::max(once, 1e-4)), 1, 10000);
    std::vector<double> mine, theirs;
    for (int i = 0; i < repetitions; ++i) {
        mine.push_back(millis([&] {
                           for (int k = 0; k < batch; ++k)
                               ours(file);
                       }) /
                       batch);
        theirs.push_back(millis([&] {
                             for (int k = 0; k < batch; ++k)
                                 libpngDecode(file, w, h);
                         }) /
                         batch);
    }
    const double m = median(mine), t = median(theirs);
    std::printf("TIME png:%s:ours %.3f\nTIME png:%s:libpng %.3f\nRATIO png:%s %.3f\n", name.constData(), m,
                name.constData(), t, name.constData(), m / t);

    // Peak heap of one decode, the file's copy included, against the allowance.
    const long long base = g_current.load();
    g_peak = base;
    {
        QImage image =
            PngDecoder::decode(QByteArray(file.constData(), file.size()), PngDecoder::Target::Rgba8);
    }
    const long long peak = g_peak.load() - base;
    QByteArray copy = file;
    const PngChunkInfo info =
        readPngChunks(reinterpret_cast<std::uint8_t*>(copy.data()), std::size_t(copy.size()));
    const PngHeader& hd = info.header;
    long long filtered = 0;
    if (!hd.interlaced) {
        filtered = (long long)hd.height * (1 + (long long)hd.rowBytes(hd.width));
    } else {
        static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1},
                         dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
            const long long pw = hd.width > std::uint32_t(x0[p]) ? (hd.width - x0[p] + dx[p] - 1) / dx[p] : 0;
            const long long ph =
                hd.height > std::uint32_t(y0[p]) ? (hd.height - y0[p] + dy[p] - 1) / dy[p] : 0;
            if (pw && ph) filtered += ph * (1 + (long long)hd.rowBytes(std::uint64_t(pw)));
        }
    }
    const long long allowed = file.size() + filtered + (long long)w * h * 4 + 65536;
    std::printf("MEMORY png:%s %lld %lld\n", name.constData(), peak, allowed);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool checkOnly = false;
    int repetitions = 15;
    QStringList paths;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--check")
            checkOnly = true;
        else if (a.startsWith(u"--repetitions="))
            repetitions = std::max(1, a.mid(14).toInt());
        else
            paths << a;
    }
    if (paths.isEmpty()) {
        std::fprintf(stderr, "usage: png_decode_bench [--check] [--repetitions=N] FILE...\n");
        return 2;
    }
    int failures = 0;
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::printf("ERROR %s %s\n", QFileInfo(path).fileName().toUtf8().constData(),
                        imageMessageText(ImageMsg::FileNotFound, {path}).toUtf8().constData());
            ++failures;
            continue;
        }
        const QByteArray file = f.readAll();
        failures += checkOnly ? check(path, file) : measure(path, file, repetitions);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
