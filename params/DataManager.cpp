/*
 * Keeps one process-wide registry of named parameters, one map per value kind, plus a shared map
 * from name to observer set. Creation stores a record and adds its observer; setters replace only
 * the value part of a stored record through the valueOf helpers and then call notifyChange, which
 * calls every observer of that name at once. Reads return copies and report through ok whether the
 * name was found. Every creation, and each attempt at a set, a fallback creation or a trigger,
 * increases changeCount.
 */
#include "DataManager.h"

#include "Diagnostics.h"

namespace {

// The part of a stored record that a setter replaces: the value only, never range or flags.
int& valueOf(DataItemInt& item) {
    return item.value;
}
float& valueOf(DataItemFloat& item) {
    return item.value;
}
short& valueOf(DataItemShort& item) {
    return item.value;
}
bool& valueOf(bool& item) {
    return item;
}
vec4f& valueOf(vec4f& item) {
    return item;
}
int64_t& valueOf(int64_t& item) {
    return item;
}

}  // namespace

// A function-local static is built on the first call and lives to program exit, so every call
// returns the same address.
DataManager* DataManager::sharedManager() {
    static DataManager shared_manager;
    return &shared_manager;
}

void DataManager::addUser(const std::string& name, DataUser* user) {
    // A null user adds no observer entry at all, so such a name stays unknown to registerItem and
    // notifyChange; the set keeps a user from being registered twice.
    if (user)
        itemUsers[name].insert(user);
}

// A repeated creation is reported, yet stores the new record and adds the observer all the same.
template <typename Map, typename Value>
bool DataManager::storeCreated(Map& items, const std::string& name, const Value& record, DataUser* user) {
    bool created = true;
    // Counted even for a repeated name, since the record is replaced below all the same.
    ++changeCount;
    if (items.count(name)) {
        printMessage("Err: DataManager: Fail to create item. %s\n", name.c_str());
        created = false;
    }
    // The new record replaces the whole earlier one, range and liveUpdate included.
    items[name] = record;
    addUser(name, user);
    return created;
}

bool DataManager::createInt(std::string name, const int& value, const int& maxValue, const int& minValue,
                            DataUser* user, const bool& liveUpdate) {
    // The parameters come as maximum then minimum, matching the field order of the record.
    return storeCreated(intItems, name, DataItemInt{value, maxValue, minValue, liveUpdate}, user);
}

bool DataManager::createFloat(std::string name, const float& value, const float& maxValue,
                              const float& minValue, DataUser* user, const bool& liveUpdate) {
    return storeCreated(floatItems, name, DataItemFloat{value, maxValue, minValue, liveUpdate}, user);
}

bool DataManager::createShort(std::string name, const short& value, const short& maxValue,
                              const short& minValue, DataUser* user, const bool& liveUpdate) {
    return storeCreated(shortItems, name, DataItemShort{value, maxValue, minValue, liveUpdate}, user);
}

bool DataManager::createBool(std::string name, const bool& value, DataUser* user) {
    return storeCreated(boolItems, name, value, user);
}

bool DataManager::createColor(std::string name, const vec4f& value, DataUser* user) {
    return storeCreated(colorItems, name, value, user);
}

bool DataManager::createEnum(std::string name, const std::vector<std::string>& items, const int& value,
                             const DataItemEnumWidgetType& widgetType, DataUser* user) {
    // Any style outside 0..1 becomes the nearer one: 5 becomes the combo box, -3 the radio
    // buttons.
    DataItemEnumWidgetType style = DataItemEnumWidgetType(clamp(int(widgetType), 0, 1));
    return storeCreated(enumItems, name, DataItemEnum{items, value, style}, user);
}

bool DataManager::createPointer(std::string name, const int64_t& address, DataUser* user) {
    return storeCreated(pointerItems, name, address, user);
}

// A trigger has no value: it exists only as an observer entry.
bool DataManager::createTrigger(std::string name, DataUser* user) {
    bool created = true;
    // The duplicate test looks at the observer map, so a name that already has observers, of
    // whatever kind, counts as taken; unlike other creations, this one does not change
    // changeCount.
    if (itemUsers.count(name)) {
        printMessage("Err: DataManager: Fail to create item. %s\n", name.c_str());
        created = false;
    }
    addUser(name, user);
    return created;
}

bool DataManager::registerItem(const std::string& name, DataUser* user) {
    auto entry = itemUsers.find(name);
    // Only names that already have an observer entry can be registered to; a null user is accepted
    // and adds nothing.
    if (entry == itemUsers.end()) {
        printMessage("Err: DataManager: Fail to register item.\n");
        return false;
    }
    if (user)
        entry->second.insert(user);
    return true;
}

template <typename Map>
auto DataManager::lookup(const Map& items, const std::string& name, bool& ok) -> typename Map::mapped_type {
    auto found = items.find(name);
    if (found == items.end()) {
        ok = false;
        printMessage("Err: Fail to get value:%s.\n", name.c_str());
        // A missing name gives a value-initialized record: zero numbers, false, an empty item
        // list; e.g. getEnumValue on an unknown name returns 0.
        return typename Map::mapped_type{};
    }
    ok = true;
    // The record is returned by value, so callers never hold a reference into the maps.
    return found->second;
}

int DataManager::getIntValue(const std::string& name, bool& ok) {
    return lookup(intItems, name, ok).value;
}
float DataManager::getFloatValue(const std::string& name, bool& ok) {
    return lookup(floatItems, name, ok).value;
}
short DataManager::getShortValue(const std::string& name, bool& ok) {
    return lookup(shortItems, name, ok).value;
}
bool DataManager::getBoolValue(const std::string& name, bool& ok) {
    return lookup(boolItems, name, ok);
}
vec4f DataManager::getColorValue(const std::string& name, bool& ok) {
    return lookup(colorItems, name, ok);
}
int DataManager::getEnumValue(const std::string& name, bool& ok) {
    return lookup(enumItems, name, ok).value;
}
int64_t DataManager::getPointerValue(const std::string& name, bool& ok) {
    return lookup(pointerItems, name, ok);
}

// Setting an unknown name creates it (without observers) and reports the set as failed.
template <typename Map, typename Value, typename Fallback>
bool DataManager::storeSet(Map& items, const std::string& name, const Value& value, Fallback fallback) {
    auto found = items.find(name);
    if (found == items.end()) {
        ++changeCount;
        // The fallback inserts a record with the new value, range maximum 1 and minimum 0 and
        // liveUpdate off; a later set of the same name then succeeds.
        fallback();
        printMessage("Err: Fail to set value:%s.\n", name.c_str());
        return false;
    }
    // Only the value changes; range, liveUpdate and observers stay as they were created.
    valueOf(found->second) = value;
    // notifyChange's result is not passed on: true means the value was stored, even if no observer
    // entry exists.
    notifyChange(name);
    return true;
}

bool DataManager::setIntValue(const std::string& name, const int& value) {
    return storeSet(intItems, name, value, [&] { intItems[name] = DataItemInt{value, 1, 0, false}; });
}

bool DataManager::setFloatValue(const std::string& name, const float& value) {
    return storeSet(floatItems, name, value, [&] { floatItems[name] = DataItemFloat{value, 1, 0, false}; });
}

bool DataManager::setShortValue(const std::string& name, const short& value) {
    return storeSet(shortItems, name, value, [&] { shortItems[name] = DataItemShort{value, 1, 0, false}; });
}

bool DataManager::setBoolValue(const std::string& name, const bool& value) {
    return storeSet(boolItems, name, value, [&] { boolItems[name] = value; });
}

bool DataManager::setColorValue(const std::string& name, const vec4f& value) {
    return storeSet(colorItems, name, value, [&] { colorItems[name] = value; });
}

bool DataManager::setPointerValue(const std::string& name, const int64_t& value) {
    return storeSet(pointerItems, name, value, [&] { pointerItems[name] = value; });
}

bool DataManager::setEnumValue(const std::string& name, const int& index) {
    auto found = enumItems.find(name);
    if (found == enumItems.end()) {
        printMessage("Err: Fail to find enum item:%s.\n", name.c_str());
        return false;
    }
    // Items {"a", "b", "c"} accept 0 to 2; 3 is rejected and the stored choice stays as it is,
    // with changeCount unchanged.
    if (index < 0 || index >= int(found->second.items.size())) {
        printMessage("Err: Fail to set value:%s.\n", name.c_str());
        return false;
    }
    found->second.value = index;
    notifyChange(name);
    return true;
}

bool DataManager::trigger(const std::string& name) {
    // A trigger stores nothing; it only calls the observers, and fails for a name without an
    // observer entry.
    return notifyChange(name);
}

// Observers may set other items from inside their callback. Nothing is ever removed from the
// registry, but an observer may be added to this very name meanwhile, so iterate over a copy.
bool DataManager::notifyChange(const std::string& name) {
    // Counted before the observers run: they repaint from inside their callbacks.
    ++changeCount;
    auto entry = itemUsers.find(name);
    // changeCount has already grown when the name turns out to be unknown.
    if (entry == itemUsers.end()) {
        printMessage("Err: DataManager: Fail to notify change of item: %s.\n", name.c_str());
        return false;
    }
    // A std::set of pointers orders observers by ascending address, which is the order they are
    // called in.
    const std::set<DataUser*> users = entry->second;
    for (DataUser* user : users)
        user->onDataItemChanged(name);
    return true;
}
