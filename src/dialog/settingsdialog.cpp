// The window: its frame and font, its place on the screen at each showing, and the wiring of
// the controls to the parts.
#include "dialog/settingsdialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include "dialog/bindings.h"
#include "dialog/fit.h"
#include "dialog/namefields.h"
#include "dialog/pickers.h"
#include "dialog/saving.h"
#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/labelededit.h"
#include "widgets/messagebox.h"
#include "widgets/modal.h"
#include "widgets/spinner.h"

namespace {

QFont dialogFont() {
    // 8 pt at 96 dpi, in a face with Chinese glyphs so the labels stay readable and in place.
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    font.setPixelSize(11);
    return font;
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(dialogFont());
    setFixedSize(1045, 510);
    setSizeGripEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    controls_ = dialog::CreateControls(*this);
    connectHandlers();
    files_ = dialog::LoadFiles(controls_);
}

void SettingsDialog::connectHandlers() {
    const dialog::Controls& c = controls_;
    connect(c.teamCount, &widgets::ComboBox::userChanged, this, [this] { dialog::ApplyTeamCount(controls_); });
    for (int n = 1; n <= 10; ++n)
        connect(c.teamNames[size_t(n)], &widgets::LabeledEdit::clicked, this,
                [this, n] { dialog::EmptyNameField(controls_, n); });
    const std::pair<widgets::ButtonEdit*, dialog::PickedFile> pickers[] = {
        {c.backgroundPicture, dialog::PickedFile::Background},
        {c.tilePicture, dialog::PickedFile::Tile},
        {c.addSound, dialog::PickedFile::Sound},
        {c.subtractSound, dialog::PickedFile::Sound},
    };
    for (const auto& [field, kind] : pickers)
        connect(field, &widgets::ButtonEdit::buttonClicked, this,
                [this, field = field, kind = kind] { dialog::PickFile(*this, *field, kind); });
    connect(c.titleCentred, &widgets::CheckBox::Click, this,
            [this] { controls_.titleLeft->setEnabled(!controls_.titleCentred->isChecked()); });
    connect(c.saveButton, &QPushButton::clicked, this,
            [this] { dialog::Save(*this, controls_, files_, restart_); });
    connect(c.fitToScreenButton, &QPushButton::clicked, this, [this] {
        if (const QScreen* screen = boardScreen()) dialog::FitToScreen(*this, controls_, *screen);
    });
}

int SettingsDialog::openOver(QWidget* owner, QScreen* boardScreen) {
    owner_ = owner;
    boardScreen_ = boardScreen;
    return widgets::ExecOver(this, owner);
}

QScreen* SettingsDialog::dialogScreen() const {
    const QWidget* over = owner_ ? owner_.data() : parentWidget();
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

QScreen* SettingsDialog::boardScreen() const {
    if (boardScreen_) return boardScreen_;
    if (QWidget* board = parentWidget(); board && board->screen()) return board->screen();
    return QGuiApplication::primaryScreen();
}

// On a screen whose free area is smaller than the dialog (a laptop at 200 %), the controls
// sit in a scroll area that fits the screen, every one of them reachable. Where the screen
// holds the dialog it stays exactly as designed.
void SettingsDialog::scrollOnSmallScreen() {
    const QScreen* screen = dialogScreen();
    if (!screen) return;
    const QSize designed(1045, 510);
    const QSize frame = frameGeometry().size() - size();
    // Before its first showing the frame is not known: room for a title bar and borders.
    const QSize room = screen->availableGeometry().size() -
                       (frame.isEmpty() ? QSize(16, 48) : frame.expandedTo(QSize(2, 2)));
    if (!scroll_ && room.width() >= designed.width() && room.height() >= designed.height()) return;
    if (!scroll_) {
        auto* page = new QWidget;
        page->setFixedSize(designed);
        // Moved within the same window: the tab order stays as it is.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isWindow()) continue;
            const QRect place = w->geometry();
            w->setParent(page);
            w->setGeometry(place);
        }
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->setWidget(page);
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = designed.boundedTo(room);
    if (size.width() < designed.width()) size.rheight() = std::min(room.height(), size.height() + bar);
    if (size.height() < designed.height()) size.rwidth() = std::min(room.width(), size.width() + bar);
    setFixedSize(size.expandedTo(QSize(200, 150)));
    scroll_->setGeometry(rect());
}

void SettingsDialog::centreOnScreen() {
    QScreen* screen = dialogScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void SettingsDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // The values from the one that could not be read on are the designed ones: say so
        // before the operator saves them.
        if (files_.loadEnd)
            for (const dialog::Binding& b : dialog::Bindings(controls_))
                if (b.key == *files_.loadEnd)
                    widgets::ShowMessage(owner_ ? owner_.data() : parentWidget() ? parentWidget() : this,
                                         QStringLiteral("设置文件中“%1”的值无法读取，请检查后再保存。")
                                             .arg(dialog::FieldName(controls_, b.control)));
        scrollOnSmallScreen();
        centreOnScreen();
        dialog::FillNameFields(controls_, files_.teamNameLines);
        // At the first showing the dialog itself holds the focus, so no control does and
        // the first Tab moves on to the save button.
        if (!shownBefore_) setFocus(Qt::OtherFocusReason);
        shownBefore_ = true;
    }
    QDialog::setVisible(visible);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
    // An open drop-down or picker is a window of its own and still closes on Escape.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
