// What a view's side panel shows, row by row, as the user reads it.
#ifndef MOXVIEW_TESTS_PANEL_ROWS_H
#define MOXVIEW_TESTS_PANEL_ROWS_H

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "DataItemEditWidget.h"

// One editor row: its label, its editor ("switch", "choice", "number" for a line edit with a slider,
// "button") and what the editor shows (a switch "on" or "off", the chosen text, the number's text).
struct PanelRow {
    std::string label;
    std::string editor;
    std::string shown;
    bool operator==(const PanelRow& other) const {
        return label == other.label && editor == other.editor && shown == other.shown;
    }
};

inline std::ostream& operator<<(std::ostream& out, const PanelRow& row) {
    return out << "{" << row.label << ", " << row.editor << ", " << row.shown << "}";
}

inline PanelRow readPanelRow(QWidget* row) {
    QLabel* label = row->findChild<QLabel*>();
    const std::string labelText = label ? label->text().toStdString() : "";
    if (QCheckBox* check = row->findChild<QCheckBox*>())
        return {check->text().toStdString(), "switch", check->isChecked() ? "on" : "off"};
    if (QComboBox* choice = row->findChild<QComboBox*>())
        return {labelText, "choice", choice->currentText().toStdString()};
    if (QLineEdit* number = row->findChild<QLineEdit*>())
        return {labelText, row->findChild<QSlider*>() ? "number" : "number without slider",
                number->text().toStdString()};
    if (QPushButton* button = row->findChild<QPushButton*>())
        return {button->text().toStdString(), "button", ""};
    return {labelText, "unknown", ""};
}

// The title of the panel's group box.
inline std::string panelTitle(QWidget* panel) {
    QGroupBox* box = panel->findChild<QGroupBox*>();
    return box ? box->title().toStdString() : "";
}

// The rows top down.
inline std::vector<PanelRow> panelRows(QWidget* panel) {
    QList<DataItemEditWidget*> rows =
        panel->findChildren<DataItemEditWidget*>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    std::vector<PanelRow> read;
    for (QWidget* row : rows)
        read.push_back(readPanelRow(row));
    return read;
}

#endif
