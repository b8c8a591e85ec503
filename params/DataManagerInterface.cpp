// The side panels: one editor row per registered item name, stacked top-down.
#include <QGroupBox>
#include <QString>
#include <QWidget>

#include "DataItemEditWidget.h"
#include "DataManager.h"

namespace {

const int kRowX = 10;
const int kRowWidth = 240;
const int kPanelWidth = 260;
const int kNumberRowHeight = 40;
const int kLineRowHeight = 20;
const int kColorRowHeight = 25;
const int kComboBoxRowHeight = 25;
const int kRadioButtonHeight = 20;
const int kGroupBoxTitleHeight = 15;
// Where a panel without a parent opens, as a window of its own, on the screen.
const int kWindowX = 1265;
const int kWindowY = 50;

struct RowSpec {
    DataItemEditWidget* row;
    int height;
};

int enumRowHeight(const DataItemEnum& item) {
    if (item.widgetType == ENUM_WIDGET_COMBO_BOX)
        return kComboBoxRowHeight;
    return kRadioButtonHeight * int(item.items.size()) + 5;
}

// The row of the first kind that holds the name (int, float, short, bool, colour, enumeration,
// then any observed name, which is a trigger); no row for anything else, pointer items included.
RowSpec buildRow(DataManager* manager, const std::string& name, QWidget* container) {
    if (auto it = manager->getIntItems().find(name); it != manager->getIntItems().end()) {
        const DataItemInt& item = it->second;
        return {new DataItemEditWidget(name, DATA_ITEM_INT, float(item.minValue), float(item.maxValue),
                                       item.liveUpdate, manager, container),
                kNumberRowHeight};
    }
    if (auto it = manager->getFloatItems().find(name); it != manager->getFloatItems().end()) {
        const DataItemFloat& item = it->second;
        return {new DataItemEditWidget(name, DATA_ITEM_FLOAT, item.minValue, item.maxValue, item.liveUpdate,
                                       manager, container),
                kNumberRowHeight};
    }
    if (auto it = manager->getShortItems().find(name); it != manager->getShortItems().end()) {
        const DataItemShort& item = it->second;
        return {new DataItemEditWidget(name, DATA_ITEM_SHORT, float(item.minValue), float(item.maxValue),
                                       item.liveUpdate, manager, container),
                kNumberRowHeight};
    }
    if (manager->getBoolItems().count(name))
        return {new DataItemEditWidget(name, DATA_ITEM_BOOL, 0.0f, 1.0f, false, manager, container),
                kLineRowHeight};
    if (manager->getColorItems().count(name))
        return {new DataItemEditWidget(name, DATA_ITEM_COLOR, 0.0f, 1.0f, false, manager, container),
                kColorRowHeight};
    if (auto it = manager->getEnumItems().find(name); it != manager->getEnumItems().end())
        return {new DataItemEditWidget(name, it->second, manager, container), enumRowHeight(it->second)};
    if (manager->hasObservers(name))
        return {new DataItemEditWidget(name, manager, container), kLineRowHeight};
    return {nullptr, 0};
}

}  // namespace

QWidget* DataManager::createInterface(std::string title, std::vector<std::string> names, QWidget* parent) {
    int y = 10;
    QWidget* container = nullptr;
    QGroupBox* groupBox = nullptr;
    if (parent) {
        container = new QWidget(parent);
        groupBox = new QGroupBox(QString::fromStdString(title), container);
        groupBox->setFlat(false);
        groupBox->setFont(default_font);
        y += kGroupBoxTitleHeight;
    } else {
        container = new QWidget();
        container->setWindowTitle(QString::fromStdString(title));
        // A panel window must not keep the program running once the main window has closed.
        container->setAttribute(Qt::WA_QuitOnClose, false);
    }

    // Rows are children of the container, not of the group box, so they lie over its frame.
    for (const std::string& name : names) {
        const RowSpec spec = buildRow(this, name, container);
        if (!spec.row)
            continue;
        spec.row->setGeometry(kRowX, y, kRowWidth, spec.height);
        y += spec.height;
    }

    if (parent) {
        groupBox->setGeometry(5, 5, kPanelWidth - 10, y - 5);
        container->setGeometry(0, 0, kPanelWidth, y);
    } else {
        container->setGeometry(kWindowX, kWindowY, kPanelWidth, y);
        container->show();
    }
    return container;
}
