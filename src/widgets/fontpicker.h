#pragma once
// A drop-down list of the installed fonts of every kind, sorted by name, without typing.
#include <QComboBox>

namespace widgets {

class FontPicker : public QComboBox {
    Q_OBJECT
public:
    explicit FontPicker(QWidget* parent = nullptr);

    // Selects the entry equal to the name, letter case ignored, or none.
    void setFontName(const QString& name);
    // The selected entry's text, or empty when none is selected.
    QString fontName() const;
};

}  // namespace widgets
