// The journal reader: any bytes are read without harm, and what it accepts is exactly what the
// writer makes of the record it read. The same bytes with their checksum made right are read
// too, so that the search reaches past the checksum into the structure.
#include <QCryptographicHash>
#include <string>

#include "fuzz_support.h"
#include "core/journal.h"

namespace {

void readAndCompare(const std::string& bytes) {
    core::JournalFault fault = core::JournalFault::None;
    const auto record = core::ReadJournal(bytes, &fault);
    fuzzsupport::check(record.has_value() == (fault == core::JournalFault::None));
    if (record) fuzzsupport::check(core::JournalBytes(*record) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readAndCompare(bytes);
    const size_t sum = bytes.rfind("sha256 ");
    const std::string body = bytes.substr(0, sum == std::string::npos ? bytes.size() : sum);
    const QByteArray hex = QCryptographicHash::hash(QByteArrayView(body.data(), qsizetype(body.size())),
                                                    QCryptographicHash::Sha256)
                               .toHex();
    readAndCompare(body + "sha256 " + hex.toStdString() + "\n");
    return 0;
}
