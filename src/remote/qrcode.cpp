/*
 * Encodes a text with libqrencode and copies the symbol out; a failure gives a code of size 0.
 */
#include "remote/qrcode.h"

#include <qrencode.h>

namespace remote {

QrCode EncodeQr(const std::string& text) {
    QrCode code;
    QRcode* qr = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!qr) return code;
    code.size = qr->width;
    code.dark.resize(size_t(qr->width) * size_t(qr->width));
    // The lowest bit of each module's byte is its colour, 1 for dark.
    for (size_t i = 0; i < code.dark.size(); ++i) code.dark[i] = qr->data[i] & 1;
    QRcode_free(qr);
    return code;
}

}  // namespace remote
