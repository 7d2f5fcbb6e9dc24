// The team-name reader against a plain reading of its rule, and saving then loading.
#include <QFile>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/textfile.h"

namespace {

// Every lone CR and lone LF made CR LF, then split at CR LF; a last piece without a break
// counts, an empty one after the last break does not.
core::TeamNames reference(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) text += "\r\n";
        else if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) text += "\r\n";
        else text += c;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    core::TeamNames names;
    for (size_t i = 0; i < 10 && i < lines.size(); ++i) names[i] = lines[i].substr(0, 4096);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const core::TeamNames names = core::ParseTeamNames(bytes);
    fuzzsupport::check(names == reference(bytes));
    fuzzsupport::check(core::ParseTeamNames(core::FormatTeamNames(names)) == names);

    if (!fuzzsupport::throughFiles(data, size)) return 0;
    QFile file(fuzzsupport::programFolder() + "/opt/dm.txt");
    fuzzsupport::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    // The file is read in the encoding it looks written in (Notepad's), then by the same rule.
    fuzzsupport::check(core::LoadTeamNames() == core::ParseTeamNames(core::TextFileAsAnsi(bytes)));
    // A save writes the names' cp936 bytes, and the file reads back by that rule again.
    core::SaveTeamNames(names);
    fuzzsupport::check(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    fuzzsupport::check(saved.toStdString() == core::FormatTeamNames(names));
    fuzzsupport::check(core::LoadTeamNames() == core::ParseTeamNames(core::TextFileAsAnsi(saved.toStdString())));
    return 0;
}
