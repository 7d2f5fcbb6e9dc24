// The new instance's side of a hand-over, for the channel's tests: writes what it was sent
// to $HANDOVER_OUT, then tells that it has drawn or, with HANDOVER_MODE=end, ends without.
#include <QFile>
#include <cstdlib>

#include "core/handover.h"

int main(int argc, char** argv) {
    const std::unique_ptr<core::Predecessor> predecessor = core::TakeHandOff(argc, argv);
    if (!predecessor) return 2;
    QFile out(QString::fromLocal8Bit(std::getenv("HANDOVER_OUT")));
    if (!out.open(QIODevice::WriteOnly)) return 3;
    const std::string& bytes = predecessor->bytes();
    out.write(bytes.data(), qint64(bytes.size()));
    out.write(argc == 1 ? "|argument taken" : "|argument left");
    out.close();
    const char* mode = std::getenv("HANDOVER_MODE");
    if (mode && std::string_view(mode) == "end") return 0;
    predecessor->tellDrawn();
    return 0;
}
