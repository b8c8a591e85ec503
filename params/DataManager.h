#ifndef MOXVIEW_DATA_MANAGER_H
#define MOXVIEW_DATA_MANAGER_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataUser.h"
#include "typeOperation.h"

class QWidget;

// A fixed underlying type, so that an out-of-range style passed in is a valid value until clamped.
enum DataItemEnumWidgetType : int { ENUM_WIDGET_RADIO_BUTTONS = 0, ENUM_WIDGET_COMBO_BOX = 1 };

enum DATA_ITEM_TYPE {
    DATA_ITEM_INT = 1,
    DATA_ITEM_FLOAT = 2,
    DATA_ITEM_SHORT = 3,
    DATA_ITEM_BOOL = 4,
    DATA_ITEM_COLOR = 5,
    DATA_ITEM_ENUM = 6,
    DATA_ITEM_TRIGGER = 7
};

// maxValue and minValue are the editor's range only; they are never checked against value.
struct DataItemInt {
    int value;
    int maxValue;
    int minValue;
    bool liveUpdate;
};

struct DataItemFloat {
    float value;
    float maxValue;
    float minValue;
    bool liveUpdate;
};

struct DataItemShort {
    short value;
    short maxValue;
    short minValue;
    bool liveUpdate;
};

struct DataItemEnum {
    std::vector<std::string> items;
    int value;
    DataItemEnumWidgetType widgetType;
};

// The process-wide registry of typed, named run-time parameters and of the addresses of the main
// objects ("Main.Pointer", "View Port.Pointer", "Data", "<view>.Pointer"). Observers are told of
// every set, synchronously and in ascending address order; nothing is ever removed.
class DataManager {
public:
    static DataManager* sharedManager();

    bool createInt(std::string name, const int& value, const int& maxValue, const int& minValue,
                   DataUser* user, const bool& liveUpdate);
    bool createFloat(std::string name, const float& value, const float& maxValue, const float& minValue,
                     DataUser* user, const bool& liveUpdate);
    bool createShort(std::string name, const short& value, const short& maxValue, const short& minValue,
                     DataUser* user, const bool& liveUpdate);
    bool createBool(std::string name, const bool& value, DataUser* user);
    bool createColor(std::string name, const vec4f& value, DataUser* user);
    bool createEnum(std::string name, const std::vector<std::string>& items, const int& value,
                    const DataItemEnumWidgetType& widgetType, DataUser* user);
    bool createPointer(std::string name, const int64_t& address, DataUser* user);
    bool createTrigger(std::string name, DataUser* user);
    bool registerItem(const std::string& name, DataUser* user);

    int getIntValue(const std::string& name, bool& ok);
    float getFloatValue(const std::string& name, bool& ok);
    short getShortValue(const std::string& name, bool& ok);
    bool getBoolValue(const std::string& name, bool& ok);
    vec4f getColorValue(const std::string& name, bool& ok);
    int getEnumValue(const std::string& name, bool& ok);
    int64_t getPointerValue(const std::string& name, bool& ok);

    bool setIntValue(const std::string& name, const int& value);
    bool setFloatValue(const std::string& name, const float& value);
    bool setShortValue(const std::string& name, const short& value);
    bool setBoolValue(const std::string& name, const bool& value);
    bool setColorValue(const std::string& name, const vec4f& value);
    bool setPointerValue(const std::string& name, const int64_t& value);
    bool setEnumValue(const std::string& name, const int& index);

    bool trigger(const std::string& name);
    bool notifyChange(const std::string& name);

    // Grows with every item created, set or triggered; whoever keeps something derived from the
    // registry's values can tell by it that one of them may have changed.
    uint64_t getChangeCount() const { return changeCount; }

    // Builds a side panel with one editor row per registered name (the panels' own source file).
    QWidget* createInterface(std::string title, std::vector<std::string> names, QWidget* parent);

    // Read-only access for the panel builder, which needs the whole record of an item.
    const std::map<std::string, DataItemInt>& getIntItems() const { return intItems; }
    const std::map<std::string, DataItemFloat>& getFloatItems() const { return floatItems; }
    const std::map<std::string, DataItemShort>& getShortItems() const { return shortItems; }
    const std::map<std::string, bool>& getBoolItems() const { return boolItems; }
    const std::map<std::string, vec4f>& getColorItems() const { return colorItems; }
    const std::map<std::string, DataItemEnum>& getEnumItems() const { return enumItems; }
    bool hasObservers(const std::string& name) const { return itemUsers.count(name) > 0; }

private:
    DataManager() = default;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    void addUser(const std::string& name, DataUser* user);
    template <typename Map, typename Value>
    bool storeCreated(Map& items, const std::string& name, const Value& record, DataUser* user);
    template <typename Map>
    auto lookup(const Map& items, const std::string& name, bool& ok) -> typename Map::mapped_type;
    template <typename Map, typename Value, typename Fallback>
    bool storeSet(Map& items, const std::string& name, const Value& value, Fallback fallback);

    std::map<std::string, DataItemInt> intItems;
    std::map<std::string, DataItemFloat> floatItems;
    std::map<std::string, DataItemShort> shortItems;
    std::map<std::string, bool> boolItems;
    std::map<std::string, vec4f> colorItems;
    std::map<std::string, int64_t> pointerItems;
    std::map<std::string, DataItemEnum> enumItems;
    std::map<std::string, std::set<DataUser*>> itemUsers;
    uint64_t changeCount = 0;
};

// Keeps a looked-up value, as in storeIfFound(size, registry->getFloatValue(name, ok), ok): only a
// found item's value is stored, for a failed lookup has printed its error and gives zero. Returns
// whether it stored.
template <typename T>
bool storeIfFound(T& target, const T& value, const bool& found) {
    if (found)
        target = value;
    return found;
}

#endif
