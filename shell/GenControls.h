// Small helpers of the Generate dialog's two source files: control texts
// as the run library's strings, and a list selection held to the list.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <string>

namespace gencontrols {

inline std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
inline std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }
inline void SetText(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }
inline void SetText(QLabel* label, const std::string& text) { label->setText(QString::fromStdString(text)); }

// Selects the entry, held to the entries there are (a stored index may
// come from a longer list or a mangled file).
inline void Select(QComboBox* box, int index) {
    box->setCurrentIndex(std::clamp(index, 0, std::max(0, box->count() - 1)));
}

}  // namespace gencontrols
