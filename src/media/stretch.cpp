#include "media/stretch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace media {
namespace {

// Which source pixels each target pixel covers along one side, and how much of each. A target
// pixel spans `from` units and a source pixel `to`, so every overlap is a whole number.
struct Covers {
    struct Target {
        int first;     // first source pixel covered
        int count;     // source pixels covered
        size_t at;     // their overlaps in `weights`
    };
    std::vector<Target> targets;
    std::vector<uint32_t> weights;
};

Covers coversOf(int from, int to) {
    Covers covers;
    covers.targets.reserve(size_t(to));
    for (int t = 0; t < to; ++t) {
        const uint64_t begin = uint64_t(t) * uint64_t(from), end = begin + uint64_t(from);
        const int first = int(begin / uint64_t(to)), last = int((end - 1) / uint64_t(to));
        covers.targets.push_back({first, last - first + 1, covers.weights.size()});
        for (int s = first; s <= last; ++s) {
            const uint64_t low = std::max(begin, uint64_t(s) * uint64_t(to));
            const uint64_t high = std::min(end, uint64_t(s + 1) * uint64_t(to));
            covers.weights.push_back(uint32_t(high - low));
        }
    }
    return covers;
}

// Every channel of a target pixel is the average of the source pixels it covers, weighted by
// how much of each it covers. Averaging premultiplied channels keeps each colour within its
// alpha, and an opaque picture stays opaque.
QImage shrink(const QImage& source, QSize size) {
    const int sourceWidth = source.width(), sourceHeight = source.height();
    const Covers columns = coversOf(sourceWidth, size.width());
    const Covers rows = coversOf(sourceHeight, size.height());
    QImage out(size, source.format());
    if (out.isNull()) return {};
    // A column sum is at most 255 times the source height, which fits; the weighted sum of
    // columns at most 255 times the source's pixel count, which needs 64 bits.
    std::vector<uint32_t> columnSums(size_t(sourceWidth) * 4);
    const double perArea = 1.0 / (double(sourceWidth) * double(sourceHeight));
    for (int y = 0; y < size.height(); ++y) {
        std::fill(columnSums.begin(), columnSums.end(), 0u);
        const Covers::Target& row = rows.targets[size_t(y)];
        for (int k = 0; k < row.count; ++k) {
            const uint32_t weight = rows.weights[row.at + size_t(k)];
            const uchar* line = source.constScanLine(row.first + k);
            for (size_t i = 0; i < columnSums.size(); ++i) columnSums[i] += weight * line[i];
        }
        uchar* outLine = out.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const Covers::Target& column = columns.targets[size_t(x)];
            uint64_t sum[4] = {};
            for (int k = 0; k < column.count; ++k) {
                const uint64_t weight = columns.weights[column.at + size_t(k)];
                const uint32_t* pixel = &columnSums[size_t(column.first + k) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
            }
            for (int c = 0; c < 4; ++c) outLine[x * 4 + c] = uchar(double(sum[c]) * perArea + 0.5);
        }
    }
    return out;
}

}  // namespace

QImage Stretched(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty()) return {};
    if (source.size() == size) return source;
    const bool shrinking = size.width() <= source.width() && size.height() <= source.height();
    const bool fourBytes = source.format() == QImage::Format_RGB32 ||
                           source.format() == QImage::Format_ARGB32_Premultiplied;
    if (shrinking && fourBytes) return shrink(source, size);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace media
