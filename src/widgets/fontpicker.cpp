#include "widgets/fontpicker.h"

#include <QFontDatabase>
#include <algorithm>

namespace widgets {

FontPicker::FontPicker(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(14);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QStringList families = QFontDatabase::families();
    std::stable_sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    addItems(families);
    setCurrentIndex(-1);
}

void FontPicker::setFontName(const QString& name) {
    for (int i = 0; i < count(); ++i)
        if (QString::compare(itemText(i), name, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
}

QString FontPicker::fontName() const { return currentIndex() >= 0 ? currentText() : QString(); }

}  // namespace widgets
