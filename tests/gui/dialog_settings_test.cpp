// Loading the two files into the settings dialog, and saving them back with the restart.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "dialog/settingsdialog.h"
#include "core/ansi.h"
#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/filedialogs.h"
#include "widgets/fontpicker.h"
#include "widgets/labelededit.h"
#include "widgets/spinner.h"
#include "core/system.h"
#include "core/keys.h"
#include "core/settings.h"
#include "dialog_controls.h"
#include "support/gui_support.h"

namespace {

// Picks the file in the field's own file dialog, as the operator does.
void pickFile(widgets::ButtonEdit* field, const QString& file) {
    // The hook acts on the file dialog once that is open, so it has to be set before the action is
    // triggered. accept() is protected in QFileDialog and public in QDialog, hence the cast; the
    // call is virtual and still runs the file dialog's own version.
    widgets::SetFileDialogHookForTesting([file](QFileDialog& d) {
        d.selectFile(file);
        static_cast<QDialog&>(d).accept();
    });
    field->lookupAction()->trigger();
    // The dialog has come and gone by the time trigger() returns. Clearing the hook keeps this
    // file from being picked in a later dialog.
    widgets::SetFileDialogHookForTesting({});
}

// Turns UTF-8 source text into the byte form the program's files hold, so that expected file
// contents can be compared byte for byte.
std::string A(const char* utf8) { return core::toAnsi(QString::fromUtf8(utf8)); }

// An installed font, named as the font pickers list it.
std::string installedFont() {
    // The two wanted names are plain ASCII, so they are returned without conversion. The dialog
    // marks a font that is not installed with a suffix, so the ordinary values need a font that is
    // really there.
    const QStringList families = QFontDatabase::families();
    for (const char* wanted : {"DejaVu Sans", "WenQuanYi Micro Hei"})
        if (families.contains(wanted)) return wanted;
    // value(0) gives an empty string instead of reading out of range when the system lists no
    // fonts.
    return core::toAnsi(families.value(0));
}

using Values = std::map<std::string, std::optional<std::string>>;

// A complete settings file, as the dialog's save writes one.
Values completeValues() {
    // The same installed font serves all three font keys. The order of the entries below does not
    // matter: a map sorts by key, and iniText puts the lines into the order of the file.
    const std::string font = installedFont();
    return {
        {"zhubiaoti_juzhong", A("否")},
        {"beijing_pic", A("/srv/比赛 图片/背景.jpg")},
        {"cansaiduibeijing_pic", A("pic/01.png")},
        {"Pic_height", "262"},
        {"Pic_width", "192"},
        {"Pic1ToPic2_space", "26"},
        {"Pic1ToPic6_space", "23"},
        {"Pic1_top", "106"},
        {"Pic1_left", "64"},
        {"zhubiaoti_caption", A("知识竞赛 第一场")},
        {"zhubiaoti_fontcolor", "255"},
        {"zhubiaoti_fontsize", "40"},
        {"zhubiaoti_fontname", font},
        {"zhubiaoti_top", "24"},
        {"zhubiaoti_left", "448"},
        {"cansaidui_count", "6"},
        {"duiming_fontcolor", "16777215"},
        {"duiming_fontsize", "30"},
        {"duiming_fontname", font},
        {"chushifenzhi", "100"},
        {"jiajianfenzhi", "5"},
        {"fenzhi_fontcolor", "1234567"},
        {"fenzhi_fontsize", "48"},
        {"fenzhi_fontname", font},
        {"jiafenyinxiao", A("yx/加分.wav")},
        {"jianfenyinxiao", A("yx/减分.wav")},
        {"kaiqiyinxiao", "1"},
    };
}

// Builds the exact text expected in opt.ini. The order comes from kSaveOrder, so a key that is not
// listed there is silently left out. A value of nullopt gives no line at all, while an empty
// string gives a line ending in "=": Pic_height set to nullopt leaves no trace, fenzhi_fontname
// set to "" gives "fenzhi_fontname=".
std::string iniText(const Values& values) {
    std::string text = "[canshu]\r\n";
    for (const core::SettingKey& k : core::kSaveOrder) {
        const auto it = values.find(std::string(k.name));
        if (it != values.end() && it->second) text += std::string(k.name) + "=" + *it->second + "\r\n";
    }
    return text;
}

// Each name becomes one line ended by CR LF, the last one included. An empty name is still a line,
// which keeps the names after it in their places.
std::string namesText(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += A(line) + "\r\n";
    return text;
}

// The fourth name is empty and the fifth is two blanks, so a load or save that skipped or trimmed
// such lines would shift or change the others. The text is built before main() runs, so the
// conversion has to work without a QApplication.
const std::string kTenNames = namesText({"星火队", "雄鹰队", "飞龙队", "", "  ", "凌云队", "启航队",
                                         "智慧队", "先锋队", "探索队"});

using guitest::Boxes;

// Runs a real SettingsDialog on files in a program folder made for the test. Restarting and ending
// the program are replaced by hooks that only record, and message boxes are collected in boxes. A
// test calls open() or create() first, since save() uses the controls these set.
class DialogSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes the place of starting a new instance. It reads both files and counts the boxes at
        // the moment of the call, so a test can tell that the files were written and the message
        // shown before the restart, not merely by the end of the save. Its result is
        // startSucceeds, which a test sets to false to play a failed start.
        core::SetProgramStarterForTesting([this](const QString& program) {
            started.push_back(program);
            iniWhenStarted = folder.readBytes("opt/opt.ini");
            namesWhenStarted = folder.readBytes("opt/dm.txt");
            boxesWhenStarted = boxes.texts().size();
            return startSucceeds;
        });
        // Ending is only counted, so the test process goes on and can look at the dialog
        // afterwards.
        core::SetEndApplicationForTesting([this] { ++ended; });
    }
    // Both hooks capture this fixture, so they must be gone before it is destroyed; a later call
    // would reach a dead object.
    void TearDown() override {
        core::SetProgramStarterForTesting({});
        core::SetEndApplicationForTesting({});
    }

    // Writes the files and creates the dialog, which loads them; its controls.
    const dialogtest::Controls& open(const Values& values, std::optional<std::string> names = kTenNames) {
        // The files have to be in place before create(), because the dialog reads them while it is
        // being made and shown. Passing nullopt for the names removes dm.txt, which differs from
        // passing an empty file.
        folder.writeBytes("opt/opt.ini", iniText(values));
        if (names) folder.writeBytes("opt/dm.txt", *names);
        else folder.remove("opt/dm.txt");
        return create();
    }
    // Makes a dialog from whatever files lie in the folder now; tests that need file text open()
    // cannot build write it themselves and call this. The returned reference points into the
    // controls member, so the next call replaces what it refers to.
    const dialogtest::Controls& create() {
        // The new dialog is built before the assignment deletes the previous one, so for a moment
        // two exist when a test opens several in turn.
        form = std::make_unique<SettingsDialog>();
        form->show();
        return controls.emplace(*form);
    }
    // click() runs the whole save before it returns, message boxes and the restart hook included,
    // so results can be checked on the next line.
    void save() { controls->saveButton->click(); }
    // Asks the program's own reader, so the result is the value as the next start would see it,
    // not the raw bytes of the line.
    std::string saved(const char* key) { return core::ReadSetting(key); }

    // Members are destroyed in reverse order, so the controls and the dialog go before the boxes
    // and the folder they work with. Keep form declared after these two.
    guitest::ProgramFolderFixture folder;
    Boxes boxes;
    std::unique_ptr<SettingsDialog> form;
    std::optional<dialogtest::Controls> controls;
    std::vector<QString> started;
    std::string iniWhenStarted, namesWhenStarted;
    size_t boxesWhenStarted = 0;
    bool startSucceeds = true;
    int ended = 0;
};

// Saving what was just loaded must give the same bytes back. The second set of values takes the
// other side of both switches, centring and sound, and a count of two digits.
TEST_F(DialogSettings, CompleteFilesRoundTripUnchangedAndTheProgramRestarts) {
    Values centred = completeValues();
    centred["zhubiaoti_juzhong"] = A("是");
    centred["kaiqiyinxiao"] = "0";
    centred["cansaidui_count"] = "10";
    for (const Values& values : {completeValues(), centred}) {
        // Because iniText follows the save order, this one text serves both as the input and as
        // the expected result.
        const std::string ini = iniText(values);
        open(values);
        save();
        EXPECT_EQ(folder.readBytes("opt/opt.ini"), ini);
        EXPECT_EQ(folder.readBytes("opt/dm.txt"), kTenNames);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("保存成功，软件即将重启！"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("岚朔记分牌"));
        // The new instance starts from the written files, after the message was closed.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0], core::ExecutablePath());
        EXPECT_EQ(iniWhenStarted, ini);
        EXPECT_EQ(namesWhenStarted, kTenNames);
        EXPECT_EQ(boxesWhenStarted, 1u);
        EXPECT_EQ(ended, 1);
        // The checks above count exactly one message, one start and one ending per save, so the
        // records must be emptied before the next round.
        boxes.clear();
        started.clear();
        ended = 0;
    }
}

// The values differ from control to control wherever two could be mixed up, such as 255 for the
// title's colour and 1234567 for the score's, so a value put into the wrong control shows.
TEST_F(DialogSettings, LoadingPutsEachValueIntoItsControl) {
    const dialogtest::Controls& f = open(completeValues());
    EXPECT_EQ(f.backgroundPicture->text(), QStringLiteral("/srv/比赛 图片/背景.jpg"));
    EXPECT_EQ(f.tileHeight->value(), 262);
    EXPECT_EQ(f.rowGap->value(), 23);
    EXPECT_EQ(f.firstTileLeft->value(), 64);
    EXPECT_EQ(f.titleText->text(), QStringLiteral("知识竞赛 第一场"));
    EXPECT_EQ(f.titleColour->value(), 255);
    EXPECT_EQ(f.scoreColour->value(), 1234567);
    EXPECT_EQ(f.titleFont->fontName(), core::fromAnsi(installedFont()));
    EXPECT_EQ(f.titleLeft->value(), 448);
    // The left position can be edited only while centring is off, which is what the stored "否"
    // asks for.
    EXPECT_TRUE(f.titleLeft->isEnabled());
    EXPECT_FALSE(f.titleCentred->isChecked());
    EXPECT_TRUE(f.soundOn->isChecked());
    EXPECT_EQ(f.teamCount->text(), "6");
    EXPECT_EQ(f.initialScore->text(), "100");
    EXPECT_EQ(f.subtractSound->text(), QStringLiteral("yx/减分.wav"));
    // The count was set by the program: the slot map has not run.
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(f.teamNames[n]->isEnabled()) << n;
    EXPECT_EQ(f.teamNames[1]->text(), QStringLiteral("星火队"));
    // The empty fourth line and the blanks of the fifth arrive as they stand, and the tenth name
    // is still in the tenth field.
    EXPECT_EQ(f.teamNames[4]->text(), QString());
    EXPECT_EQ(f.teamNames[5]->text(), QStringLiteral("  "));
    EXPECT_EQ(f.teamNames[10]->text(), QStringLiteral("探索队"));
}

// One stored value changed: what the dialog shows and what saving then writes.
TEST_F(DialogSettings, StoredValuesAreShownAndSavedByTheirRules) {
    // Each case replaces one stored value, checks the control, then checks what a save without
    // edits writes. The two can differ: 1500 is shown and written as 1000, and $64 is read as
    // hexadecimal, 6 * 16 + 4 = 100, and written in decimal. Quotes around a stored value let its
    // outer blanks survive reading: " 6" is shown with the blank and written as 6. A stored value
    // of nullopt means the key has no line.
    const struct Case {
        const char* what;
        const char* key;
        std::optional<std::string> stored;
        std::function<void(const dialogtest::Controls&)> check;
        std::string written;
    } cases[] = {
        {"spinner above its range", "Pic_height", "1500",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.tileHeight->value(), 1000); }, "1000"},
        {"spinner below its range", "zhubiaoti_fontsize", "-5",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.titleSize->value(), 0); }, "0"},
        {"hexadecimal integer", "Pic_width", "$64",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.tileWidth->value(), 100); }, "100"},
        {"font not installed", "zhubiaoti_fontname", A("微软雅黑"),
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.titleFont->currentText(), QStringLiteral("微软雅黑（未安装）")); },
         A("微软雅黑")},
        {"font not installed, ASCII", "zhubiaoti_fontname", "No Such Font Face",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.titleFont->currentText(), QStringLiteral("No Such Font Face（未安装）")); },
         "No Such Font Face"},
        {"font missing", "fenzhi_fontname", std::nullopt,
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.scoreFont->currentIndex(), -1); }, ""},
        {"font in other letter case", "duiming_fontname", "dEJAVU sANS",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.nameFont->fontName(), "DejaVu Sans"); }, "DejaVu Sans"},
        {"colour outside the palette", "duiming_fontcolor", "1234567",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.nameColour->value(), 1234567); }, "1234567"},
        {"colour beyond 24 bits", "zhubiaoti_fontcolor", "-16777201",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.titleColour->value(), -16777201); }, "-16777201"},
        {"sound switch neither 1 nor 0", "kaiqiyinxiao", "yes",
         [](const dialogtest::Controls& f) { EXPECT_FALSE(f.soundOn->isChecked()); }, "0"},
        {"centring yes", "zhubiaoti_juzhong", A("是"),
         [](const dialogtest::Controls& f) {
             // Centring decides the position, so the stored left value is kept but its field is
             // locked.
             EXPECT_TRUE(f.titleCentred->isChecked());
             EXPECT_FALSE(f.titleLeft->isEnabled());
         },
         A("是")},
        {"centring neither yes nor no", "zhubiaoti_juzhong", "yes",
         [](const dialogtest::Controls& f) {
             // Only "是" switches centring on. Anything else counts as no, and the save then writes
             // a proper "否" in its place.
             EXPECT_FALSE(f.titleCentred->isChecked());
             EXPECT_TRUE(f.titleLeft->isEnabled());
         },
         A("否")},
        {"count with a leading blank", "cansaidui_count", "\" 6\"",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.teamCount->text(), " 6"); }, "6"},
        {"count not a number", "cansaidui_count", "abc",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.teamCount->text(), "abc"); }, "abc"},
        {"score with blanks around", "chushifenzhi", "\" 100 \"",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.initialScore->text(), " 100 "); }, "100"},
        {"step with a tab and a control byte", "jiajianfenzhi", "\"\t5\x01\"",
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.scoreStep->text(), "\t5\x01"); }, "5"},
        {"missing path", "beijing_pic", std::nullopt,
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.backgroundPicture->text(), "beijing_pic"); }, "beijing_pic"},
        {"missing caption", "zhubiaoti_caption", std::nullopt,
         [](const dialogtest::Controls& f) { EXPECT_EQ(f.titleText->text(), "zhubiaoti_caption"); }, "zhubiaoti_caption"},
        {"bytes that are no cp936 text", "jiafenyinxiao", "yx/\x81.wav",
         [](const dialogtest::Controls&) {}, "yx/\x81.wav"},
    };
    // Every round gets fresh files and a new dialog, so no case sees the leftovers of the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Values values = completeValues();
        // This case can only pass where DejaVu Sans is installed, because it expects the stored
        // name to be matched without regard to letter case and then written in the installed
        // spelling.
        if (std::string(c.key) == "duiming_fontname" && installedFont() != "DejaVu Sans") continue;
        // Assigning nullopt keeps the key in the map but without a value, and iniText then writes
        // no line for it.
        values[c.key] = c.stored;
        const dialogtest::Controls& f = open(values);
        c.check(f);
        save();
        // For the missing path and caption the expected text is the key's own name, since that is
        // what reading an absent key returns; the save then stores it as an ordinary value.
        EXPECT_EQ(saved(c.key), c.written);
        EXPECT_EQ(started.size(), 1u);
        // Everything else is written as it was.
        for (const auto& [key, value] : completeValues())
            if (key != c.key) {
                // The value can be dereferenced without a check because completeValues() gives
                // every key one.
                EXPECT_EQ(saved(key.c_str()), *value) << key;
            }
        started.clear();
        boxes.clear();
    }
}

// An absent Pic_height stops the loading of the settings at that key. From there on the controls
// hold designed values, not stored ones, so a save must not write them over good data unless the
// operator changed them.
TEST_F(DialogSettings, AMissingIntegerEndsLoadingWhichTheDialogSaysAndSavingWritesOnlyWhatWasLoadedOrChanged) {
    Values values = completeValues();
    // No line for the key is what makes it unreadable: reading then yields the key's name, which
    // is no integer.
    values["Pic_height"] = std::nullopt;
    const dialogtest::Controls& f = open(values);
    // Said before the dialog shows the designed values from there on, naming the field.
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("设置文件中“参赛队底图的高”的值无法读取，请检查后再保存。")});
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("岚朔记分牌"));
    EXPECT_EQ(f.backgroundPicture->text(), QStringLiteral("/srv/比赛 图片/背景.jpg"));
    EXPECT_EQ(f.tilePicture->text(), "pic/01.png");
    EXPECT_EQ(f.tileWidth->value(), 0);  // after the end: as designed
    // The names are another file: loaded all the same.
    EXPECT_EQ(f.teamNames[1]->text(), QStringLiteral("星火队"));
    EXPECT_EQ(f.teamNames[10]->text(), QStringLiteral("探索队"));
    boxes.clear();

    // Only the title changed: the title and the two loaded keys are written, every other key
    // keeps its text, the absent one stays absent, and the names stay byte for byte.
    f.titleText->setText(QStringLiteral("决赛"));
    save();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("保存成功，软件即将重启！")});
    // The copy still holds nullopt for Pic_height, so comparing the whole file also proves that
    // the save did not add the key.
    Values expected = values;
    expected["zhubiaoti_caption"] = A("决赛");
    EXPECT_EQ(folder.readBytes("opt/opt.ini"), iniText(expected));
    EXPECT_EQ(folder.readBytes("opt/dm.txt"), kTenNames);
    EXPECT_EQ(started.size(), 1u);

    // Each showing says it again; a changed control is written, a changed name writes the names.
    boxes.clear();
    started.clear();
    // Hiding and showing keeps the same dialog object, so f stays valid and its controls keep
    // their contents.
    form->hide();
    form->show();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("设置文件中“参赛队底图的高”的值无法读取，请检查后再保存。")});
    boxes.clear();
    // Both fields lie beyond the point where loading ended. Changing them is what makes them count
    // for the save; their neighbours stay as the file has them.
    f.tileHeight->setValue(300);
    f.scoreColour->setValue(255);
    // One changed name is enough to have all ten written. The fifth, two blanks, must come through
    // that as it was.
    f.teamNames[4]->setText(QStringLiteral("新队"));
    save();
    expected["Pic_height"] = "300";
    expected["fenzhi_fontcolor"] = "255";
    EXPECT_EQ(core::ReadSetting("Pic_height"), "300");
    EXPECT_EQ(core::ReadSetting("fenzhi_fontcolor"), "255");
    // The keys are compared one by one here, not as one text, so the place where the new
    // Pic_height line is put is left open.
    for (const auto& [key, value] : expected)
        if (value) { EXPECT_EQ(core::ReadSetting(key), *value) << key; }
    EXPECT_EQ(folder.readBytes("opt/dm.txt"),
              namesText({"星火队", "雄鹰队", "飞龙队", "新队", "  ", "凌云队", "启航队", "智慧队", "先锋队", "探索队"}));
}

// After a broken load, a save with no edits must neither fill in designed values nor reshape the
// names file. This differs from a complete load, after which the names are always written out as
// ten lines.
TEST_F(DialogSettings, ATornFileLoadsWhatItHoldsAndAnUnchangedSaveLeavesBothFilesWhole) {
    // Cut in the middle of the title's colour: the colour reads as "25", the rest is gone.
    const std::string whole = iniText(completeValues());
    // The key with its equals sign is 20 characters long, so 22 keeps the first two digits of 255.
    // A shortened number is still a valid one, which is why the message names the next key, the
    // title's size, and not the colour.
    const std::string torn = whole.substr(0, whole.find("zhubiaoti_fontcolor=") + 22);
    folder.writeBytes("opt/opt.ini", torn);
    folder.writeBytes("opt/dm.txt", "A\nB\rC\r\n\r\n");  // not as the dialog writes it
    const dialogtest::Controls& f = create();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("设置文件中“主标题大小”的值无法读取，请检查后再保存。")});
    EXPECT_EQ(f.titleColour->value(), 25);
    // LF, CR and CR LF each end a line, so "C" is the third name.
    EXPECT_EQ(f.teamNames[3]->text(), "C");
    boxes.clear();
    save();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("保存成功，软件即将重启！")});
    EXPECT_EQ(folder.readBytes("opt/opt.ini"), torn + "\r\n");  // its last line now ends
    EXPECT_EQ(folder.readBytes("opt/dm.txt"), "A\nB\rC\r\n\r\n");
}

// A refused save must name the field, move the focus there and write nothing. An accepted one
// stores the text as typed apart from outer blanks: "$10" stays "$10" and is not turned into 16,
// and " -20 " becomes "-20". The limit is that of a signed 32-bit number, 2147483647, so
// 2147483648 is one too many.
TEST_F(DialogSettings, StartingScoreAndStepMustBeWholeNumbersByTheBoardsRule) {
    const struct {
        const char* what;
        widgets::ComboBox* dialogtest::Controls::*combo;
        const char* text;
        const char* field;  // empty: accepted
        const char* key;
        const char* written;
    } cases[] = {
        {"a unit after the step", &dialogtest::Controls::scoreStep, "2分", "加减分值", "jiajianfenzhi", nullptr},
        {"a unit after the starting score", &dialogtest::Controls::initialScore, "5分", "初始分值", "chushifenzhi", nullptr},
        {"a fraction", &dialogtest::Controls::scoreStep, "2.5", "加减分值", "jiajianfenzhi", nullptr},
        {"empty", &dialogtest::Controls::initialScore, "  ", "初始分值", "chushifenzhi", nullptr},
        {"beyond 32 bits", &dialogtest::Controls::initialScore, "2147483648", "初始分值", "chushifenzhi", nullptr},
        {"hexadecimal", &dialogtest::Controls::scoreStep, "$10", "", "jiajianfenzhi", "$10"},
        {"negative, blanks around", &dialogtest::Controls::initialScore, " -20 ", "", "chushifenzhi", "-20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const dialogtest::Controls& f = open(completeValues());
        // Taken before the edits, so that the comparison after a refusal is against the file as it
        // was loaded.
        const std::string ini = folder.readBytes("opt/opt.ini");
        (f.*c.combo)->setEditText(QString::fromUtf8(c.text));
        // A second, valid change. If the check ran only after some keys were written, the new
        // title would turn up in the file.
        f.titleText->setText(QStringLiteral("决赛"));
        save();
        if (*c.field) {
            ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("“%1”必须是整数，请修改后再保存。").arg(QString::fromUtf8(c.field))});
            // An editable combo box contains a line edit of its own, so either of the two may be
            // the one reported as having the focus.
            EXPECT_TRUE(form->focusWidget() == f.*c.combo || form->focusWidget() == (f.*c.combo)->lineEdit());
            EXPECT_EQ(folder.readBytes("opt/opt.ini"), ini);
            EXPECT_EQ(folder.readBytes("opt/dm.txt"), kTenNames);
            EXPECT_TRUE(started.empty());
            EXPECT_TRUE(form->isVisible());
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("保存成功，软件即将重启！")});
            EXPECT_EQ(saved(c.key), c.written);
        }
        boxes.clear();
        started.clear();
    }
}

// The dialog has ten name fields whatever the file holds. Missing lines give empty fields, lines
// after the tenth are dropped, and after a complete load the save writes exactly ten lines ended
// by CR LF.
TEST_F(DialogSettings, TeamFilesOfOtherLengthsFillTheFieldsAndSaveTenLines) {
    const struct {
        const char* what;
        std::optional<std::string> file;
        std::vector<const char*> shown;  // fields 1 to 10
        std::string written;
    } cases[] = {
        {"three lines", A("甲\r\n乙\r\n丙\r\n"), {"甲", "乙", "丙", "", "", "", "", "", "", ""},
         namesText({"甲", "乙", "丙", "", "", "", "", "", "", ""})},
        {"three lines ended by LF, CR and CR LF", A("甲\n乙\r丙\r\n"),
         {"甲", "乙", "丙", "", "", "", "", "", "", ""},
         namesText({"甲", "乙", "丙", "", "", "", "", "", "", ""})},
        {"twelve lines", namesText({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}),
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         namesText({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})},
        {"no file", std::nullopt, {"", "", "", "", "", "", "", "", "", ""},
         namesText({"", "", "", "", "", "", "", "", "", ""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const dialogtest::Controls& f = open(completeValues(), c.file);
        // Fields are numbered from 1, the list from 0, so field 1 is compared with shown[0].
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(f.teamNames[n]->text(), QString::fromUtf8(c.shown[size_t(n - 1)])) << n;
        // Loading reached its end: the last setting before the names is in place.
        EXPECT_TRUE(f.soundOn->isChecked());
        save();
        // The size is tested first because && then skips the index into an empty list.
        EXPECT_TRUE(boxes.texts().size() == 1 && boxes.texts()[0] == QStringLiteral("保存成功，软件即将重启！"));
        EXPECT_EQ(folder.readBytes("opt/dm.txt"), c.written);
        boxes.clear();
    }
}

// The settings are written before the names, so a failure at the names leaves the new settings in
// the file. The operator gets the failure message and the program is neither restarted nor ended.
TEST_F(DialogSettings, AWriteProtectedTeamFileSavesEveryKeyButNotTheNames) {
    const dialogtest::Controls& f = open(completeValues());
    // Only the names file is locked; opt.ini beside it stays writable. The case needs a user who
    // is bound by permission bits, which root is not.
    QFile::setPermissions(folder.file("opt/dm.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    f.firstTileLeft->setValue(70);
    f.soundOn->setChecked(false);
    f.teamNames[1]->setText(QStringLiteral("新名字"));
    save();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("保存失败！请重启电脑试试。"));
    EXPECT_EQ(saved("Pic1_left"), "70");
    EXPECT_EQ(saved("kaiqiyinxiao"), "0");
    EXPECT_EQ(folder.readBytes("opt/dm.txt"), kTenNames);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(form->isVisible());
    // The names typed are what the next showing shows.
    form->hide();
    // Names are normally filled again from the file at each showing. After a save that could not
    // write them, the typed ones are kept so that the operator can try once more.
    form->show();
    EXPECT_EQ(f.teamNames[1]->text(), QStringLiteral("新名字"));
    EXPECT_EQ(f.teamNames[2]->text(), QStringLiteral("雄鹰队"));
}

// The folder disappears after loading. The save must report that as an error and not make a new
// folder, nor go on to the restart.
TEST_F(DialogSettings, WithoutTheOptFolderNothingIsCreatedAndTheErrorBoxNamesTheFile) {
    open(completeValues());
    folder.remove("opt");
    save();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("Unable to write to %1.").arg(core::SettingsFilePath()));
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("岚朔记分牌"));
    EXPECT_FALSE(QFile::exists(folder.file("opt")));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(form->isVisible());
}

// The files are stored in cp936, which has neither emoji nor Korean syllables. Such text is
// refused before the first write, since converting it would lose characters.
TEST_F(DialogSettings, TextThatCp936CannotHoldIsRefusedAndNothingIsWritten) {
    const struct {
        const char* what;
        std::function<void(const dialogtest::Controls&)> type;
        const char* field;
    } cases[] = {
        {"title", [](const dialogtest::Controls& f) { f.titleText->setText(QStringLiteral("决赛 😀")); }, "主标题名称"},
        {"team name", [](const dialogtest::Controls& f) { f.teamNames[7]->setText(QStringLiteral("队😀")); }, "第07队名称"},
        {"count", [](const dialogtest::Controls& f) { f.teamCount->setEditText(QStringLiteral("6😀")); }, "参赛队数量"},
        {"sound", [](const dialogtest::Controls& f) { f.addSound->setText(QStringLiteral("yx/😀.wav")); }, "加分音效"},
        {"picked picture", [](const dialogtest::Controls& f) {
             // Static, because the picked folder has to outlast this lambda: the save runs after
             // it returns, and a local temporary folder would already be deleted.
             static QTemporaryDir elsewhere;
             QDir(elsewhere.path()).mkdir(QStringLiteral("한국어"));
             pickFile(f.backgroundPicture, elsewhere.filePath(QStringLiteral("한국어/背景.jpg")));
             // In a lambda ASSERT leaves only the lambda, not the whole test.
             ASSERT_TRUE(f.backgroundPicture->text().contains(QStringLiteral("한국어")));
         }, "软件背景图"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const dialogtest::Controls& f = open(completeValues());
        const std::string ini = folder.readBytes("opt/opt.ini");
        c.type(f);
        // This change could be stored without trouble, so the unchanged file shows that one bad
        // field holds back all the others.
        f.titleCentred->setChecked(true);
        save();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("“%1”中有无法保存的字符，请修改后再保存。").arg(QString::fromUtf8(c.field)));
        EXPECT_EQ(folder.readBytes("opt/opt.ini"), ini);
        EXPECT_EQ(folder.readBytes("opt/dm.txt"), kTenNames);
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(form->isVisible());
        boxes.clear();
    }
}

// The first box is shown before the start is tried, so the operator sees two messages. The ending
// must not follow a failed start, or no program would be left running.
TEST_F(DialogSettings, WhenTheNewInstanceCannotStartTheOperatorIsToldAndTheProgramKeepsRunning) {
    startSucceeds = false;
    const dialogtest::Controls& f = open(completeValues());
    f.tileHeight->setValue(300);
    save();
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("保存成功，软件即将重启！"));
    EXPECT_EQ(boxes.texts()[1], QStringLiteral("设置已保存，但软件未能自动重启，请手动重新打开软件。"));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(saved("Pic_height"), "300");
}

// Only the file is gone, the folder remains, and then the save makes the file anew. The full
// comparison also checks the section line and the order of the keys.
TEST_F(DialogSettings, ASaveWithoutASettingsFileCreatesItWithTheKeysInTheirOrder) {
    open(completeValues());
    folder.remove("opt/opt.ini");
    save();
    Values values = completeValues();
    values["zhubiaoti_juzhong"] = A("否");
    EXPECT_EQ(folder.readBytes("opt/opt.ini"), iniText(values));
    EXPECT_EQ(started.size(), 1u);
}

// Closing only hides the dialog. Settings are read once when it is made, so unsaved edits to them
// stay, while the names are read again from dm.txt at each showing and lose theirs.
TEST_F(DialogSettings, ChangesSurviveClosingButNamesAreRefilled) {
    const dialogtest::Controls& f = open(completeValues());
    f.scoreSize->setValue(12);
    f.titleText->setText(QStringLiteral("未保存"));
    f.teamNames[3]->setText(QStringLiteral("临时"));
    form->close();
    EXPECT_FALSE(form->isVisible());
    form->show();
    EXPECT_EQ(f.scoreSize->value(), 12);
    EXPECT_EQ(f.titleText->text(), QStringLiteral("未保存"));
    EXPECT_EQ(f.teamNames[3]->text(), QStringLiteral("飞龙队"));
    EXPECT_TRUE(started.empty());
}

}  // namespace

// 启动时自动适应屏幕 holds zidong_shiying: loaded from the file, written last, and left out of a
// file that never had it unless the operator sets it.
TEST_F(DialogSettings, TheAutoLayoutBoxHoldsItsKeyAndASaveKeepsAFileWithoutIt) {
    // What counts is the difference from the loaded state, not whether the box was touched: two
    // clicks on an absent key end where they began and add no line, one click adds "1". A key that
    // is present is always written as the box shows it, so "yes" becomes "0".
    const struct { std::optional<std::string> stored; bool loadsChecked; int clicks; std::optional<std::string> written; } cases[] = {
        {std::nullopt, false, 0, std::nullopt},  // absent, untouched: still absent
        {std::nullopt, false, 2, std::nullopt},  // set and unset again: nothing changed
        {std::nullopt, false, 1, "1"},
        {"1", true, 0, "1"},
        {"1", true, 1, "0"},
        {"0", false, 1, "1"},
        {"yes", false, 0, "0"},  // neither 1 nor 0: the box as it is, and the save says what it shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? *c.stored : "absent") + ", clicked " + std::to_string(c.clicks));
        Values values = completeValues();
        values["zidong_shiying"] = c.stored;
        const dialogtest::Controls& f = open(values);
        EXPECT_EQ(f.autoLayout->isChecked(), c.loadsChecked);
        // An even number of clicks brings the box back to its loaded state.
        for (int i = 0; i < c.clicks; ++i) f.autoLayout->click();
        save();
        const std::string ini = folder.readBytes("opt/opt.ini");
        // Starting from completeValues(), which has no such key, a written value of nullopt makes
        // iniText leave the line out.
        Values expected = completeValues();
        expected["zidong_shiying"] = c.written;
        EXPECT_EQ(ini, iniText(expected)) << "every other line kept, the key last";
        boxes.clear();
        started.clear();
        ended = 0;
    }
}
