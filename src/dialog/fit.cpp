// 适应屏幕: fills the grid's and the fonts' controls so that the board fills its screen. Only
// the controls change; saving writes them as any other change.
#include <QGuiApplication>
#include <QScreen>

#include "core/fit.h"
#include "core/settings.h"
#include "dialog/settingsdialog.h"
#include "core/ansi.h"
#include "media/picture.h"
#include "widgets/aalabel.h"
#include "widgets/buttonedit.h"
#include "widgets/fontpicker.h"
#include "widgets/messagebox.h"
#include "widgets/spinner.h"

namespace {

// The tile picture's size as the board would load it: the chosen file, else the shipped one.
QSize tilePictureSize(const std::optional<std::string>& chosen) {
    for (const std::string& path : {chosen.value_or(std::string()), core::ProgramFolder() + "pic/01.png"}) {
        if (path.empty()) continue;
        try {
            const QImage image = media::LoadPng(path);
            if (!image.isNull()) return image.size();
        } catch (const std::exception&) {
        }
    }
    return {};
}

}  // namespace

QScreen* SettingsDialog::boardScreen() const {
    if (boardScreen_) return boardScreen_;
    if (QWidget* board = parentWidget(); board && board->screen()) return board->screen();
    return QGuiApplication::primaryScreen();
}

void SettingsDialog::fitToScreen() {
    const QScreen* screen = boardScreen();
    if (!screen) return;
    QSize picture = tilePictureSize(ansiText(tilePicture));
    // Without a picture, the proportions the tiles have now, or the designed ones.
    if (picture.isEmpty()) picture = QSize(tileWidth->value(), tileHeight->value());
    if (picture.isEmpty()) picture = QSize(192, 262);
    const QSize area = screen->geometry().size();
    // Measured as the board's score labels will draw it.
    widgets::AALabel widest;
    widest.setFontFace(core::toAnsi(scoreFont->fontName()));
    widest.setText("-99999");
    const auto widestScore = [&widest](int points) {
        widest.setFontSize(points);
        return widest.textSize().width();
    };
    const core::Fit fit = core::FitToScreen({area.width(), area.height(), picture.width(), picture.height(),
                                             titleTop->value(), tileWidth->minimum(), tileWidth->maximum(),
                                             widestScore});
    tileWidth->setValue(fit.tileWidth);
    tileHeight->setValue(fit.tileHeight);
    columnGap->setValue(fit.columnGap);
    rowGap->setValue(fit.rowGap);
    firstTileLeft->setValue(fit.left);
    firstTileTop->setValue(fit.top);
    titleSize->setValue(fit.titleSize);
    nameSize->setValue(fit.nameSize);
    scoreSize->setValue(fit.scoreSize);
    if (fit.pictureStretched)
        widgets::ShowMessage(this, QStringLiteral("图片比例不适合这块屏幕，已按屏幕调整卡片比例。"));
}
