#pragma once
// The settings dialog, created hidden at start-up; its constructor runs FormCreate.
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

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    // What a successful save does to start the program anew from the saved files: returns
    // whether the new instance started. Unset: start the executable and end this one.
    void setRestart(std::function<bool()> restart) { restart_ = std::move(restart); }

    // Controls.
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5;
    widgets::Button* RzButton1;
    widgets::Button* RzButton2;  // 适应屏幕
    widgets::Spinner *RzSpinner1, *RzSpinner2, *RzSpinner3, *RzSpinner4, *RzSpinner5,
        *RzSpinner6, *RzSpinner7, *RzSpinner8, *RzSpinner9, *RzSpinner10, *RzSpinner11;
    widgets::ColorPicker *RzColorEdit1, *RzColorEdit2, *RzColorEdit3;
    widgets::FontPicker *RzFontComboBox1, *RzFontComboBox2, *RzFontComboBox3;
    widgets::ButtonEdit *RzButtonEdit1, *RzButtonEdit2, *RzButtonEdit3, *RzButtonEdit4;
    std::array<widgets::LabeledEdit*, 11> LabeledEdit{};  // [1] .. [10], [0] unused
    QLineEdit* Edit1;
    widgets::ComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    widgets::CheckBox *CheckBox1, *CheckBox2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18,
        *Label19, *Label20, *Label21, *Label22, *Label23, *Label24, *Label25;
    std::vector<std::string> Memo1;  // the team-name lines, never shown
    widgets::OpenFileOptions OpenPictureDialog1;
    widgets::OpenFileOptions OpenDialog1;

    // Handlers.
    void FormCreate();
    void FormShow();
    void ComboBox1Change();
    void LabeledEditClick(int slot);
    void RzButtonEditButtonClick(int field);
    void CheckBox1Click();
    void RzButton1Click();
    void RzButton2Click();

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
    void fitScreen();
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
