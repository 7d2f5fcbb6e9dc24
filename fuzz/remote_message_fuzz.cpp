// The phone page's message reader: whatever it is given, it reads a message that holds what
// its command needs, or nothing (always nothing for what the nesting scan refuses); and what
// it reads, sent again as JSON, reads the same.
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <string>

#include "core/remoteprotocol.h"

using namespace core::remote;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto command = ReadMessage(bytes);
    if (command && !IsFlatMessage(bytes)) std::abort();
    if (!command) return 0;
    if (size > kMaxMessageBytes || !command->rule || command->page.empty() || command->page.size() > kMaxPageIdBytes)
        std::abort();
    const unsigned fields = command->rule->fields;
    if ((fields & kSeq) && command->seq < 1) std::abort();
    if ((fields & kSlot) && (command->slot < 1 || command->slot > 10)) std::abort();
    if ((fields & kDirection) && command->direction == core::PressDirection::None) std::abort();

    QJsonObject again{{"cmd", QString::fromUtf8(command->rule->name.data(), qsizetype(command->rule->name.size()))},
                      {"page", QString::fromStdString(command->page)}};
    if (fields & kSeq) again.insert("seq", double(command->seq));
    if (fields & kSlot) again.insert("slot", command->slot);
    if (fields & kDirection) again.insert("dir", command->direction == core::PressDirection::Add ? "+" : "-");
    if (fields & kProof) again.insert("proof", QString::fromStdString(command->proof));
    const auto back = ReadMessage(QJsonDocument(again).toJson(QJsonDocument::Compact).toStdString());
    if (!back || back->rule != command->rule || back->page != command->page || back->seq != command->seq ||
        back->slot != command->slot || back->direction != command->direction || back->proof != command->proof)
        std::abort();
    return 0;
}
