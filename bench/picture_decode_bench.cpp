// Decoding time of the built-in background and the starting tile picture, each way side by
// side in one run. Prints `name: value` lines; ratios are against our full-size decoder.
// The shipped starting background is also decoded once in each of many fresh processes, the
// way the board meets it, whose memory is not yet touched: in one piece, in 2 to 8 stripes
// and as DecodeJpeg chooses; ratios are against two stripes.
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QImageReader>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "media/picture.h"

namespace {

std::string readAll(const char* path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(1);
    }
    return file.readAll().toStdString();
}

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
    std::vector<double> ms;
};

// Runs the ways in turn, round after round, and gives each one's median.
void measure(std::vector<Way>& ways, int rounds) {
    for (auto& way : ways) way.decode();  // warm up
    for (int r = 0; r < rounds; ++r)
        for (auto& way : ways) {
            QElapsedTimer timer;
            timer.start();
            const QImage image = way.decode();
            way.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (image.isNull()) std::exit(1);
        }
    for (auto& way : ways) std::sort(way.ms.begin(), way.ms.end());
}

double median(const Way& way) { return way.ms[way.ms.size() / 2]; }

// Child: decodes the file once, in `stripes` stripes or as DecodeJpeg chooses (0), and prints
// the milliseconds it took.
int freshDecodeChild(const char* path, int stripes) {
    const std::string bytes = readAll(path);
    QElapsedTimer timer;
    timer.start();
    const QImage image = stripes ? media::DecodeJpegInStripes(bytes, {1920, 1080}, unsigned(stripes))
                                 : media::DecodeJpeg(bytes, {1920, 1080});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (image.isNull()) return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

double freshDecodeMs(const QString& self, const std::string& path, int stripes) {
    QProcess child;
    child.start(self, {"--fresh-decode", QString::fromStdString(path), QString::number(stripes)});
    if (!child.waitForFinished(10000) || child.exitCode() != 0) {
        std::fprintf(stderr, "picture_decode_bench: the decoding child failed\n");
        std::exit(1);
    }
    return child.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--fresh-decode") return freshDecodeChild(argv[2], std::atoi(argv[3]));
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
    for (size_t i = 1; i < background.size(); ++i)
        std::printf("%s_vs_full: %.2f\n", background[i].name, median(background[i]) / median(background[0]));

    std::vector<Way> tile = {
        {"png_decodepng", [&] { return media::DecodePng(png); }, {}},
        {"png_qimagereader", [&] { return withQt(png, "png"); }, {}},
    };
    measure(tile, 51);
    for (const auto& way : tile) std::printf("%s_ms: %.3f\n", way.name, median(way));
    std::printf("png_qimagereader_vs_decodepng: %.2f\n", median(tile[1]) / median(tile[0]));

    // Fresh processes in turn, round after round.
    const std::string shipped = std::string(root) + "/pic/背景.jpg";
    const QImage shippedImage = media::DecodeJpeg(readAll(shipped.c_str()), {1920, 1080});
    const QString self = QCoreApplication::applicationFilePath();
    const struct {
        const char* name;
        int stripes;
    } fresh[] = {{"whole", 1}, {"2_stripes", 2}, {"3_stripes", 3}, {"4_stripes", 4},
                 {"6_stripes", 6}, {"8_stripes", 8}, {"chosen", 0}};
    std::vector<std::vector<double>> freshMs(std::size(fresh));
    for (const auto& way : fresh) freshDecodeMs(self, shipped, way.stripes);  // warm the file cache
    for (int r = 0; r < 25; ++r)
        for (size_t i = 0; i < std::size(fresh); ++i) freshMs[i].push_back(freshDecodeMs(self, shipped, fresh[i].stripes));
    std::vector<double> freshMedian;
    for (auto& ms : freshMs) {
        std::sort(ms.begin(), ms.end());
        freshMedian.push_back(ms[ms.size() / 2]);
    }
    std::printf("shipped_background_size: %dx%d\n", shippedImage.width(), shippedImage.height());
    std::printf("shipped_background_chosen_stripes: %u\n",
                media::JpegStripes(unsigned(shippedImage.width()), unsigned(shippedImage.height())));
    for (size_t i = 0; i < std::size(fresh); ++i)
        std::printf("fresh_process_%s_ms: %.2f\n", fresh[i].name, freshMedian[i]);
    for (size_t i = 0; i < std::size(fresh); ++i)
        if (fresh[i].stripes != 2)
            std::printf("fresh_process_%s_vs_2_stripes: %.2f\n", fresh[i].name, freshMedian[i] / freshMedian[1]);
    return 0;
}
