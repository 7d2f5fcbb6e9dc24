#pragma once
// Shared by the board's window tests: settings files written as the dialog writes them.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QDir>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/boardconsole.h"
#include "board/boardwindow.h"
#include "board/handover.h"
#include "board/journal.h"
#include "board/menu.h"
#include "support/board_testing.h"
#include "support/gui_support.h"
#include "widgets/aalabel.h"
#include "core/ansi.h"
#include "widgets/picturebox.h"
#include "core/strtoint.h"

namespace boardtest {

inline std::string ansi(const char* utf8) { return core::toAnsi(QString::fromUtf8(utf8)); }

// The worked grid, with sounds off; a value of nullptr leaves the key out.
inline std::map<std::string, const char*> workedSettings() {
    return {
        {"zhubiaoti_juzhong", "是"},   {"beijing_pic", "pic/背景.jpg"}, {"cansaiduibeijing_pic", "pic/01.png"},
        {"Pic_height", "262"},         {"Pic_width", "192"},            {"Pic1ToPic2_space", "26"},
        {"Pic1ToPic6_space", "23"},    {"Pic1_top", "106"},             {"Pic1_left", "64"},
        {"zhubiaoti_caption", "知识竞赛"}, {"zhubiaoti_fontcolor", "15793151"}, {"zhubiaoti_fontsize", "30"},
        {"zhubiaoti_fontname", "WenQuanYi Micro Hei"}, {"zhubiaoti_top", "16"}, {"zhubiaoti_left", "448"},
        {"cansaidui_count", "10"},     {"duiming_fontcolor", "16777215"}, {"duiming_fontsize", "30"},
        {"duiming_fontname", "WenQuanYi Micro Hei"}, {"chushifenzhi", "0"}, {"jiajianfenzhi", "1"},
        {"fenzhi_fontcolor", "3937500"}, {"fenzhi_fontsize", "30"}, {"fenzhi_fontname", "WenQuanYi Micro Hei"},
        {"jiafenyinxiao", "yx/加分.wav"}, {"jianfenyinxiao", "yx/减分.wav"}, {"kaiqiyinxiao", "0"},
    };
}

// A program folder with the shipped pictures, the given settings and team names.
class Board {
public:
    explicit Board(const std::map<std::string, const char*>& values = workedSettings(),
                   const std::vector<const char*>& names = {"星火队", "雄鹰队", "飞龙队", "猛虎队", "蛟龙队",
                                                            "凌云队", "启航队", "智慧队", "先锋队", "探索队"}) {
        std::string ini = "[canshu]\r\n";
        for (const auto& [key, value] : values)
            if (value) ini += key + "=" + ansi(value) + "\r\n";
        folder.writeBytes("opt/opt.ini", ini);
        std::string lines;
        for (const char* name : names) lines += ansi(name) + "\r\n";
        folder.writeBytes("opt/dm.txt", lines);
        // Relative picture paths count from the current folder.
        QDir::setCurrent(folder.path());
    }
    guitest::ProgramFolderFixture folder;
};

// Shows the window at a size that holds the whole grid and waits for the first pass.
inline void showWhole(BoardWindow& form) {
    form.setWindowState(Qt::WindowNoState);
    form.resize(1400, 820);
    form.show();
    ASSERT_TRUE(guitest::waitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }));
    ASSERT_TRUE(guitest::waitFor([&] { return form.recentrePassCount() > 0 && !form.recentrePending(); }));
}

inline void send(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The label's font at another size, as it would draw at it.
inline QFont fontAt(const widgets::AALabel& label, int points) {
    QFont font = label.drawingFont();
    font.setPointSize(points);
    return font;
}

// Puts a score text into a slot as if it had been scored there.
inline void setScore(BoardWindow& form, int slot, const std::string& text) {
    core::ScoreTexts texts = form.scores().texts();
    texts[size_t(slot - 1)] = text;
    form.scores().replace(texts, core::ScoreCause::Restore);
}

// One press at column x of slot's tile, low on the tile where no label lies. Only a left
// press is released: a right release is the menu's.
inline void click(BoardWindow& form, int slot, int x, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* tile = form.tile(slot);
    const QPoint at(x, tile->height() - 4);
    send(tile, QEvent::MouseButtonPress, button, at);
    if (button == Qt::LeftButton) send(tile, QEvent::MouseButtonRelease, button, at);
}

}  // namespace boardtest
