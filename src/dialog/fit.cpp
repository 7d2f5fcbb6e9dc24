// 适应屏幕: fills the grid's and the fonts' controls so that the board fills its screen. Only
// the controls change; saving writes them as any other change.
#include "dialog/fit.h"

#include <QScreen>

#include "core/ansi.h"
#include "core/fit.h"
#include "core/settings.h"
#include "dialog/controls.h"
#include "dialog/controltext.h"
#include "media/picture.h"
#include "widgets/aalabel.h"
#include "widgets/buttonedit.h"
#include "widgets/fontpicker.h"
#include "widgets/messagebox.h"
#include "widgets/spinner.h"

namespace dialog {
namespace {

// The tile picture's size as the board would load it: the chosen file, else the shipped one.
QSize tilePictureSize(const std::optional<std::string>& chosen) {
    for (const QString& path : {core::StoredFilePath(chosen.value_or(std::string())), core::ProgramFolder() + "pic/01.png"}) {
        if (path.isEmpty()) continue;
        try {
            const QImage image = media::LoadPng(path);
            if (!image.isNull()) return image.size();
        } catch (const std::exception&) {
        }
    }
    return {};
}

}  // namespace

void FitToScreen(QWidget& dialog, const Controls& c, const QScreen& screen) {
    QSize picture = tilePictureSize(AnsiText(c.tilePicture));
    // Without a picture, the proportions the tiles have now, or the designed ones.
    if (picture.isEmpty()) picture = QSize(c.tileWidth->value(), c.tileHeight->value());
    if (picture.isEmpty()) picture = QSize(192, 262);
    const QSize area = screen.geometry().size();
    // Measured as the board's score labels will draw it.
    widgets::AALabel widest;
    widest.setFontFace(core::toAnsi(c.scoreFont->fontName()));
    widest.setText("-99999");
    const auto widestScore = [&widest](int points) {
        widest.setFontSize(points);
        return widest.textSize().width();
    };
    const core::Fit fit = core::FitToScreen({area.width(), area.height(), picture.width(), picture.height(),
                                             c.titleTop->value(), c.tileWidth->minimum(), c.tileWidth->maximum(),
                                             widestScore});
    c.tileWidth->setValue(fit.tileWidth);
    c.tileHeight->setValue(fit.tileHeight);
    c.columnGap->setValue(fit.columnGap);
    c.rowGap->setValue(fit.rowGap);
    c.firstTileLeft->setValue(fit.left);
    c.firstTileTop->setValue(fit.top);
    c.titleSize->setValue(fit.titleSize);
    c.nameSize->setValue(fit.nameSize);
    c.scoreSize->setValue(fit.scoreSize);
    if (fit.pictureStretched)
        widgets::ShowMessage(&dialog, QStringLiteral("图片比例不适合这块屏幕，已按屏幕调整卡片比例。"));
}

}  // namespace dialog
