#pragma once
// The settings dialog, created hidden at start-up; its constructor runs loadFiles.
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/filedialogs.h"

class QGroupBox;
class QScreen;
class QLabel;
class QLineEdit;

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

class QScreen;
class QScrollArea;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    // What a successful save does to start the program anew from the saved files: returns
    // whether the new instance started. Unset: start the executable and end this one.
    void setRestart(std::function<bool()> restart) { restart_ = std::move(restart); }

    // Controls.
    QGroupBox *titleGroup, *teamsGroup, *scoresGroup, *layoutGroup, *soundsGroup;
    widgets::Button* saveButton;
    widgets::Button* fitToScreenButton;  // 适应屏幕
    widgets::Spinner *titleSize, *titleTop, *titleLeft, *nameSize, *scoreSize, *tileHeight,
        *tileWidth, *columnGap, *rowGap, *firstTileTop, *firstTileLeft;
    widgets::ColorPicker *titleColour, *nameColour, *scoreColour;
    widgets::FontPicker *titleFont, *nameFont, *scoreFont;
    widgets::ButtonEdit *backgroundPicture, *tilePicture, *addSound, *subtractSound;
    std::array<widgets::LabeledEdit*, 11> teamNames{};  // by slot, [1] .. [10]; [0] unused
    QLineEdit* titleText;
    widgets::ComboBox *teamCount, *initialScore, *scoreStep;
    widgets::CheckBox *titleCentred, *soundOn;
    QLabel *titleTextLabel, *titleColourLabel, *titleSizeLabel, *titleFontLabel, *titleTopLabel,
        *titleLeftLabel, *teamCountLabel, *nameColourLabel, *nameSizeLabel, *nameFontLabel,
        *initialScoreLabel, *scoreStepLabel, *scoreColourLabel, *scoreSizeLabel, *scoreFontLabel,
        *backgroundPictureLabel, *tilePictureLabel, *tileHeightLabel, *tileWidthLabel, *columnGapLabel,
        *rowGapLabel, *firstTileTopLabel, *firstTileLeftLabel, *addSoundLabel, *subtractSoundLabel;
    std::vector<std::string> teamNameLines;  // the team-name lines, never shown
    widgets::OpenFileOptions pictureDialog;
    widgets::OpenFileOptions soundDialog;

    // Handlers.
    void loadFiles();
    void fillNameFields();
    void applyTeamCount();
    void emptyNameField(int slot);
    void pickFile(int field);
    void followTitleCentring();
    void save();
    void fitToScreen();

    // Shows the dialog modally over `owner`, centred on its screen; 适应屏幕 fits `boardScreen`.
    int openOver(QWidget* owner, QScreen* boardScreen);

    void setVisible(bool visible) override;

    // How a control's value is read from and written to its key.
    enum class Conversion { Text, Integer, Colour, FontName, YesNo, OnOff, TrimmedText };
    struct Binding {
        std::string_view key;
        Conversion conversion;
        QWidget* control;
    };
    // The 27 keys in loading order; saving writes zhubiaoti_juzhong first, then the others
    // in this order.
    std::array<Binding, 27> bindings() const;

    // What a control writes under its key, or nothing when its text has no cp936 form.
    static std::optional<std::string> valueOf(const Binding& b);

    // The cp936 text a text control holds, or nothing when a character has no cp936 form.
    // A text put in by setAnsiText and left alone gives back the very bytes put in.
    static std::optional<std::string> ansiText(const QLineEdit* field);
    static void setAnsiText(QLineEdit* field, const std::string& bytes);
    // The text field of a text field, file field or combo box; null for other controls.
    static QLineEdit* textFieldOf(QWidget* control);

protected:
    // Escape does not close the dialog: only its close button or the system's close keystroke.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<bool()> restart_;
    void createControls();
    void setUpTabOrder();
    void connectHandlers();
    void centreOnScreen();
    void scrollOnSmallScreen();
    QScreen* dialogScreen() const;
    QScrollArea* scroll_ = nullptr;  // made only on a screen too small for the dialog
    QScreen* boardScreen() const;  // the screen the board is on
    // The caption of a text control's label, for messages about it.
    QString fieldName(const QWidget* control) const;
    bool shownBefore_ = false;
    // Where it is shown and what it fits, as the last opening said; else its parent's screen.
    QPointer<QWidget> owner_;
    QPointer<QScreen> boardScreen_;
    // The key at which loading ended early, if it did; how many bindings it loaded; and
    // what each control held once loading was over, to tell the operator's changes.
    std::optional<std::string_view> loadEnd_;
    size_t loadedCount_ = 0;
    std::vector<std::optional<std::string>> loadedValues_;
};
