/*
 * Runs a modal open dialog and returns the chosen path with the system's own separators.
 * OpenFile() turns the filter pairs into the toolkit's form, sets up the dialog, adds the picture
 * preview if asked, and blocks in exec(). The test hook is held in one global and must be set
 * before OpenFile() is called, which reads it during the set-up.
 */
#include "widgets/filedialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace widgets {
namespace {

std::function<void(QFileDialog&)> g_hook;

constexpr int kPreviewSide = 160;

void addPreview(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    // Without a grid there is no place for the preview, and the dialog goes on without it.
    if (!grid) return;
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("picturePreview"));
    preview->setFixedSize(kPreviewSide + 8, kPreviewSide + 8);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setText(QStringLiteral("（无预览）"));
    // columnCount() is the first free column, so the preview stands to the right of everything,
    // across rows 1 and 2.
    grid->addWidget(preview, 1, grid->columnCount(), 2, 1, Qt::AlignTop);
    const auto show = [preview](const QString& path) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QSize size = reader.size();
        // The size is asked before decoding so that the reader can deliver a small image: 4000 x
        // 3000 becomes 160 x 120, while a picture within 160 x 160 keeps its size. The limit is
        // square, so a picture turned by setAutoTransform still fits.
        if (size.isValid() && (size.width() > kPreviewSide || size.height() > kPreviewSide)) {
            size.scale(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio);
            reader.setScaledSize(size);
        }
        const QImage image = QFileInfo(path).isFile() ? reader.read() : QImage();
        if (image.isNull()) {
            preview->setPixmap({});
            preview->setText(QStringLiteral("（无预览）"));
        } else {
            preview->setPixmap(QPixmap::fromImage(image));
        }
    };
    // The picture under the cursor in the list, or the one whose name is typed.
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, show);
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::connect(name, &QLineEdit::textChanged, preview, [&dialog, show](const QString& text) {
            // A bare name is taken from the dialog's current folder; an absolute path stays as
            // typed. Empty text leaves the last preview.
            if (!text.isEmpty()) show(dialog.directory().absoluteFilePath(text));
        });
    dialog.resize(720, 420);
}

}  // namespace

QString qtFilter(const QString& pairs) {
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    // A last part without a partner is dropped, and empty input gives an empty filter.
    // "A|*.jpg;*.png" becomes "A (*.jpg *.png)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> OpenFile(QWidget* owner, const OpenFileOptions& options) {
    QFileDialog dialog(owner, QStringLiteral("打开"), options.startFolder, qtFilter(options.filter));
#ifdef Q_OS_WIN
    // The system's own dialog, with 桌面, 此电脑 and picture previews, as every Windows program;
    // tests answer the toolkit's one, which they can reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog, bool(g_hook));
#else
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围(&I)："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名(&N)："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型(&T)："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("打开(&O)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    // No places bar: the folder list and the file name are all there is.
    dialog.setSidebarUrls({});
    if (QWidget* places = dialog.findChild<QWidget*>(QStringLiteral("sidebar"))) places->hide();
    if (options.picturePreview) addPreview(dialog);
    if (g_hook) {
        auto hook = g_hook;
        // exec() blocks, so the hook is posted and runs once the dialog's event loop turns. The
        // copy stays callable even if g_hook is replaced meanwhile.
        QTimer::singleShot(0, &dialog, [&dialog, hook] { hook(dialog); });
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(files.first());
}

void SetFileDialogHookForTesting(std::function<void(QFileDialog&)> hook) { g_hook = std::move(hook); }

}  // namespace widgets
