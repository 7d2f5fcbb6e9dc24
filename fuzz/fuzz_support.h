#pragma once
// What the file-based fuzz targets share: a program folder with opt/, made once.
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "core/ansi.h"
#include "core/settings.h"

namespace fuzzsupport {

inline QString programFolder() {
    static QTemporaryDir dir;
    static const bool made = QDir(dir.path()).mkdir("opt");
    if (!made) std::abort();
    core::SetProgramFolder(dir.path());
    return dir.path();
}

inline void check(bool ok) {
    if (!ok) std::abort();
}

// The file round trip costs a disk flush; one input in 32, chosen by its bytes, takes it.
inline bool throughFiles(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash % 32 == 0;
}

}  // namespace fuzzsupport
