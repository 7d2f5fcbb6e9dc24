#pragma once
// A QR code's modules, from libqrencode.
#include <string>
#include <vector>

namespace remote {

struct QrCode {
    int size = 0;             // modules per side; 0 when the text could not be encoded
    std::vector<bool> dark;   // row by row
    bool isDark(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

QrCode EncodeQr(const std::string& text);

}  // namespace remote
