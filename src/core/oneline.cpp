#include "core/oneline.h"

namespace core {
namespace {

// cp936 bytes and UTF-16 units alike: CR and LF never occur inside a double-byte character.
template <class String, class View>
String onOneLine(View text) {
    using Unit = typename String::value_type;
    const Unit cr(u'\r'), lf(u'\n');
    String out;
    out.reserve(text.size());
    for (decltype(text.size()) i = 0; i < text.size(); ++i) {
        if (text[i] == cr || text[i] == lf) {
            if (text[i] == cr && i + 1 < text.size() && text[i + 1] == lf) ++i;
            out.push_back(Unit(u' '));
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::string OnOneLine(std::string_view text) { return onOneLine<std::string>(text); }
QString OnOneLine(const QString& text) { return onOneLine<QString>(QStringView(text)); }

}  // namespace core
