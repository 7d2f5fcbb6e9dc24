// Started by the StartProgram test: writes the folder it runs in to "started in.txt" there.
#include <filesystem>
#include <fstream>

int main() {
    const std::filesystem::path here = std::filesystem::current_path();
    const std::u8string name = here.u8string();
    std::ofstream(here / "started in.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(name.data()), std::streamsize(name.size()));
    return 0;
}
