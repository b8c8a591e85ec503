#ifndef MOXVIEW_DATA_ITEM_EDIT_WIDGET_H
#define MOXVIEW_DATA_ITEM_EDIT_WIDGET_H

#include <QColor>
#include <QFont>
#include <QWidget>
#include <string>
#include <vector>

#include "DataManager.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class ColorPickerButton;

// The font of every label, line edit, check box, combo box, radio button and push button of the
// editor rows: "Helvetica", 11 points. Built before main runs.
extern const QFont default_font;

// One editor row of a parameter panel, 240 pixels wide: the widgets of its item's kind. The row
// reads the item once, when it is built, and writes every user change back into the registry,
// which tells the item's observers at once. It does not follow later changes made elsewhere.
class DataItemEditWidget : public QWidget {
    Q_OBJECT
public:
    // Int, float, short, bool and colour rows; minimum and maximum are the slider's range and are
    // swapped when given in reverse order.
    DataItemEditWidget(const std::string& name, const DATA_ITEM_TYPE& type, const float& minValue,
                       const float& maxValue, const bool& liveUpdate, DataManager* manager, QWidget* parent);
    // Enumeration rows: a column of radio buttons or a label with a combo box, as the item says.
    DataItemEditWidget(const std::string& name, const DataItemEnum& item, DataManager* manager,
                       QWidget* parent);
    // Trigger rows: a push button that sets off the trigger when pressed.
    DataItemEditWidget(const std::string& name, DataManager* manager, QWidget* parent);

    // The label of an item: its name between the first and the second full stop.
    static QString labelText(const std::string& name);

public slots:
    void onSliderValueChanged(int value);
    void onSliderRelease();
    void onLineEditReturn();
    void onCheckBoxChanged(bool on);
    void onColorChanged(QColor color);
    void onEnumRadioButtonChanged();
    void onEnumComboBoxChanged(int idx);
    void onButtonClicked();

public:
    // Writes the row's value into the registry (or sets off its trigger).
    void updateDataManager();

private:
    void buildLabel(const int& labelWidth);
    void buildNumberRow();
    void buildBoolRow();
    void buildColorRow();
    void buildComboBoxRow(const DataItemEnum& item);
    void buildRadioButtonRow(const DataItemEnum& item);
    void showValueInLineEdit();
    void showValueInSlider();
    int sliderPositionOf(const float& value) const;
    float valueOfSliderPosition(const int& position) const;
    bool readLineEdit();

    DataManager* manager;
    std::string name;
    DATA_ITEM_TYPE type;
    float minValue, maxValue;
    bool liveUpdate;
    int intValue;
    short shortValue;
    float floatValue;
    bool boolValue;
    vec4f colorValue;
    int enumIndex;
    QLabel* label;
    QLineEdit* lineEdit;
    QSlider* slider;
    QCheckBox* checkBox;
    QComboBox* comboBox;
    ColorPickerButton* colorPicker;
    std::vector<QRadioButton*> radioButtons;
};

#endif
