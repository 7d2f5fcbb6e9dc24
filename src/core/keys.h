#pragma once
// The 27 keys of section canshu, in the order the dialog saves them.
#include <array>
#include <string_view>

namespace core {

enum class ValueForm { Integer, Pixels, Points, Colour, FontFace, Path, YesNo, OnOff, Text };

struct SettingKey {
    std::string_view name;
    ValueForm form;
};

inline constexpr std::array<SettingKey, 27> kSaveOrder{{
    {"zhubiaoti_juzhong", ValueForm::YesNo},
    {"beijing_pic", ValueForm::Path},
    {"cansaiduibeijing_pic", ValueForm::Path},
    {"Pic_height", ValueForm::Pixels},
    {"Pic_width", ValueForm::Pixels},
    {"Pic1ToPic2_space", ValueForm::Pixels},
    {"Pic1ToPic6_space", ValueForm::Pixels},
    {"Pic1_top", ValueForm::Pixels},
    {"Pic1_left", ValueForm::Pixels},
    {"zhubiaoti_caption", ValueForm::Text},
    {"zhubiaoti_fontcolor", ValueForm::Colour},
    {"zhubiaoti_fontsize", ValueForm::Points},
    {"zhubiaoti_fontname", ValueForm::FontFace},
    {"zhubiaoti_top", ValueForm::Pixels},
    {"zhubiaoti_left", ValueForm::Pixels},
    {"cansaidui_count", ValueForm::Text},
    {"duiming_fontcolor", ValueForm::Colour},
    {"duiming_fontsize", ValueForm::Points},
    {"duiming_fontname", ValueForm::FontFace},
    {"chushifenzhi", ValueForm::Integer},
    {"jiajianfenzhi", ValueForm::Integer},
    {"fenzhi_fontcolor", ValueForm::Colour},
    {"fenzhi_fontsize", ValueForm::Points},
    {"fenzhi_fontname", ValueForm::FontFace},
    {"jiafenyinxiao", ValueForm::Path},
    {"jianfenyinxiao", ValueForm::Path},
    {"kaiqiyinxiao", ValueForm::OnOff},
}};

}  // namespace core
