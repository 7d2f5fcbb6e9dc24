// Decoding time of the built-in background and the starting tile picture, each way side by
// side in one run. Prints `name: value` lines; ratios are against our full-size decoder.
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "media/picture.h"

namespace {

// Ends the process when the file cannot be opened, so main times only bytes that were read, and
// reads them before any clock starts.
std::string readAll(const char* path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(1);
    }
    return file.readAll().toStdString();
}

// The copy into the QByteArray and the buffer's set-up fall inside the timed call. A failed read
// comes back as a null image, which measure turns into exit code 1.
QImage withQt(const std::string& bytes, const char* format) {
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

struct Way {
    const char* name;
    std::function<QImage()> decode;
    // One entry per timed round, in the order run until measure sorts them.
    std::vector<double> ms;
};

// Runs the ways in turn, round after round, and gives each one's median.
void measure(std::vector<Way>& ways, int rounds) {
    for (auto& way : ways) way.decode();  // warm up
    // Taking turns spreads a slow spell of the machine over all the ways instead of charging it to
    // one.
    for (int r = 0; r < rounds; ++r)
        for (auto& way : ways) {
            QElapsedTimer timer;
            timer.start();
            const QImage image = way.decode();
            way.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Checked after the time is stored, so neither the check nor freeing the image is
            // counted.
            if (image.isNull()) std::exit(1);
        }
    for (auto& way : ways) std::sort(way.ms.begin(), way.ms.end());
}

// Needs the sorted, non-empty list that measure leaves. With 21 rounds it takes index 10, with ten
// values on either side.
double median(const Way& way) { return way.ms[way.ms.size() / 2]; }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* root = argc > 1 ? argv[1] : SCOREBOARD_RESOURCES;
    const std::string jpeg = readAll((std::string(root) + "/builtin/designed_background.jpg").c_str());
    const std::string png = readAll((std::string(root) + "/pic/01.png").c_str());

    std::vector<Way> background = {
        {"jpeg_full", [&] { return media::DecodeJpeg(jpeg); }, {}},
        {"jpeg_fit_1920x1080", [&] { return media::DecodeJpeg(jpeg, {1920, 1080}); }, {}},
        {"jpeg_dct_half", [&] { return media::DecodeJpeg(jpeg, {1280, 720}); }, {}},
        {"jpeg_qimagereader", [&] { return withQt(jpeg, "jpg"); }, {}},
    };
    measure(background, 21);
    const QImage full = media::DecodeJpeg(jpeg);
    std::printf("background_size: %dx%d\n", full.width(), full.height());
    for (const auto& way : background) std::printf("%s_ms: %.2f\n", way.name, median(way));
    // Entry 0, the full decode, is the base and is skipped. A way taking 5 ms against its 20 ms
    // would print 0.25.
    for (size_t i = 1; i < background.size(); ++i)
        std::printf("%s_vs_full: %.2f\n", background[i].name, median(background[i]) / median(background[0]));

    std::vector<Way> tile = {
        {"png_decodepng", [&] { return media::DecodePng(png); }, {}},
        {"png_qimagereader", [&] { return withQt(png, "png"); }, {}},
    };
    measure(tile, 51);
    for (const auto& way : tile) std::printf("%s_ms: %.3f\n", way.name, median(way));
    // Above 1 means Qt's reader took longer than DecodePng.
    std::printf("png_qimagereader_vs_decodepng: %.2f\n", median(tile[1]) / median(tile[0]));
    return 0;
}
