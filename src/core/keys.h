#pragma once
// The 28 keys of section canshu, in the order the dialog saves them: the one table of
// keys that the board, the dialog and the fuzz targets read. zidong_shiying came last, after
// files without it: an absent one is left out of a save that does not change it.
#include <array>
#include <string_view>

namespace core {

// Every key by its own name, so that a misspelt key does not compile.
namespace key {
inline constexpr std::string_view zhubiaoti_juzhong = "zhubiaoti_juzhong";
inline constexpr std::string_view beijing_pic = "beijing_pic";
inline constexpr std::string_view cansaiduibeijing_pic = "cansaiduibeijing_pic";
inline constexpr std::string_view Pic_height = "Pic_height";
inline constexpr std::string_view Pic_width = "Pic_width";
inline constexpr std::string_view Pic1ToPic2_space = "Pic1ToPic2_space";
inline constexpr std::string_view Pic1ToPic6_space = "Pic1ToPic6_space";
inline constexpr std::string_view Pic1_top = "Pic1_top";
inline constexpr std::string_view Pic1_left = "Pic1_left";
inline constexpr std::string_view zhubiaoti_caption = "zhubiaoti_caption";
inline constexpr std::string_view zhubiaoti_fontcolor = "zhubiaoti_fontcolor";
inline constexpr std::string_view zhubiaoti_fontsize = "zhubiaoti_fontsize";
inline constexpr std::string_view zhubiaoti_fontname = "zhubiaoti_fontname";
inline constexpr std::string_view zhubiaoti_top = "zhubiaoti_top";
inline constexpr std::string_view zhubiaoti_left = "zhubiaoti_left";
inline constexpr std::string_view cansaidui_count = "cansaidui_count";
inline constexpr std::string_view duiming_fontcolor = "duiming_fontcolor";
inline constexpr std::string_view duiming_fontsize = "duiming_fontsize";
inline constexpr std::string_view duiming_fontname = "duiming_fontname";
inline constexpr std::string_view chushifenzhi = "chushifenzhi";
inline constexpr std::string_view jiajianfenzhi = "jiajianfenzhi";
inline constexpr std::string_view fenzhi_fontcolor = "fenzhi_fontcolor";
inline constexpr std::string_view fenzhi_fontsize = "fenzhi_fontsize";
inline constexpr std::string_view fenzhi_fontname = "fenzhi_fontname";
inline constexpr std::string_view jiafenyinxiao = "jiafenyinxiao";
inline constexpr std::string_view jianfenyinxiao = "jianfenyinxiao";
inline constexpr std::string_view kaiqiyinxiao = "kaiqiyinxiao";
inline constexpr std::string_view zidong_shiying = "zidong_shiying";
}  // namespace key

// Tells the kind of value, not which setting it is: eight keys share Pixels, while YesNo and OnOff
// have one key each and stay separate forms.
enum class ValueForm { Integer, Pixels, Points, Colour, FontFace, Path, YesNo, OnOff, Text };

// The two values of the yes/no form, "是" and "否" in cp936; any other text means neither.
inline constexpr std::string_view kYes = "\xCA\xC7";
// Like kYes, given as byte escapes, so the value does not depend on the encoding of the source
// file. TitleRuleFor compares whole strings, so even one added blank matches neither.
inline constexpr std::string_view kNo = "\xB7\xF1";

struct SettingKey {
    std::string_view name;
    ValueForm form;
};

inline constexpr std::array<SettingKey, 28> kSaveOrder{{
    {key::zhubiaoti_juzhong, ValueForm::YesNo},
    {key::beijing_pic, ValueForm::Path},
    {key::cansaiduibeijing_pic, ValueForm::Path},
    {key::Pic_height, ValueForm::Pixels},
    {key::Pic_width, ValueForm::Pixels},
    {key::Pic1ToPic2_space, ValueForm::Pixels},
    {key::Pic1ToPic6_space, ValueForm::Pixels},
    {key::Pic1_top, ValueForm::Pixels},
    {key::Pic1_left, ValueForm::Pixels},
    {key::zhubiaoti_caption, ValueForm::Text},
    {key::zhubiaoti_fontcolor, ValueForm::Colour},
    {key::zhubiaoti_fontsize, ValueForm::Points},
    {key::zhubiaoti_fontname, ValueForm::FontFace},
    {key::zhubiaoti_top, ValueForm::Pixels},
    {key::zhubiaoti_left, ValueForm::Pixels},
    {key::cansaidui_count, ValueForm::Text},
    {key::duiming_fontcolor, ValueForm::Colour},
    {key::duiming_fontsize, ValueForm::Points},
    {key::duiming_fontname, ValueForm::FontFace},
    {key::chushifenzhi, ValueForm::Integer},
    {key::jiajianfenzhi, ValueForm::Integer},
    {key::fenzhi_fontcolor, ValueForm::Colour},
    {key::fenzhi_fontsize, ValueForm::Points},
    {key::fenzhi_fontname, ValueForm::FontFace},
    {key::jiafenyinxiao, ValueForm::Path},
    {key::jianfenyinxiao, ValueForm::Path},
    {key::kaiqiyinxiao, ValueForm::OnOff},
    {key::zidong_shiying, ValueForm::OnOff},
}};

}  // namespace core
