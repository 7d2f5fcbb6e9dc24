// The operator's console, and how the board makes room for it on the screens.
#include "board/console.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "board/boardconsole.h"
#include "board/boardwindow.h"
#include "board/changelog.h"
#include "board/countdown.h"
#include "board/input.h"
#include "board/journal.h"
#include "board/menu.h"
#include "board/ranking.h"
#include "board/scoring.h"
#include "board/selection.h"
#include "core/ansi.h"
#include "core/countdown.h"
#include "widgets/aalabel.h"
#include "widgets/columnflow.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"
#include "widgets/notice.h"
#include "widgets/picturebox.h"

namespace {

// Sizes in pixels: text large enough to read at arm's length, buttons large enough to hit.
constexpr int kRowTextPixels = 28;
constexpr int kButtonTextPixels = 22;
constexpr int kRowHeight = 48;
constexpr int kRowSpacing = 4;
constexpr int kMarkWidth = 36, kNameWidth = 240, kScoreWidth = 160;
constexpr int kStepWidth = 64, kStepHeight = 44;
// Three commands side by side take 3 × 190 + 2 × 12 = 594 pixels, just under the 604 that a team
// row needs at its least: 8 + 36 + 240 + 160 + 16 + 64 + 8 + 64 + 8.
constexpr int kCommandWidth = 190, kCommandHeight = 48, kCommandSpacing = 12;
constexpr int kMargin = 12, kColumnSpacing = 16;
// The seconds field, two buttons and two gaps of 12 take 160 + 2 × 156 + 24 = 496 pixels, which
// leaves 24 of kToolsWidth for the group box's own margins.
constexpr int kSecondsWidth = 160, kCountdownButtonWidth = 156;
constexpr int kToolsWidth = 520;
constexpr int kChangeTextPixels = 16, kChangeListMinHeight = 120;

// The size is set in pixels, not points, so the text keeps its proportion to the fixed row and
// button heights whatever the screen's font scaling.
QFont pixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Console buttons take no focus: every key belongs to the board's key table, and Space or
// Return must not press whichever button was clicked last.
QPushButton* makeButton(const QString& text, const QFont& font, QWidget* parent, const QSize& least) {
    auto* button = new QPushButton(text, parent);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setMinimumSize(least);
    return button;
}

// Returns the widget under its own type, so that creating, naming and assigning to a typed member
// fit in one expression.
template <typename W>
W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

// The columns are built before anything is connected or shown, because showChanges, showScore and
// markSlot write to widgets that the build methods create. The window has no parent widget, so it
// stands on its own beside the board and is not deleted as the board's child.
OperatorConsole::OperatorConsole(BoardWindow* board) : QWidget(nullptr, Qt::Window), board_(board) {
    setObjectName("OperatorConsole");
    setWindowTitle(QStringLiteral("岚朔记分牌 操作台"));
    // The board's close question ends the program; the console alone never does.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* content = new QWidget;
    content->setObjectName("consoleContent");
    columns_ = new widgets::ColumnFlowLayout(content, kColumnSpacing);
    columns_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    columns_->addWidget(buildTeams());
    columns_->addWidget(buildTools());
    columns_->addWidget(buildRemote());
    columns_->addWidget(buildChanges());

    scrollArea_ = named(new QScrollArea(this), "scrollArea");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The scroll area resizes the content to its own width, which is what lets the columns reflow
    // when the window changes size.
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);

    // The signals and the observer report later changes, so the list and the mark are also filled
    // in once by hand. The scores were already filled in row by row in buildTeams.
    connect(&board_->changeLog(), &BoardChangeLog::recorded, this, &OperatorConsole::showChanges);
    showChanges();
    board_->scores().observe([this](const core::ScoreChange& change) {
        // One change can touch several slots, as a reset does, so each slot is tested and the
        // labels of the others are left alone.
        for (int slot = 1; slot <= core::kSlotCount; ++slot)
            if (change.changed(slot)) showScore(slot);
    });
    connect(&board_->selection(), &BoardSelection::changed, this, &OperatorConsole::markSlot);
    markSlot(board_->selection().slot());
}

QSize OperatorConsole::sizeFor(const QSize& room) const {
    ensurePolished();  // the style's sizes, as shown
    return columns_->sizeFor(room, scrollArea_->verticalScrollBar()->sizeHint().width());
}

// The scroll bar only where the columns, as the whole width places them, do not fit: shown
// or not, it would change the width they are placed for.
void OperatorConsole::resizeEvent(QResizeEvent* event) {
    // The window's size can stand for the visible area because the scroll area has no frame and
    // its layout no margins. If the columns need 700 pixels at this width, a window 700 high hides
    // the bar and one 699 high allows it.
    const bool fits = columns_->heightForWidth(event->size().width()) <= event->size().height();
    scrollArea_->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    QWidget::resizeEvent(event);
}

// The rows of the shown slots, the six commands under them, and whether the scores are kept
// safe on disk and the log written, always in sight.
QWidget* OperatorConsole::buildTeams() {
    const QFont rowFont = pixelFont(font(), kRowTextPixels);
    const QFont scoreFont = pixelFont(font(), kRowTextPixels, true);
    const QFont buttonFont = pixelFont(font(), kButtonTextPixels);

    auto* column = named(new QWidget, "teamsColumn");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kRowSpacing);
    for (int slot = 1; slot <= core::kSlotCount; ++slot) {
        // isHidden asks about the tile itself and not whether it is on screen, so it also answers
        // before the board window is up. A skipped slot keeps a Row of null pointers, which
        // showScore, eventFilter and markSlot test for.
        if (board_->tile(slot)->isHidden()) continue;
        Row& row = rows_[size_t(slot)];
        const QString name = QStringLiteral("row%1").arg(slot);
        row.frame = named(new QWidget(column), name);
        row.frame->setFixedHeight(kRowHeight);
        // A plain child widget paints no background of its own without this, and the highlight
        // that markSlot sets through the background role would not show.
        row.frame->setAutoFillBackground(true);
        auto* line = new QHBoxLayout(row.frame);
        line->setContentsMargins(8, 0, 8, 0);
        line->setSpacing(0);
        // Only the name gets a stretch factor, so it takes the spare width, and the scores and
        // buttons line up at the right edge from row to row.
        auto label = [&](const QString& part, const QString& text, const QFont& font, int width, Qt::Alignment align) {
            auto* l = named(new QLabel(row.frame), name + part);
            l->setTextFormat(Qt::PlainText);  // a name such as "<h1>A</h1>" is shown as typed
            l->setText(text);
            l->setFont(font);
            l->setAlignment(align | Qt::AlignVCenter);
            l->setMinimumWidth(width);
            line->addWidget(l, part == QLatin1String("Name") ? 1 : 0);
            return l;
        };
        row.mark = label("Mark", {}, rowFont, kMarkWidth, Qt::AlignLeft);
        // The board's texts are ANSI bytes and must be converted before Qt shows them. The name is
        // set once here, while the mark and the score are rewritten as the board changes.
        row.name = label("Name", core::fromAnsi(board_->nameLabel(slot)->text()), rowFont, kNameWidth, Qt::AlignLeft);
        row.score = label("Score", {}, scoreFont, kScoreWidth, Qt::AlignRight);
        line->addSpacing(16);
        row.subtract = named(makeButton(QStringLiteral("−"), scoreFont, row.frame, {kStepWidth, kStepHeight}), name + "Subtract");
        row.add = named(makeButton(QStringLiteral("+"), scoreFont, row.frame, {kStepWidth, kStepHeight}), name + "Add");
        line->addWidget(row.subtract);
        line->addSpacing(8);
        line->addWidget(row.add);
        // The button does not touch the score label. The press goes to the board's scoring, marked
        // as coming from the console, and the label follows when the score observer reports the
        // change.
        connect(row.subtract, &QPushButton::clicked, this, [this, slot] {
            widgets::unguarded([&] { board_->scoring().press(slot, core::PressDirection::Subtract, core::PressSource::Console); });
        });
        connect(row.add, &QPushButton::clicked, this, [this, slot] {
            widgets::unguarded([&] { board_->scoring().press(slot, core::PressDirection::Add, core::PressSource::Console); });
        });
        // The labels cover most of the frame, so they are watched along with it. The two buttons
        // are left out, so a click on them is not taken by eventFilter as a choice of team.
        for (QWidget* w : {row.frame, static_cast<QWidget*>(row.mark), static_cast<QWidget*>(row.name),
                           static_cast<QWidget*>(row.score)})
            w->installEventFilter(this);
        layout->addWidget(row.frame);
        showScore(slot);
    }

    // The layout adds its own spacing of 4 pixels, so these 8 put the commands 12 below the last
    // row, the same gap as between the commands.
    layout->addSpacing(kCommandSpacing - kRowSpacing);
    auto* commands = new QGridLayout;
    commands->setSpacing(kCommandSpacing);
    // The position counts from 0 across rows of three: 4 gives row 1, column 1. The handler is a
    // plain function pointer, so the lambdas passed in cannot capture anything and get the board
    // as their argument at the time of the click.
    auto command = [&](QPushButton*& button, const char* objectName, const char* caption,
                       void (*handler)(BoardWindow&), int at) {
        button = named(makeButton(QString::fromUtf8(caption), buttonFont, column, {kCommandWidth, kCommandHeight}),
                       QString::fromLatin1(objectName));
        commands->addWidget(button, at / 3, at % 3);
        connect(button, &QPushButton::clicked, this,
                [this, handler] { widgets::unguarded([&] { handler(*board_); }); });
    };
    command(undoButton_, "undoButton", "撤销", [](BoardWindow& b) { b.scoring().undo(); }, 0);
    command(redoButton_, "redoButton", "重做", [](BoardWindow& b) { b.scoring().redo(); }, 1);
    command(settingsButton_, "settingsButton", "设置", [](BoardWindow& b) { b.menu().openSettings(); }, 2);
    command(resetButton_, "resetButton", "初始化得分", [](BoardWindow& b) { b.menu().resetScores(); }, 3);
    command(exportButton_, "exportButton", "保存导出得分", [](BoardWindow& b) { b.menu().exportScores(); }, 4);
    command(exitButton_, "exitButton", "退出软件", [](BoardWindow& b) { b.menu().exitProgram(); }, 5);
    layout->addLayout(commands);

    protectionLine_ = named(new QLabel(column), "protectionLine");
    protectionLine_->setFont(buttonFont);
    protectionLine_->setTextFormat(Qt::PlainText);
    protectionLine_->setAlignment(Qt::AlignCenter);
    auto showProtection = [this](bool on) {
        protectionLine_->setText(on ? QStringLiteral("得分保护：已开启") : QStringLiteral("得分保护：未开启"));
    };
    // The signal reports changes, so the present state is shown once by hand. The connection keeps
    // its own copy of the lambda, which may therefore be a local.
    showProtection(board_->journal().protectionOn());
    connect(&board_->journal(), &BoardJournal::protectionChanged, this, showProtection);
    logLine_ = named(new QLabel(column), "logLine");
    logLine_->setFont(buttonFont);
    logLine_->setTextFormat(Qt::PlainText);
    logLine_->setAlignment(Qt::AlignCenter);
    auto showLog = [this](bool on) {
        logLine_->setText(on ? QStringLiteral("得分明细：已开启") : QStringLiteral("得分明细：未开启"));
    };
    // writing() is true until a failure is reported, so this line can read as on before the first
    // write has been tried.
    showLog(board_->changeLog().writing());
    connect(&board_->changeLog(), &BoardChangeLog::writingChanged, this, showLog);
    // The equal stretches at both ends keep the two lines centred as a pair, with 32 pixels
    // between them.
    auto* kept = new QHBoxLayout;
    kept->setSpacing(2 * kColumnSpacing);
    kept->addStretch(1);
    kept->addWidget(protectionLine_);
    kept->addWidget(logLine_);
    kept->addStretch(1);
    layout->addLayout(kept);
    noticeLine_ = named(new QLabel(column), "noticeLine");
    noticeLine_->setFont(buttonFont);
    noticeLine_->setTextFormat(Qt::PlainText);
    noticeLine_->setAlignment(Qt::AlignCenter);
    noticeLine_->setWordWrap(true);
    noticeLine_->setStyleSheet(QStringLiteral("color: #C8102E;"));
    noticeLine_->hide();
    // Warnings given before this window existed are fetched from the board here, and later ones
    // arrive through showNotice. While there are none, the hidden label takes no room in the
    // layout.
    if (!board_->notices().isEmpty()) {
        noticeLine_->setText(board_->notices().join(u'\n'));
        noticeLine_->show();
    }
    layout->addWidget(noticeLine_);
    layout->addStretch(1);
    return column;
}

// The countdown's group, 排名 and 导出明细.
QWidget* OperatorConsole::buildTools() {
    const QFont buttonFont = pixelFont(font(), kButtonTextPixels);
    auto* column = named(new QWidget, "toolsColumn");
    column->setMinimumWidth(kToolsWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kCommandSpacing);

    countdownGroup_ = named(new QGroupBox(QStringLiteral("倒计时"), column), "countdownGroup");
    countdownGroup_->setFont(buttonFont);
    auto* inside = new QHBoxLayout(countdownGroup_);
    inside->setSpacing(12);
    countdownSeconds_ = named(new QComboBox(countdownGroup_), "countdownSeconds");
    countdownSeconds_->setEditable(true);
    countdownSeconds_->setFont(buttonFont);
    for (int s : {10, 20, 30, 60, 90, 120}) countdownSeconds_->addItem(QString::number(s));
    // The field is editable, so a number that is not in the list, such as 45, is shown as it is.
    countdownSeconds_->setCurrentText(QString::number(board_->countdown().state().seconds()));
    // Pressing Enter in an editable combo box would otherwise add the typed text to the list of
    // choices.
    countdownSeconds_->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the list: a typed 3 would otherwise become 30.
    countdownSeconds_->setCompleter(nullptr);
    countdownSeconds_->setMinimumSize(kSecondsWidth, kCommandHeight);
    // The list's own keys (arrows, digits) would go to the board's table otherwise: the field
    // takes the focus only when clicked.
    countdownSeconds_->setFocusPolicy(Qt::ClickFocus);
    // The seconds are taken when the typing ends, a pick is made or 开始 is pressed: a 0 on
    // the way to 0045, or the 999 of 99999, is never taken.
    connect(countdownSeconds_, &QComboBox::activated, this, [this] { takeTypedSeconds(); });
    // The combo box and its line edit are separate objects, and a property set on one is not found
    // on the other, so both are marked.
    countdownSeconds_->setProperty(kTypingField, true);
    countdownSeconds_->lineEdit()->setProperty(kTypingField, true);
    connect(countdownSeconds_->lineEdit(), &QLineEdit::editingFinished, this, [this] { takeTypedSeconds(); });
    // Enter gives the keys back to the board.
    connect(countdownSeconds_->lineEdit(), &QLineEdit::returnPressed, countdownSeconds_,
            [this] { countdownSeconds_->clearFocus(); });
    countdownStartButton_ = named(makeButton(QStringLiteral("开始"), buttonFont, countdownGroup_,
                                             {kCountdownButtonWidth, kCommandHeight}), "countdownStartButton");
    countdownResetButton_ = named(makeButton(QStringLiteral("重置"), buttonFont, countdownGroup_,
                                             {kCountdownButtonWidth, kCommandHeight}), "countdownResetButton");
    inside->addWidget(countdownSeconds_);
    inside->addWidget(countdownStartButton_);
    inside->addWidget(countdownResetButton_);
    inside->addStretch(1);
    // The button takes no focus, so clicking it does not end the typing and editingFinished does
    // not fire. The text is therefore taken here first, and a refused number leaves the countdown
    // as it was.
    connect(countdownStartButton_, &QPushButton::clicked, this, [this] {
        if (takeTypedSeconds()) widgets::unguarded([&] { board_->countdown().startOrPause(); });
    });
    connect(countdownResetButton_, &QPushButton::clicked, this,
            [this] { widgets::unguarded([&] { board_->countdown().reset(); }); });
    connect(&board_->countdown(), &BoardCountdown::changed, this, &OperatorConsole::showCountdown);
    // This sets the start button's caption and state, so it has to come after the button is made.
    showCountdown();
    layout->addWidget(countdownGroup_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kCommandSpacing);
    // Each button is at least (520 − 12) / 2 = 254 pixels wide, so the pair with its gap fills the
    // column's minimum width.
    const QSize half((kToolsWidth - kCommandSpacing) / 2, kCommandHeight);
    rankingButton_ = named(makeButton(QStringLiteral("排名"), buttonFont, column, half), "rankingButton");
    rankingButton_->setCheckable(true);
    // A checkable button flips itself on a click before this runs. Setting it again from shown()
    // makes it agree with the board even if toggle changed nothing, and setChecked does not emit
    // clicked, so there is no loop.
    connect(rankingButton_, &QPushButton::clicked, this, [this] {
        widgets::unguarded([&] { board_->ranking().toggle(); });
        rankingButton_->setChecked(board_->ranking().shown());
    });
    // The ranking can also change without this button, and the signal keeps the button in step
    // then.
    connect(&board_->ranking(), &BoardRanking::changed, this,
            [this] { rankingButton_->setChecked(board_->ranking().shown()); });
    exportLogButton_ = named(makeButton(QStringLiteral("导出明细"), buttonFont, column, half), "exportLogButton");
    connect(exportLogButton_, &QPushButton::clicked, this,
            [this] { widgets::unguarded([&] { board_->changeLog().exportToDesktop(); }); });
    buttons->addWidget(rankingButton_);
    buttons->addWidget(exportLogButton_);
    layout->addLayout(buttons);
    return column;
}

// The last changes, newest first.
QWidget* OperatorConsole::buildChanges() {
    // The list is as wide as the tools column's minimum, so the two match when they stand one
    // above the other. Its height has a lower bound only and may grow.
    changeList_ = named(new QListWidget, "changeList");
    changeList_->setFocusPolicy(Qt::NoFocus);
    changeList_->setSelectionMode(QAbstractItemView::NoSelection);
    changeList_->setFont(pixelFont(font(), kChangeTextPixels));
    changeList_->setMinimumHeight(kChangeListMinHeight);
    changeList_->setFixedWidth(kToolsWidth);
    return changeList_;
}

// The field shows the seconds that will run: typed text that is not 1 to 5999 is put back to
// them and refused.
bool OperatorConsole::takeTypedSeconds() {
    if (const auto typed = core::CountdownSecondsFrom(countdownSeconds_->currentText().toStdString())) {
        widgets::unguarded([&] { board_->countdown().setSeconds(*typed); });
        return true;
    }
    // The text is put back before the message opens. If the box takes the focus from the field,
    // editingFinished fires again and then finds a valid number, so the refusal is not repeated.
    countdownSeconds_->setCurrentText(QString::number(board_->countdown().state().seconds()));
    widgets::ShowMessage(this, QStringLiteral("倒计时须为 1 到 5999 秒。"));
    return false;
}

void OperatorConsole::showCountdown() {
    const core::Countdown& countdown = board_->countdown().state();
    // A countdown that is not running offers 开始, whether it is fresh or paused. Once it has ended
    // the button is disabled, until a later changed signal finds another state.
    countdownStartButton_->setText(countdown.running() ? QStringLiteral("暂停") : QStringLiteral("开始"));
    countdownStartButton_->setEnabled(countdown.state() != core::Countdown::State::Ended);
}

void OperatorConsole::showChanges() {
    // The list is rebuilt whole from recent() each time, in the order given there, so entries that
    // have dropped out of it vanish here too.
    changeList_->clear();
    // The values go to one arg call, which fills the places in a single pass, so a team name
    // containing "%3" is shown as typed. A line reads like "14:05:09  A  10 → 12" followed by the
    // source.
    for (const core::ChangeLogEntry& e : board_->changeLog().recent())
        changeList_->addItem(QStringLiteral("%1  %2  %3 → %4  %5")
                                 .arg(e.time.toString(QStringLiteral("hh:mm:ss")), e.name, e.before, e.after,
                                      core::ChangeSourceName(e.source)));
}

// A press on a row selects its team, as its number key does.
bool OperatorConsole::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int slot = 1; slot <= core::kSlotCount; ++slot) {
            const Row& row = rows_[size_t(slot)];
            // The frame is tested first because a slot that is not shown has null pointers in its
            // row.
            if (row.frame && (watched == row.frame || watched == row.mark || watched == row.name || watched == row.score)) {
                widgets::unguarded([&] { board_->selection().select(slot); });
                // Consuming the press stops it here. A label's press would otherwise pass on to
                // the row's frame, which is watched as well, and select the team a second time.
                return true;
            }
        }
    return QWidget::eventFilter(watched, event);
}

void OperatorConsole::showScore(int slot) {
    // A slot without a row has no label, yet its score can still change, so the pointer is tested.
    if (QLabel* score = rows_[size_t(slot)].score) score->setText(core::fromAnsi(board_->scores().text(slot)));
}

void OperatorConsole::markSlot(int slot) {
    // Every shown row is set anew, which clears the old mark without having to know where it was.
    // With slot 0 no row matches and all of them are cleared.
    for (int s = 1; s <= core::kSlotCount; ++s) {
        const Row& row = rows_[size_t(s)];
        if (!row.frame) continue;
        const bool marked = s == slot;
        row.mark->setText(marked ? QStringLiteral("▶") : QString());
        // The colours are palette roles, so they follow the system's theme. The labels' text role
        // changes together with the frame's background to stay readable on the highlight.
        row.frame->setBackgroundRole(marked ? QPalette::Highlight : QPalette::Window);
        for (QLabel* text : {row.mark, row.name, row.score})
            text->setForegroundRole(marked ? QPalette::HighlightedText : QPalette::WindowText);
    }
    // rows_[0] is never filled, so 0 and a slot that is not shown both give 0. The index is not
    // checked, so slot must lie between 0 and 10.
    marked_ = rows_[size_t(slot)].frame ? slot : 0;
}

void OperatorConsole::showNotice(const QString& text) {
    widgets::RecordNotice(this, text);
    // The first notice stands alone, and later ones go below it after a line break, so the label
    // never starts with an empty line.
    noticeLine_->setText(noticeLine_->text().isEmpty() ? text : noticeLine_->text() + u'\n' + text);
    noticeLine_->show();
}

void OperatorConsole::closeEvent(QCloseEvent* event) {
    // The event is accepted before the board's side is told, so the window closes in any case and
    // close() does not decide about it.
    event->accept();
    widgets::unguarded([&] { board_->console().close(); });
}
