#pragma once
// The encodings in which Notepad saves a text file the operator edits (the settings, the team
// names), each read as the cp936 text the program works with.
#include <string>
#include <string_view>

namespace core {

enum class TextEncoding { Ansi, Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// A byte-order mark (UTF-8, UTF-16LE, UTF-16BE) decides; without one, bytes that are valid
// UTF-8 throughout and hold a character beyond ASCII that cp936 has are UTF-8; anything else
// is cp936.
TextEncoding DetectTextEncoding(std::string_view bytes);

// Whether the first bytes of a file begin with one of the byte-order marks.
bool StartsWithByteOrderMark(std::string_view bytes);

// The file's text as cp936 bytes, without its mark; '?' for a character cp936 lacks. cp936
// bytes come back unchanged.
std::string TextFileAsAnsi(std::string_view bytes);

// Follows a file fed a block at a time: whether what was fed may be read other than as cp936
// (it holds a byte beyond ASCII and is valid UTF-8 so far).
class Utf8Watch {
public:
    Utf8Watch();
    void feed(std::string_view block);
    bool mayBeUtf8() const { return beyondAscii_ && valid_; }
    // Whether no sequence is cut off at the end of what was fed.
    bool complete() const { return pending_ == 0; }

private:
    bool beyondAscii_ = false;
    bool valid_ = true;
    int pending_ = 0;      // continuation bytes still due
    unsigned lowest_ = 0x80;  // range of the next continuation byte
    unsigned highest_ = 0xBF;
};

}  // namespace core
