#pragma once
// A drop-down list of the installed fonts of every kind, sorted by name, without typing.
#include <QComboBox>

namespace widgets {

class FontPicker : public QComboBox {
    Q_OBJECT
public:
    explicit FontPicker(QWidget* parent = nullptr);

    // Selects the entry equal to the name, letter case ignored. A name no entry has is kept:
    // an entry of its own at the top, marked "（未安装）" unless the system knows the name
    // by another (a localised name); an empty name selects none.
    void setFontName(const QString& name);
    // The selected entry's font name, or empty when none is selected.
    QString fontName() const;

private:
    bool keptEntry_ = false;
};

}  // namespace widgets
