#pragma once
// The settings dialog's controls as designed: every place, size, caption and tab stop. Each
// control's object name is its member's name here; a label's is its control's name and "Label".
#include <QString>
#include <array>
#include <vector>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace widgets {
class Button;
class ButtonEdit;
class CheckBox;
class ColorPicker;
class ComboBox;
class FontPicker;
class LabeledEdit;
class Spinner;
}  // namespace widgets

namespace dialog {

struct Controls {
    QGroupBox* titleGroup = nullptr;   // 主标题设置
    QGroupBox* teamsGroup = nullptr;   // 参赛队设置
    QGroupBox* scoresGroup = nullptr;  // 分值设置
    QGroupBox* layoutGroup = nullptr;  // 界面设置
    QGroupBox* soundsGroup = nullptr;  // 音效设置
    widgets::Button* saveButton = nullptr;
    widgets::Button* fitToScreenButton = nullptr;  // 适应屏幕
    widgets::CheckBox* autoLayout = nullptr;       // 启动时自动适应屏幕 (zidong_shiying)

    // The title.
    QLineEdit* titleText = nullptr;
    widgets::ColorPicker* titleColour = nullptr;
    widgets::Spinner* titleSize = nullptr;
    widgets::FontPicker* titleFont = nullptr;
    widgets::Spinner* titleTop = nullptr;
    widgets::Spinner* titleLeft = nullptr;
    widgets::CheckBox* titleCentred = nullptr;
    // The teams.
    widgets::ComboBox* teamCount = nullptr;
    std::array<widgets::LabeledEdit*, 11> teamNames{};  // by slot, [1] .. [10]; [0] unused
    widgets::ColorPicker* nameColour = nullptr;
    widgets::Spinner* nameSize = nullptr;
    widgets::FontPicker* nameFont = nullptr;
    // The scores.
    widgets::ComboBox* initialScore = nullptr;
    widgets::ComboBox* scoreStep = nullptr;
    widgets::ColorPicker* scoreColour = nullptr;
    widgets::Spinner* scoreSize = nullptr;
    widgets::FontPicker* scoreFont = nullptr;
    // The pictures and the grid.
    widgets::ButtonEdit* backgroundPicture = nullptr;
    widgets::ButtonEdit* tilePicture = nullptr;
    widgets::Spinner* tileHeight = nullptr;
    widgets::Spinner* tileWidth = nullptr;
    widgets::Spinner* columnGap = nullptr;
    widgets::Spinner* rowGap = nullptr;
    widgets::Spinner* firstTileTop = nullptr;
    widgets::Spinner* firstTileLeft = nullptr;
    // The sounds.
    widgets::ButtonEdit* addSound = nullptr;
    widgets::ButtonEdit* subtractSound = nullptr;
    widgets::CheckBox* soundOn = nullptr;

    std::vector<QLabel*> labels;  // the labels in front of the controls, not the name fields'
};

// Makes the controls on `dialog`, whose font they measure their labels in, and links them
// into the focus chain: the save button first, then each group box's controls.
Controls CreateControls(QDialog& dialog);

// The caption of a control's label without its trailing blanks and colon, for messages.
QString FieldName(const Controls& controls, const QWidget* control);

}  // namespace dialog
