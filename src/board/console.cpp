// The operator's console, and how the board makes room for it on the screens.
#include "board/console.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include "board/boardconsole.h"
#include "board/changelog.h"
#include "board/countdown.h"
#include "board/boardwindow.h"
#include "board/menu.h"
#include "board/ranking.h"
#include "board/scoring.h"
#include "board/selection.h"
#include "board/input.h"
#include "board/journal.h"
#include "core/ansi.h"
#include "core/consolescreens.h"
#include "core/countdown.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"
#include "widgets/notice.h"
#include "widgets/picturebox.h"

namespace {

// The console's panel, in pixels: rows of the shown slots from the top, the commands below
// them, centred across the window.
constexpr int kRowTextPixels = 28;
constexpr int kButtonTextPixels = 22;
constexpr int kRowHeight = 52;
constexpr int kRowSpacing = 4;
constexpr int kMarkLeft = 8, kMarkWidth = 36;
constexpr int kNameLeft = 44, kNameWidth = 320;
constexpr int kScoreLeft = 364, kScoreWidth = 160;
constexpr int kSubtractLeft = 540, kAddLeft = 612, kStepWidth = 64, kStepHeight = 48;
constexpr int kPanelWidth = 684;
constexpr int kCommandsGap = 12;  // between the rows and the commands
constexpr int kCommandWidth = 220, kCommandHeight = 48, kCommandSpacing = 12;
constexpr int kMargin = 16;
constexpr int kToolHeight = 48, kToolGap = 12;
// The tools' column, right of the panel: the countdown's group, 排名 and 导出明细, the changes.
constexpr int kToolsGap = 16, kToolsWidth = 520;
constexpr int kSecondsWidth = 160, kCountdownButtonWidth = 156;
constexpr int kChangeTextPixels = 16, kChangeListMinHeight = 440;

QFont pixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Console buttons take no focus: every key belongs to the board's key table, and Space or
// Return must not press whichever button was clicked last.
QPushButton* makeButton(const QString& text, const QFont& font, QWidget* parent, const QRect& place) {
    auto* button = new QPushButton(text, parent);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

}  // namespace

OperatorConsole::OperatorConsole(BoardWindow* board) : QWidget(nullptr, Qt::Window), board_(board) {
    setObjectName("OperatorConsole");
    setWindowTitle(QStringLiteral("岚朔记分牌 操作台"));
    // The board's close question ends the program; the console alone never does.
    setAttribute(Qt::WA_QuitOnClose, false);

    const QFont rowFont = pixelFont(font(), kRowTextPixels);
    const QFont scoreFont = pixelFont(font(), kRowTextPixels, true);
    const QFont buttonFont = pixelFont(font(), kButtonTextPixels);

    // The panel, and the last changes to its right.
    auto* content = new QWidget(this);
    auto* panel = new QWidget(content);
    int top = 0;
    for (int slot = 1; slot <= core::kSlotCount; ++slot) {
        if (board_->tile(slot)->isHidden()) continue;
        Row& row = rows_[size_t(slot)];
        row.frame = new QWidget(panel);
        row.frame->setObjectName(QStringLiteral("ConsoleRow%1").arg(slot));
        row.frame->setGeometry(0, top, kPanelWidth, kRowHeight);
        row.frame->setAutoFillBackground(true);
        auto label = [&](const QString& text, const QFont& font, int left, int width, Qt::Alignment align) {
            auto* l = new QLabel(row.frame);
            l->setTextFormat(Qt::PlainText);  // a name such as "<h1>A</h1>" is shown as typed
            l->setText(text);
            l->setFont(font);
            l->setAlignment(align | Qt::AlignVCenter);
            l->setGeometry(left, 0, width, kRowHeight);
            return l;
        };
        row.mark = label({}, rowFont, kMarkLeft, kMarkWidth, Qt::AlignLeft);
        row.name = label(core::fromAnsi(board_->nameLabel(slot)->text()), rowFont, kNameLeft, kNameWidth, Qt::AlignLeft);
        row.score = label({}, scoreFont, kScoreLeft, kScoreWidth, Qt::AlignRight);
        const int stepTop = (kRowHeight - kStepHeight) / 2;
        row.subtract = makeButton(QStringLiteral("−"), scoreFont, row.frame, {kSubtractLeft, stepTop, kStepWidth, kStepHeight});
        row.add = makeButton(QStringLiteral("+"), scoreFont, row.frame, {kAddLeft, stepTop, kStepWidth, kStepHeight});
        connect(row.subtract, &QPushButton::clicked, this, [this, slot] {
            widgets::unguarded([&] { board_->scoring().press(slot, core::PressDirection::Subtract, core::PressSource::Console); });
        });
        connect(row.add, &QPushButton::clicked, this, [this, slot] {
            widgets::unguarded([&] { board_->scoring().press(slot, core::PressDirection::Add, core::PressSource::Console); });
        });
        for (QWidget* w : {row.frame, static_cast<QWidget*>(row.mark), static_cast<QWidget*>(row.name),
                           static_cast<QWidget*>(row.score)})
            w->installEventFilter(this);
        showScore(slot);
        top += kRowHeight + kRowSpacing;
    }

    top += kCommandsGap - kRowSpacing;
    auto command = [&](QPushButton*& button, const char* caption, void (*handler)(BoardWindow&), int at) {
        const QRect place((at % 3) * (kCommandWidth + kCommandSpacing),
                          top + (at / 3) * (kCommandHeight + kCommandSpacing), kCommandWidth, kCommandHeight);
        button = makeButton(QString::fromUtf8(caption), buttonFont, panel, place);
        connect(button, &QPushButton::clicked, this,
                [this, handler] { widgets::unguarded([&] { handler(*board_); }); });
    };
    command(UndoButton, "撤销", [](BoardWindow& b) { b.scoring().undo(); }, 0);
    command(RedoButton, "重做", [](BoardWindow& b) { b.scoring().redo(); }, 1);
    command(SettingsButton, "设置", [](BoardWindow& b) { b.menu().openSettings(); }, 2);
    command(ResetButton, "初始化得分", [](BoardWindow& b) { b.menu().resetScores(); }, 3);
    command(ExportButton, "保存导出得分", [](BoardWindow& b) { b.menu().exportScores(); }, 4);
    command(ExitButton, "退出软件", [](BoardWindow& b) { b.menu().exitProgram(); }, 5);
    panel->setFixedSize(kPanelWidth, top + 2 * kCommandHeight + kCommandSpacing);

    // To the right: the contest's tools above the last changes.
    auto* tools = new QWidget(content);
    const int toolsHeight = addTools(tools);
    ChangeList = new QListWidget(tools);
    ChangeList->setObjectName("ConsoleChanges");
    ChangeList->setFocusPolicy(Qt::NoFocus);
    ChangeList->setSelectionMode(QAbstractItemView::NoSelection);
    ChangeList->setFont(pixelFont(font(), kChangeTextPixels));
    const int listHeight = std::max(kChangeListMinHeight, panel->height() - toolsHeight);
    ChangeList->setGeometry(0, toolsHeight, kToolsWidth, listHeight);
    tools->setGeometry(kPanelWidth + kToolsGap, 0, kToolsWidth, toolsHeight + listHeight);
    content->setFixedSize(kPanelWidth + kToolsGap + kToolsWidth, std::max(tools->height(), panel->height()));

    // Whether the scores are kept safe on disk, always in sight.
    ProtectionLine = new QLabel(this);
    ProtectionLine->setObjectName("ConsoleProtection");
    ProtectionLine->setFont(buttonFont);
    ProtectionLine->setTextFormat(Qt::PlainText);
    ProtectionLine->setAlignment(Qt::AlignCenter);
    auto showProtection = [this](bool on) {
        ProtectionLine->setText(on ? QStringLiteral("得分保护：已开启") : QStringLiteral("得分保护：未开启"));
    };
    showProtection(board_->journal().protectionOn());
    connect(&board_->journal(), &BoardJournal::protectionChanged, this, showProtection);
    LogLine = new QLabel(this);
    LogLine->setObjectName("ConsoleLog");
    LogLine->setFont(buttonFont);
    LogLine->setTextFormat(Qt::PlainText);
    LogLine->setAlignment(Qt::AlignCenter);
    auto showLog = [this](bool on) {
        LogLine->setText(on ? QStringLiteral("得分明细：已开启") : QStringLiteral("得分明细：未开启"));
    };
    showLog(board_->changeLog().writing());
    connect(&board_->changeLog(), &BoardChangeLog::writingChanged, this, showLog);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(content, 0, Qt::AlignHCenter | Qt::AlignTop);
    auto* kept = new QHBoxLayout;
    kept->setSpacing(4 * kMargin);
    kept->addStretch(1);
    kept->addWidget(ProtectionLine);
    kept->addWidget(LogLine);
    kept->addStretch(1);
    layout->addLayout(kept);
    NoticeLine = new QLabel(this);
    NoticeLine->setObjectName("ConsoleNotice");
    NoticeLine->setFont(buttonFont);
    NoticeLine->setTextFormat(Qt::PlainText);
    NoticeLine->setAlignment(Qt::AlignCenter);
    NoticeLine->setStyleSheet(QStringLiteral("color: #C8102E;"));
    NoticeLine->hide();
    layout->addWidget(NoticeLine, 0, Qt::AlignHCenter | Qt::AlignTop);
    if (!board_->notices().isEmpty()) {
        NoticeLine->setText(board_->notices().join(u'\n'));
        NoticeLine->show();
    }
    buildRemotePanel(layout);
    connect(&board_->changeLog(), &BoardChangeLog::recorded, this, &OperatorConsole::showChanges);
    showChanges();

    board_->scores().observe([this](const core::ScoreChange& change) {
        for (int slot = 1; slot <= core::kSlotCount; ++slot)
            if (change.changed(slot)) showScore(slot);
    });
    connect(&board_->selection(), &BoardSelection::changed, this, &OperatorConsole::markSlot);
    markSlot(board_->selection().slot());
}

// The countdown's group, then 排名 and 导出明细; returns the height they take.
int OperatorConsole::addTools(QWidget* column) {
    int top = 0;
    const QFont buttonFont = pixelFont(font(), kButtonTextPixels);
    auto* group = new QGroupBox(QStringLiteral("倒计时"), column);
    group->setObjectName("ConsoleCountdown");
    group->setFont(buttonFont);
    const int groupHeight = kToolHeight + 2 * kToolGap + QFontMetrics(buttonFont).height();
    group->setGeometry(0, top, kToolsWidth, groupHeight);
    const int inside = groupHeight - kToolHeight - kToolGap;
    CountdownSeconds = new QComboBox(group);
    CountdownSeconds->setObjectName("ConsoleCountdownSeconds");
    CountdownSeconds->setEditable(true);
    CountdownSeconds->setFont(buttonFont);
    for (int s : {10, 20, 30, 60, 90, 120}) CountdownSeconds->addItem(QString::number(s));
    CountdownSeconds->setCurrentText(QString::number(board_->countdown().state().seconds()));
    CountdownSeconds->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the list: a typed 3 would otherwise become 30.
    CountdownSeconds->setCompleter(nullptr);
    CountdownSeconds->setGeometry(kToolGap, inside, kSecondsWidth, kToolHeight);
    // The list's own keys (arrows, digits) would go to the board's table otherwise: the field
    // takes the focus only when clicked.
    CountdownSeconds->setFocusPolicy(Qt::ClickFocus);
    // The seconds are taken when the typing ends, a pick is made or 开始 is pressed: a 0 on
    // the way to 0045, or the 999 of 99999, is never taken.
    connect(CountdownSeconds, &QComboBox::activated, this, [this] { takeTypedSeconds(); });
    CountdownSeconds->setProperty(kTypingField, true);
    CountdownSeconds->lineEdit()->setProperty(kTypingField, true);
    connect(CountdownSeconds->lineEdit(), &QLineEdit::editingFinished, this, [this] { takeTypedSeconds(); });
    // Enter gives the keys back to the board.
    connect(CountdownSeconds->lineEdit(), &QLineEdit::returnPressed, CountdownSeconds, [this] { CountdownSeconds->clearFocus(); });
    CountdownStartButton = makeButton(QStringLiteral("开始"), buttonFont, group,
                                      {2 * kToolGap + kSecondsWidth, inside, kCountdownButtonWidth, kToolHeight});
    CountdownStartButton->setObjectName("ConsoleCountdownStart");
    CountdownResetButton = makeButton(QStringLiteral("重置"), buttonFont, group,
                                      {3 * kToolGap + kSecondsWidth + kCountdownButtonWidth, inside, kCountdownButtonWidth, kToolHeight});
    CountdownResetButton->setObjectName("ConsoleCountdownReset");
    connect(CountdownStartButton, &QPushButton::clicked, this, [this] {
        if (takeTypedSeconds()) widgets::unguarded([&] { board_->countdown().startOrPause(); });
    });
    connect(CountdownResetButton, &QPushButton::clicked, this,
            [this] { widgets::unguarded([&] { board_->countdown().reset(); }); });
    connect(&board_->countdown(), &BoardCountdown::changed, this, &OperatorConsole::showCountdown);
    showCountdown();

    top += groupHeight + kCommandSpacing;
    RankingButton = makeButton(QStringLiteral("排名"), buttonFont, column, {0, top, (kToolsWidth - kCommandSpacing) / 2, kCommandHeight});
    RankingButton->setObjectName("ConsoleRanking");
    RankingButton->setCheckable(true);
    connect(RankingButton, &QPushButton::clicked, this, [this] {
        widgets::unguarded([&] { board_->ranking().toggle(); });
        RankingButton->setChecked(board_->ranking().shown());
    });
    connect(&board_->ranking(), &BoardRanking::changed, this,
            [this] { RankingButton->setChecked(board_->ranking().shown()); });
    ExportLogButton = makeButton(QStringLiteral("导出明细"), buttonFont, column,
                                 {(kToolsWidth + kCommandSpacing) / 2, top, (kToolsWidth - kCommandSpacing) / 2, kCommandHeight});
    ExportLogButton->setObjectName("ConsoleExportLog");
    connect(ExportLogButton, &QPushButton::clicked, this,
            [this] { widgets::unguarded([&] { board_->changeLog().exportToDesktop(); }); });
    return top + kCommandHeight + kCommandSpacing;
}

// The field shows the seconds that will run: typed text that is not 1 to 5999 is put back to
// them and refused.
bool OperatorConsole::takeTypedSeconds() {
    if (const auto typed = core::CountdownSecondsFrom(CountdownSeconds->currentText().toStdString())) {
        widgets::unguarded([&] { board_->countdown().setSeconds(*typed); });
        return true;
    }
    CountdownSeconds->setCurrentText(QString::number(board_->countdown().state().seconds()));
    widgets::ShowMessage(this, QStringLiteral("倒计时须为 1 到 5999 秒。"));
    return false;
}

void OperatorConsole::showCountdown() {
    const core::Countdown& countdown = board_->countdown().state();
    CountdownStartButton->setText(countdown.running() ? QStringLiteral("暂停") : QStringLiteral("开始"));
    CountdownStartButton->setEnabled(countdown.state() != core::Countdown::State::Ended);
}

void OperatorConsole::showChanges() {
    ChangeList->clear();
    for (const core::ChangeLogEntry& e : board_->changeLog().recent())
        ChangeList->addItem(QStringLiteral("%1  %2  %3 → %4  %5")
                                .arg(e.time.toString(QStringLiteral("hh:mm:ss")), e.name, e.before, e.after,
                                     core::ChangeSourceName(e.source)));
}

// A press on a row selects its team, as its number key does.
bool OperatorConsole::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int slot = 1; slot <= core::kSlotCount; ++slot) {
            const Row& row = rows_[size_t(slot)];
            if (row.frame && (watched == row.frame || watched == row.mark || watched == row.name || watched == row.score)) {
                widgets::unguarded([&] { board_->selection().select(slot); });
                return true;
            }
        }
    return QWidget::eventFilter(watched, event);
}

void OperatorConsole::showScore(int slot) {
    if (QLabel* score = rows_[size_t(slot)].score) score->setText(core::fromAnsi(board_->scores().text(slot)));
}

void OperatorConsole::markSlot(int slot) {
    for (int s = 1; s <= core::kSlotCount; ++s) {
        const Row& row = rows_[size_t(s)];
        if (!row.frame) continue;
        const bool marked = s == slot;
        row.mark->setText(marked ? QStringLiteral("▶") : QString());
        row.frame->setBackgroundRole(marked ? QPalette::Highlight : QPalette::Window);
        for (QLabel* text : {row.mark, row.name, row.score})
            text->setForegroundRole(marked ? QPalette::HighlightedText : QPalette::WindowText);
    }
    marked_ = rows_[size_t(slot)].frame ? slot : 0;
}

void OperatorConsole::showNotice(const QString& text) {
    widgets::RecordNotice(this, text);
    NoticeLine->setText(NoticeLine->text().isEmpty() ? text : NoticeLine->text() + u'\n' + text);
    NoticeLine->show();
}

void OperatorConsole::closeEvent(QCloseEvent* event) {
    event->accept();
    widgets::unguarded([&] { board_->console().close(); });
}
