#include "widgets/fontpicker.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <algorithm>

namespace widgets {

FontPicker::FontPicker(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(14);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A family that several foundries make comes as "Z003 [urw]" and "Z003 [UKWN]": it is
    // listed once, by the name that selects it.
    QStringList families;
    for (const QString& entry : QFontDatabase::families()) {
        QString family = entry;
        static const QRegularExpression foundry(QStringLiteral("^(.+) \\[[^\\]]*\\]$"));
        // The foundry is cut off only when the bare name is itself a known family; otherwise the
        // full entry stays, as the name that selects the font.
        if (const QRegularExpressionMatch m = foundry.match(entry);
            m.hasMatch() && QFontDatabase::hasFamily(m.captured(1)))
            family = m.captured(1);
        // The first spelling met wins. Letter case is ignored here as in setFontName, so a name
        // matches one entry at most.
        if (!families.contains(family, Qt::CaseInsensitive)) families << family;
    }
    std::stable_sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    addItems(families);
    // Adding items to an empty list selects the first one; this puts it back to no selection.
    setCurrentIndex(-1);
}

void FontPicker::setFontName(const QString& name) {
    if (keptEntry_) {
        removeItem(0);
        keptEntry_ = false;
    }
    for (int i = 0; i < count(); ++i)
        if (QString::compare(itemText(i), name, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    if (name.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    // Kept as stored, so that a save writes it back unchanged.
    const bool known = QFontDatabase::hasFamily(name);
    insertItem(0, known ? name : name + QStringLiteral("（未安装）"), name);
    keptEntry_ = true;
    setCurrentIndex(0);
}

QString FontPicker::fontName() const {
    if (currentIndex() < 0) return QString();
    const QVariant kept = currentData();
    return kept.isValid() ? kept.toString() : currentText();
}

}  // namespace widgets
