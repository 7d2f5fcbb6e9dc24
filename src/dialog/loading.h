#pragma once
// Loading the settings file into the controls and the team-name file into the team-name list,
// once, when the dialog is made.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialog {

struct Controls;

// What the dialog knows of the two files.
struct Files {
    // The key at which loading the settings ended early, if it did; how many keys it loaded;
    // and what each control held once loading was over (in Bindings order), to tell the
    // operator's changes.
    std::optional<std::string_view> loadEnd;
    size_t loadedCount = 0;
    std::vector<std::optional<std::string>> loadedValues;
    std::vector<bool> inFile;  // whether the file has each key (in Bindings order)
    // The team-name list: the lines of the team-name file as loaded, or the ten names of the
    // last save; never shown.
    std::vector<std::string> teamNameLines;
};

// Reads the settings file once; its group ends at the first number that is none. The names
// are another file, loaded however far the settings went.
Files LoadFiles(const Controls& controls);

}  // namespace dialog
