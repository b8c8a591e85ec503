// Side panels and their editor rows, on the offscreen platform.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColorMap.h"
#include "ColorPickerButton.h"
#include "DataItemEditWidget.h"
#include "DataManager.h"

namespace {

// Records every change it is told of, with the value the registry holds at that moment.
class RecordingUser : public DataUser {
public:
    // Reads the float straight from the registry inside the notification, so each entry is the
    // value stored at that moment. Names that are not floats record 0, so names and floats stay
    // the same length.
    void onDataItemChanged(const std::string& name) override {
        names.push_back(name);
        bool ok = false;
        DataManager* manager = DataManager::sharedManager();
        floats.push_back(manager->getFloatItems().count(name) ? manager->getFloatValue(name, ok) : 0.0f);
    }
    std::vector<std::string> names;
    std::vector<float> floats;
};

DataManager* registry() {
    return DataManager::sharedManager();
}

// Every test registers its own names, since the registry keeps everything for the whole process.
std::string uniqueName(const std::string& label) {
    // Static, so names never repeat within the run: the first call gives "Panel Test 1." followed
    // by the label. The row shows only the label part, because labelText takes the text between
    // the first two full stops.
    static int counter = 0;
    return "Panel Test " + std::to_string(++counter) + "." + label;
}

std::vector<DataItemEditWidget*> rowsOf(QWidget* panel) {
    // Direct children only, so widgets inside a row are not mistaken for rows; the tests take list
    // order as the order the rows were built.
    const QList<DataItemEditWidget*> rows =
        panel->findChildren<DataItemEditWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return std::vector<DataItemEditWidget*>(rows.begin(), rows.end());
}

// Registers a float item and builds a lone row for it.
struct FloatRow {
    FloatRow(float value, float maxValue, float minValue, bool liveUpdate) {
        name = uniqueName("Float");
        registry()->createFloat(name, value, maxValue, minValue, &user, liveUpdate);
        // Given a parent, createInterface returns the panel as a child of parent. Only one name is
        // passed, so the only row is at index 0.
        panel.reset(registry()->createInterface("Floats", {name}, &parent));
        row = rowsOf(panel.get()).at(0);
        slider = row->findChild<QSlider*>();
        lineEdit = row->findChild<QLineEdit*>();
    }
    float stored() const {
        bool ok = false;
        return registry()->getFloatValue(name, ok);
    }
    void typeAndReturn(const QString& text) {
        lineEdit->setText(text);
        // setText alone writes nothing; the Return key is what makes the row read and apply the
        // text.
        QTest::keyClick(lineEdit, Qt::Key_Return);
    }

    // Declared before panel, so the unique_ptr deletes the panel first and the panel leaves
    // parent's child list; in the reverse order parent would delete a widget the unique_ptr still
    // holds.
    QWidget parent;
    std::unique_ptr<QWidget> panel;
    RecordingUser user;
    std::string name;
    DataItemEditWidget* row = nullptr;
    QSlider* slider = nullptr;
    QLineEdit* lineEdit = nullptr;
};

}  // namespace

// Sizes traced: the combo box row is 25 high at y 25 and the bool row 20 high at y 50, so the
// panel ends at 70. The group box is inset 5 on each side, giving 250 by 65.
TEST(ParameterPanel, ParentPanelStacksRowsUnderTheGroupBoxTitle) {
    RecordingUser user;
    const std::string choice = uniqueName("Choice");
    const std::string flag = uniqueName("Flag");
    registry()->createEnum(choice, {"a", "b"}, 0, ENUM_WIDGET_COMBO_BOX, &user);
    registry()->createBool(flag, true, &user);

    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Geographic View", {choice, flag}, &parent));
    ASSERT_EQ(panel->parentWidget(), &parent);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 260, 70));
    QGroupBox* box = panel->findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Geographic View");
    EXPECT_EQ(box->geometry(), QRect(5, 5, 250, 65));
    EXPECT_EQ(box->font().family(), "Helvetica");
    EXPECT_EQ(box->font().pointSize(), 11);

    const std::vector<DataItemEditWidget*> rows = rowsOf(panel.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->geometry(), QRect(10, 25, 240, 25));
    EXPECT_EQ(rows[1]->geometry(), QRect(10, 50, 240, 20));
    EXPECT_FALSE(panel->isVisible()) << "the caller places and shows a panel with a parent";
}

// Only registered names get rows, and the pointer item gets none. Heights of 25 for the enum and
// 40 for each float give tops of 25, 50, 90, 130 and 170, and a panel height of 170 + 40 = 210.
TEST(ParameterPanel, BuildsRowsOnlyForRegisteredNamesAndClosesUp) {
    RecordingUser user;
    const std::string choice = uniqueName("Choice");
    std::vector<std::string> names = {choice, uniqueName("Unregistered")};
    registry()->createEnum(choice, {"x", "y", "z"}, 1, ENUM_WIDGET_COMBO_BOX, &user);
    const std::string pointer = uniqueName("Pointer");
    registry()->createPointer(pointer, 1234, nullptr);
    names.push_back(pointer);
    for (int i = 0; i < 4; ++i) {
        names.push_back(uniqueName("Float"));
        registry()->createFloat(names.back(), 0.5f, 1.0f, 0.0f, &user, true);
    }

    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Panel", names, &parent));
    std::vector<int> tops;
    for (DataItemEditWidget* row : rowsOf(panel.get()))
        tops.push_back(row->y());
    EXPECT_EQ(tops, (std::vector<int>{25, 50, 90, 130, 170}));
    EXPECT_EQ(panel->size(), QSize(260, 210));
}

// For a name registered both as bool and as float, the test expects one float row: 40 high, with a
// slider and no check box.
TEST(ParameterPanel, NameHeldByTwoKindsGetsTheRowOfTheFirstKind) {
    RecordingUser user;
    const std::string shared = uniqueName("Shared");
    registry()->createBool(shared, true, &user);
    registry()->createFloat(shared, 0.5f, 1.0f, 0.0f, &user, true);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Kinds", {shared}, &parent));
    const std::vector<DataItemEditWidget*> rows = rowsOf(panel.get());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->height(), 40);
    EXPECT_NE(rows[0]->findChild<QSlider*>(), nullptr);
    EXPECT_EQ(rows[0]->findChild<QCheckBox*>(), nullptr);
}

// Both rows edit the same record: checking the second one writes true and notifies the observer
// once.
TEST(ParameterPanel, NameListedTwiceGetsTwoRowsWritingOneItem) {
    RecordingUser user;
    const std::string flag = uniqueName("Flag");
    registry()->createBool(flag, false, &user);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Twice", {flag, flag}, &parent));
    const std::vector<DataItemEditWidget*> rows = rowsOf(panel.get());
    ASSERT_EQ(rows.size(), 2u);
    rows[1]->findChild<QCheckBox*>()->setChecked(true);
    bool ok = false;
    EXPECT_TRUE(registry()->getBoolValue(flag, ok));
    EXPECT_EQ(user.names, std::vector<std::string>{flag});
}

// With no parent the panel becomes its own visible window, titled by the first argument and placed
// at 1265, 50. Its rows start at 10, 10 instead of under a group box, and its height of 50 is 10
// plus one 40-high float row. With WA_QuitOnClose off, closing this window does not count toward
// ending the application.
TEST(ParameterPanel, PanelWithoutParentIsAWindowThatDoesNotHoldTheProgramOpen) {
    RecordingUser user;
    const std::string value = uniqueName("Value");
    registry()->createFloat(value, 1.0f, 2.0f, 0.0f, &user, false);
    std::unique_ptr<QWidget> window(registry()->createInterface("Adjust Parameters", {value}, nullptr));
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Adjust Parameters");
    EXPECT_EQ(window->geometry(), QRect(1265, 50, 260, 50));
    EXPECT_EQ(window->findChild<QGroupBox*>(), nullptr);
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(rowsOf(window.get()).at(0)->geometry(), QRect(10, 10, 240, 40));
}

TEST(ParameterPanel, LabelIsTheTextBetweenTheFirstTwoFullStops) {
    // The label runs from after the first full stop up to the next: "a.b.c" gives "b", an empty
    // segment gives "", and a name with no full stop is returned whole.
    EXPECT_EQ(DataItemEditWidget::labelText("Linked Display.Node Weight"), "Node Weight");
    EXPECT_EQ(DataItemEditWidget::labelText("a.b.c"), "b");
    EXPECT_EQ(DataItemEditWidget::labelText("a..c"), "");
    EXPECT_EQ(DataItemEditWidget::labelText("No Owner"), "No Owner");
}

TEST(FloatRow, ShowsTheValueAndWritesEverySliderPositionWithLiveUpdate) {
    FloatRow row(3.0f, 100.0f, 0.0f, true);
    // A 0 to 100 range makes slider positions equal values here. With liveUpdate each slider move
    // writes and notifies, and the release writes the same 50 again, so two notifications both see
    // 50.
    EXPECT_EQ(row.slider->value(), 3);
    EXPECT_EQ(row.slider->minimum(), 0);
    EXPECT_EQ(row.slider->maximum(), 100);
    EXPECT_EQ(row.lineEdit->text(), "3");
    EXPECT_EQ(row.row->findChild<QLabel*>()->text(), "Float");
    EXPECT_EQ(row.lineEdit->font().family(), "Helvetica");
    EXPECT_TRUE(row.user.names.empty()) << "building a row writes nothing";

    row.slider->setValue(50);
    EXPECT_EQ(row.lineEdit->text(), "50");
    EXPECT_FLOAT_EQ(row.stored(), 50.0f);
    EXPECT_EQ(row.user.names.size(), 1u);
    row.row->onSliderRelease();
    EXPECT_EQ(row.user.floats, (std::vector<float>{50.0f, 50.0f}));
}

TEST(FloatRow, WithoutLiveUpdateWritesOnlyOnRelease) {
    FloatRow row(0.25f, 1.0f, 0.0f, false);
    // The test expects 0.25 of a 0 to 1 range at slider position 25, and position 60 to read as
    // 0.6. Without liveUpdate, moving writes nothing and only the release stores 0.6.
    EXPECT_EQ(row.slider->value(), 25);
    row.slider->setValue(60);
    EXPECT_EQ(row.lineEdit->text(), "0.6");
    EXPECT_TRUE(row.user.names.empty());
    row.row->onSliderRelease();
    EXPECT_FLOAT_EQ(row.stored(), 0.6f);
}

TEST(FloatRow, ReturnWritesTheTypedValueAndMovesTheSlider) {
    FloatRow row(3.0f, 100.0f, 0.0f, true);
    // 3.14 is stored as typed and the slider shows its whole part, 3. The slider already sat at 3,
    // so Qt emits no valueChanged and there is only one write.
    row.typeAndReturn("3.14");
    EXPECT_EQ(row.slider->value(), 3);
    EXPECT_EQ(row.user.floats, std::vector<float>{3.14f});

    row.user.floats.clear();
    // Here the slider moves from 3 to 50, and with liveUpdate that move also writes. The test
    // expects both notifications to see 50 and the text to show the slider's 50 rather than the
    // typed 50.5.
    row.typeAndReturn("50.5");
    EXPECT_EQ(row.slider->value(), 50);
    EXPECT_EQ(row.lineEdit->text(), "50");
    EXPECT_EQ(row.user.floats, (std::vector<float>{50.0f, 50.0f}));
}

TEST(FloatRow, TextThatIsNotANumberKeepsTheValueAndIsReplaced) {
    FloatRow row(3.0f, 100.0f, 0.0f, true);
    // Text that does not parse still produces a write, of the kept value 3, and the field is reset
    // to show it.
    row.typeAndReturn("abc");
    EXPECT_EQ(row.user.floats, std::vector<float>{3.0f});
    EXPECT_EQ(row.lineEdit->text(), "3");

    // Releasing the slider handle without moving it used to write 0 here.
    for (const char* text : {"abc", "", "nan", "1e99"}) {
        // Release reads the field too. Each of these strings, including the empty one and 1e99,
        // which is beyond float range, has to leave 3 stored and shown.
        row.user.floats.clear();
        row.lineEdit->setText(text);
        row.row->onSliderRelease();
        EXPECT_EQ(row.user.floats, std::vector<float>{3.0f}) << text;
        EXPECT_EQ(row.lineEdit->text(), "3") << text;
    }
}

TEST(FloatRow, ValueOutsideTheRangePutsTheSliderAtItsEnd) {
    // The slider is held at its ends: 500 over a 0 to 100 range sits at 100, -5 under a 0 to 1
    // range at 0, and the empty range 2 to 2 at 0.
    FloatRow above(500.0f, 100.0f, 0.0f, true);
    EXPECT_EQ(above.slider->value(), 100);
    FloatRow below(-5.0f, 1.0f, 0.0f, true);
    EXPECT_EQ(below.slider->value(), 0);
    FloatRow empty(2.0f, 2.0f, 2.0f, true);
    EXPECT_EQ(empty.slider->value(), 0);
}

TEST(IntRow, SliderRangeAndStepsComeFromTheItemRange) {
    RecordingUser user;
    const std::string reversed = uniqueName("Reversed");
    // Arguments are value, maximum, minimum, so 0 and 50 arrive reversed; the test expects the
    // slider to span 0 to 50 anyway, with the value 7 in place.
    registry()->createInt(reversed, 7, 0, 50, &user, false);  // maximum and minimum swapped
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Ints", {reversed}, &parent));
    DataItemEditWidget* row = rowsOf(panel.get()).at(0);
    QSlider* slider = row->findChild<QSlider*>();
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 50);
    EXPECT_EQ(slider->singleStep(), 0);
    EXPECT_EQ(slider->pageStep(), 5);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_EQ(row->findChild<QLineEdit*>()->text(), "7");
}

TEST(IntRow, WritesTheSliderOnReleaseAndTypedIntegersOnReturn) {
    RecordingUser user;
    const std::string count = uniqueName("Count");
    registry()->createInt(count, 10, 100, 0, &user, false);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Ints", {count}, &parent));
    DataItemEditWidget* row = rowsOf(panel.get()).at(0);
    QSlider* slider = row->findChild<QSlider*>();
    QLineEdit* lineEdit = row->findChild<QLineEdit*>();
    bool ok = false;

    // Without liveUpdate the slider changes only the text until it is released.
    slider->setValue(42);
    EXPECT_EQ(lineEdit->text(), "42");
    EXPECT_EQ(registry()->getIntValue(count, ok), 10);
    row->onSliderRelease();
    EXPECT_EQ(registry()->getIntValue(count, ok), 42);

    lineEdit->setText("17");
    QTest::keyClick(lineEdit, Qt::Key_Return);
    EXPECT_EQ(registry()->getIntValue(count, ok), 17);
    EXPECT_EQ(slider->value(), 17);

    // 1.5 is not an integer, so the value stays 17 and the field is reset.
    lineEdit->setText("1.5");
    QTest::keyClick(lineEdit, Qt::Key_Return);
    EXPECT_EQ(registry()->getIntValue(count, ok), 17);
    EXPECT_EQ(lineEdit->text(), "17");

    lineEdit->setText("abc");
    row->onSliderRelease();
    EXPECT_EQ(registry()->getIntValue(count, ok), 17);
    EXPECT_EQ(lineEdit->text(), "17");
    // Four notifications: the release at 42, Return with 17, and one each for the rejected 1.5 and
    // abc, which write back the kept 17.
    EXPECT_EQ(user.names.size(), 4u);
}

TEST(ShortRow, WritesThroughTheShortKind) {
    RecordingUser user;
    const std::string level = uniqueName("Level");
    registry()->createShort(level, 3, 10, 0, &user, true);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Shorts", {level}, &parent));
    DataItemEditWidget* row = rowsOf(panel.get()).at(0);
    EXPECT_EQ(row->height(), 40);
    // liveUpdate is on, so this move writes 8 at once.
    row->findChild<QSlider*>()->setValue(8);
    bool ok = false;
    EXPECT_EQ(registry()->getShortValue(level, ok), 8);

    // A number beyond the short range is not a short: the value stays.
    QLineEdit* lineEdit = row->findChild<QLineEdit*>();
    lineEdit->setText("70000");
    QTest::keyClick(lineEdit, Qt::Key_Return);
    EXPECT_EQ(registry()->getShortValue(level, ok), 8);
    EXPECT_EQ(lineEdit->text(), "8");
}

TEST(BoolRow, CheckBoxShowsTheValueAndWritesEveryToggle) {
    RecordingUser user;
    const std::string flag = uniqueName("Show Labels");
    registry()->createBool(flag, true, &user);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Bools", {flag}, &parent));
    QCheckBox* box = rowsOf(panel.get()).at(0)->findChild<QCheckBox*>();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->text(), "Show Labels");
    EXPECT_EQ(box->geometry(), QRect(0, 0, 240, 20));

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 10));
    bool ok = false;
    // One click toggles true to false, writing the item and notifying once.
    EXPECT_FALSE(registry()->getBoolValue(flag, ok));
    EXPECT_EQ(user.names, std::vector<std::string>{flag});
}

TEST(ColorRow, OffersTheCategoricalColoursAndWritesTheChosenOne) {
    RecordingUser user;
    const std::string tint = uniqueName("Tint");
    // Colour components are floats from 0 to 1.
    registry()->createColor(tint, makeVec4f(1.0f, 0.5f, 0.0f, 1.0f), &user);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Colours", {tint}, &parent));
    DataItemEditWidget* row = rowsOf(panel.get()).at(0);
    EXPECT_EQ(row->height(), 25);
    ColorPickerButton* picker = row->findChild<ColorPickerButton*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->geometry(), QRect(155, 0, 80, 20));
    // The row offers 21 fixed categorical colours. Each float component is scaled by 255 and
    // truncated, as the current colour shows: 0.5 × 255 = 127.5 appears as 127.
    ASSERT_EQ(picker->colorCount(), 21);
    EXPECT_EQ(picker->color(0), QColor(31, 119, 180, 255));  // 255 × 0.122 etc., truncated
    EXPECT_EQ(picker->color(20), QColor(0, 0, 0, 255));
    EXPECT_EQ(picker->currentColor(), QColor(255, 127, 0, 255));
    // Building the row and selecting the current colour write nothing.
    EXPECT_TRUE(user.names.empty());

    // A colour set on the picker is written back divided by 255: 51 / 255 = 0.2, and 102 / 255 =
    // 0.4 for alpha.
    picker->setCurrentColor(QColor(0, 51, 255, 102));
    bool ok = false;
    const vec4f stored = registry()->getColorValue(tint, ok);
    EXPECT_FLOAT_EQ(stored.x, 0.0f);
    EXPECT_FLOAT_EQ(stored.y, 0.2f);
    EXPECT_FLOAT_EQ(stored.z, 1.0f);
    EXPECT_FLOAT_EQ(stored.w, 0.4f);
    EXPECT_EQ(user.names, std::vector<std::string>{tint});
}

TEST(EnumRow, ComboBoxStyleShowsTheIndexAndWritesTheChoice) {
    RecordingUser user;
    const std::string weight = uniqueName("Node Weight");
    registry()->createEnum(weight, {"Count", "Entropy", "Divergence"}, 1, ENUM_WIDGET_COMBO_BOX, &user);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Enums", {weight}, &parent));
    DataItemEditWidget* row = rowsOf(panel.get()).at(0);
    QComboBox* combo = row->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1);
    // In the combo box style the label takes the left 120 pixels of the 240-wide row and the combo
    // box the right 120.
    EXPECT_EQ(combo->geometry(), QRect(120, 0, 120, 20));
    EXPECT_EQ(row->findChild<QLabel*>()->geometry(), QRect(0, 3, 120, 16));

    // setCurrentIndex from code is enough to write and notify; no user click is needed.
    combo->setCurrentIndex(2);
    bool ok = false;
    EXPECT_EQ(registry()->getEnumValue(weight, ok), 2);
    EXPECT_EQ(user.names, std::vector<std::string>{weight});
}

TEST(EnumRow, RadioButtonStyleWritesOnThePressEvenForTheCheckedButton) {
    RecordingUser user;
    const std::string mode = uniqueName("Mode");
    registry()->createEnum(mode, {"One", "Two", "Three"}, 0, ENUM_WIDGET_RADIO_BUTTONS, &user);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Enums", {mode}, &parent));
    DataItemEditWidget* row = rowsOf(panel.get()).at(0);
    // The radio style shows no separate label and stacks the three buttons 20 pixels apart.
    EXPECT_EQ(row->height(), 65);
    EXPECT_EQ(row->findChild<QLabel*>(), nullptr);
    const QList<QRadioButton*> buttons = row->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->y(), 0);
    EXPECT_EQ(buttons[1]->y(), 20);
    EXPECT_EQ(buttons[2]->y(), 40);
    EXPECT_TRUE(buttons[0]->isChecked());

    bool ok = false;
    // The write happens on the press; the check state moves only with the release that follows.
    QTest::mousePress(buttons[2], Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(registry()->getEnumValue(mode, ok), 2) << "written on the press, before the release";
    QTest::mouseRelease(buttons[2], Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());

    // Clicking the button that is already checked writes the same index again, which brings the
    // count to two.
    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(user.names.size(), 2u);
    EXPECT_EQ(registry()->getEnumValue(mode, ok), 2);
}

TEST(TriggerRow, ButtonSetsOffTheTriggerOncePerPress) {
    RecordingUser user;
    const std::string reset = uniqueName("Reset Layout");
    registry()->createTrigger(reset, &user);
    QWidget parent;
    std::unique_ptr<QWidget> panel(registry()->createInterface("Triggers", {reset}, &parent));
    DataItemEditWidget* row = rowsOf(panel.get()).at(0);
    EXPECT_EQ(row->height(), 20);
    QPushButton* button = row->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Reset Layout");

    // The trigger fires on the press, not on the release, and each full click fires it once more.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(user.names, std::vector<std::string>{reset}) << "observers run before the release";
    QTest::mouseRelease(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(user.names.size(), 2u);
}
