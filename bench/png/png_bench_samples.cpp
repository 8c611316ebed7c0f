// png_bench_samples DIR: writes the benchmark's PNG files with libpng at its default settings (zlib
// level 6, a filter chosen per row): a photo-like 1920x1080 RGB, an RGBA picture with soft alpha, a
// palette picture, a 16-bit RGB picture, an interlaced RGBA picture and a large screenshot-like picture
// drawn with Qt. Same seed, same files.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Writes rows as one PNG and returns false if the file cannot be opened or libpng raises an error.
// The rows must be tightly packed, because the row length is taken as rows.size() divided by
// height: 6144 bytes for the 1024-wide 16-bit RGB picture.
bool writePng(const QString& path, int width, int height, int colourType, int depth, bool interlaced,
              const std::vector<std::uint8_t>& rows, const std::vector<png_color>& palette = {})
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, which closes the file and returns false.
    if (setjmp(png_jmpbuf(png))) {
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Only the palette picture passes colours, and PLTE has to be set before png_write_info writes
    // the header chunks.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_write_info(png, info);
    const std::size_t rowBytes = rows.size() / std::size_t(height);
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y)
        pointers.push_back(const_cast<png_bytep>(rows.data() + std::size_t(y) * rowBytes));
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

// Smooth value noise over a few octaves plus sensor grain: compresses like a photograph.
double smooth(double x, double y, unsigned seed)
{
    // Hashes a lattice point to 0..1 from the low 16 bits of the result, and the seed moves the
    // whole lattice, so each channel and octave gets its own pattern.
    const auto hash = [seed](int i, int j) {
        quint32 h = quint32(i) * 374761393u + quint32(j) * 668265263u + seed * 2654435761u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return double(h & 0xFFFF) / 65535.0;
    };
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    // The smoothstep weights 3t²−2t³ give 0.5 at fx = 0.5 and have zero slope at lattice points,
    // so neighbouring cells join without creases.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    // A bilinear blend: the top edge a..b and the bottom edge c..d are each mixed by sx, and then
    // the two are mixed by sy.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double photo(int x, int y, int channel)
{
    double v = 0, scale = 1;
    for (int octave = 0; octave < 5; ++octave) {
        const double f = 0.004 * (1 << octave);
        v += scale * smooth(x * f, y * f, unsigned(channel * 31 + octave));
        scale *= 0.5;
    }
    return v / 1.9375;
}

std::vector<std::uint8_t> photoRows(int width, int height, int channels, int depth, unsigned seed)
{
    QRandomGenerator rng(seed);
    const int bytes = depth / 8;
    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * std::size_t(channels * bytes));
    std::size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                double v = photo(x, y, c);
                // The fourth channel uses a slower field instead. A smooth value of 0.3 or less is
                // transparent, 0.8 or more is opaque, and values between ramp linearly, so 0.55
                // gives 0.5.
                if (c == 3)
                    v = std::clamp((smooth(x * 0.01, y * 0.01, 99) - 0.3) * 2.0, 0.0, 1.0); // soft alpha
                const int top = depth == 16 ? 65535 : 255;
                // Adds grain of −3..+4 levels at 8 bits (bounded(8) minus 3). At 16 bits the grain
                // is scaled by 257 to −771..+1028, the same share of the range, and the clamp
                // below stops the sum from wrapping.
                int s = int(v * top) + int(rng.bounded(7 * (top / 255) + 1)) - 3 * (top / 255);
                s = std::clamp(s, 0, top);
                // Sixteen-bit samples are written high byte first, which is the order PNG stores
                // them in.
                if (bytes == 2) rows[at++] = std::uint8_t(s >> 8);
                rows[at++] = std::uint8_t(s);
            }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    // This is set before QGuiApplication exists, so the painter and fonts work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_bench_samples DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    bool ok = true;
    // A failed write clears ok while the remaining files are still written, and the exit code
    // becomes 1.
    ok &= writePng(dir.filePath("photo-1920x1080-rgb.png"), 1920, 1080, PNG_COLOR_TYPE_RGB, 8, false,
                   photoRows(1920, 1080, 3, 8, 1));
    ok &= writePng(dir.filePath("alpha-1024x768-rgba.png"), 1024, 768, PNG_COLOR_TYPE_RGBA, 8, false,
                   photoRows(1024, 768, 4, 8, 2));
    ok &= writePng(dir.filePath("deep-1024x768-rgb16.png"), 1024, 768, PNG_COLOR_TYPE_RGB, 16, false,
                   photoRows(1024, 768, 3, 16, 3));
    ok &= writePng(dir.filePath("interlaced-1024x768-rgba.png"), 1024, 768, PNG_COLOR_TYPE_RGBA, 8, true,
                   photoRows(1024, 768, 4, 8, 4));
    {
        // A palette picture: the photo reduced to 64 levels of a 256-colour palette with dithering noise.
        std::vector<png_color> palette(256);
        // Entry i is (i, 255−i, 7i mod 256); for example, entry 40 is (40, 215, 24).
        for (int i = 0; i < 256; ++i)
            palette[std::size_t(i)] = {png_byte(i), png_byte(255 - i), png_byte((i * 7) & 0xFF)};
        const std::vector<std::uint8_t> grey = photoRows(1280, 960, 1, 8, 5);
        std::vector<std::uint8_t> indexes(grey.size());
        for (std::size_t i = 0; i < grey.size(); ++i)
            indexes[i] = std::uint8_t(grey[i] & 0xFC);
        ok &= writePng(dir.filePath("palette-1280x960.png"), 1280, 960, PNG_COLOR_TYPE_PALETTE, 8, false,
                       indexes, palette);
    }
    {
        // A screenshot: flat panels, lines of text, icons, a gradient title bar.
        QImage shot(2560, 1440, QImage::Format_RGB888);
        shot.fill(QColor(236, 238, 241));
        QPainter p(&shot);
        QLinearGradient title(0, 0, 0, 40);
        title.setColorAt(0, QColor(60, 90, 160));
        title.setColorAt(1, QColor(40, 60, 120));
        p.fillRect(0, 0, 2560, 40, title);
        QRandomGenerator rng(6);
        QFont font(QStringLiteral("DejaVu Sans"), 10);
        p.setFont(font);
        for (int panel = 0; panel < 6; ++panel) {
            // Lays out three columns by two rows of 820x660 panels with 30 px gaps. The last
            // column ends at x 2540 and the second row at y 1410, both inside the image.
            const QRect r(20 + (panel % 3) * 850, 60 + (panel / 3) * 690, 820, 660);
            p.fillRect(r, Qt::white);
            p.setPen(QColor(200, 200, 205));
            p.drawRect(r);
            p.setPen(QColor(30, 30, 30));
            // Draws 38 lines at a 17 px pitch, which puts the last baseline 659 px below the panel
            // top.
            for (int line = 0; line < 38; ++line) {
                QString text;
                for (int w = 0; w < 10; ++w)
                    text += QString::number(rng.bounded(100000)) + QStringLiteral(" herramienta ");
                p.drawText(r.left() + 40, r.top() + 30 + line * 17, text.left(90));
                p.fillRect(r.left() + 10, r.top() + 18 + line * 17, 14, 14,
                           QColor::fromHsv(int(rng.bounded(360)), 160, 220));
            }
        }
        p.end();
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < shot.height(); ++y)
            rows.insert(rows.end(), shot.constScanLine(y), shot.constScanLine(y) + 3 * 2560);
        ok &= writePng(dir.filePath("screenshot-2560x1440-rgb.png"), 2560, 1440, PNG_COLOR_TYPE_RGB, 8, false,
                       rows);
    }
    return ok ? 0 : 1;
}
