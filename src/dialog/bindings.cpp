/*
 * Ties each settings key to its dialog control and turns the control's state into the text stored
 * under that key. Bindings copies pointers out of Controls, so the controls must exist before it
 * is called and outlive the table. A row's conversion tells ValueOf which widget class to expect,
 * so the two must be changed together.
 */
#include "dialog/bindings.h"

#include <QLineEdit>

#include "core/ansi.h"
#include "core/keys.h"
#include "dialog/controls.h"
#include "dialog/controltext.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/fontpicker.h"
#include "widgets/spinner.h"

namespace dialog {
namespace {

// Leading and trailing bytes 0 to 32 removed.
std::string trimmed(const std::string& text) {
    // The unsigned casts matter: where char is signed, the bytes of a Chinese character would be
    // negative and count as blanks. A text of blanks alone makes begin meet end and gives an empty
    // string.
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

std::array<Binding, 28> Bindings(const Controls& c) {
    using C = Conversion;
    // The array size is fixed, so a row removed without lowering 28 would leave an empty binding
    // with a null control at the end.
    return {{
        {core::key::beijing_pic, C::Text, c.backgroundPicture},
        {core::key::cansaiduibeijing_pic, C::Text, c.tilePicture},
        {core::key::Pic_height, C::Integer, c.tileHeight},
        {core::key::Pic_width, C::Integer, c.tileWidth},
        {core::key::Pic1ToPic2_space, C::Integer, c.columnGap},
        {core::key::Pic1ToPic6_space, C::Integer, c.rowGap},
        {core::key::Pic1_top, C::Integer, c.firstTileTop},
        {core::key::Pic1_left, C::Integer, c.firstTileLeft},
        {core::key::zhubiaoti_caption, C::Text, c.titleText},
        {core::key::zhubiaoti_fontcolor, C::Colour, c.titleColour},
        {core::key::zhubiaoti_fontsize, C::Integer, c.titleSize},
        {core::key::zhubiaoti_fontname, C::FontName, c.titleFont},
        {core::key::zhubiaoti_top, C::Integer, c.titleTop},
        {core::key::zhubiaoti_left, C::Integer, c.titleLeft},
        {core::key::zhubiaoti_juzhong, C::YesNo, c.titleCentred},
        {core::key::cansaidui_count, C::TrimmedText, c.teamCount},
        {core::key::duiming_fontcolor, C::Colour, c.nameColour},
        {core::key::duiming_fontsize, C::Integer, c.nameSize},
        {core::key::duiming_fontname, C::FontName, c.nameFont},
        {core::key::chushifenzhi, C::TrimmedText, c.initialScore},
        {core::key::jiajianfenzhi, C::TrimmedText, c.scoreStep},
        {core::key::fenzhi_fontcolor, C::Colour, c.scoreColour},
        {core::key::fenzhi_fontsize, C::Integer, c.scoreSize},
        {core::key::fenzhi_fontname, C::FontName, c.scoreFont},
        {core::key::jiafenyinxiao, C::Text, c.addSound},
        {core::key::jianfenyinxiao, C::Text, c.subtractSound},
        {core::key::kaiqiyinxiao, C::OnOff, c.soundOn},
        {core::key::zidong_shiying, C::OnOff, c.autoLayout, true},
    }};
}

std::optional<std::string> ValueOf(const Binding& b) {
    using C = Conversion;
    switch (b.conversion) {
    // Blanks at the ends are kept here. The control must have a text field, because AnsiText
    // dereferences what TextFieldOf returns.
    case C::Text: return AnsiText(TextFieldOf(b.control));
    case C::TrimmedText: {
        const auto text = AnsiText(TextFieldOf(b.control));
        // Passing on the missing value lets the caller tell text without a cp936 form from an
        // empty field.
        if (!text) return std::nullopt;
        return trimmed(*text);
    }
    // These casts are unchecked: a row that pairs Integer with anything but a Spinner compiles and
    // is undefined behaviour when read.
    case C::Integer: return std::to_string(static_cast<widgets::Spinner*>(b.control)->value());
    case C::Colour: return std::to_string(static_cast<widgets::ColorPicker*>(b.control)->value());
    case C::FontName: return core::toAnsiExact(static_cast<widgets::FontPicker*>(b.control)->fontName());
    case C::YesNo: return std::string(static_cast<widgets::CheckBox*>(b.control)->isChecked() ? core::kYes : core::kNo);
    case C::OnOff: return std::string(static_cast<widgets::CheckBox*>(b.control)->isChecked() ? "1" : "0");
    }
    return std::nullopt;
}

}  // namespace dialog
