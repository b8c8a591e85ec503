/*
 * Walks one table of settings to register each row as a registry item of its kind. It also routes
 * a registry change back into the row's member or chooser, then runs the row's action. An
 * enumeration with no choices of its own is registered only through registerChoices. Lookups by
 * suffix scan the table and take the first match.
 */
#include "ViewSettings.h"

#include <algorithm>

ViewSettings::ViewSettings(const std::string& viewName, DataUser* user, std::vector<Setting> table)
    : viewName(viewName), user(user), table(std::move(table)) {}

void ViewSettings::registerItems() const {
    for (const Setting& setting : table) {
        const Enum* choice = std::get_if<Enum>(&setting.kind);
        // Rows of every other kind are registered with no choices.
        if (choice == nullptr || !choice->choices.empty())
            registerItem(setting, choice ? choice->choices : std::vector<std::string>());
    }
}

void ViewSettings::registerChoices(const std::string& suffix, const std::vector<std::string>& choices) const {
    // An unknown suffix registers nothing.
    if (const Setting* setting = find(suffix))
        registerItem(*setting, choices);
}

void ViewSettings::registerItem(const Setting& setting, const std::vector<std::string>& choices) const {
    DataManager* registry = DataManager::sharedManager();
    const std::string name = fullName(setting.suffix);
    if (const Float* item = std::get_if<Float>(&setting.kind)) {
        // The member's current value is the item's default.
        registry->createFloat(name, *item->member, item->maxValue, item->minValue, user, true);
    } else if (const Bool* item = std::get_if<Bool>(&setting.kind)) {
        registry->createBool(name, *item->member, user);
    } else if (const Color* item = std::get_if<Color>(&setting.kind)) {
        registry->createColor(name, *item->member, user);
    } else if (const Enum* item = std::get_if<Enum>(&setting.kind)) {
        // A checked enumeration has no member, so its default comes from defaultIndex.
        const int index = item->member ? *item->member : item->defaultIndex;
        registry->createEnum(name, choices, index, item->style, user);
    } else {
        // Trigger is the only kind left.
        registry->createTrigger(name, user);
    }
}

bool ViewSettings::apply(const std::string& name) const {
    // The name must begin with the view's name; for a view "Sub", "Sub.Zoom" leaves the suffix
    // ".Zoom".
    if (name.compare(0, viewName.size(), viewName) != 0)
        return false;
    const Setting* setting = find(name.substr(viewName.size()));
    if (setting == nullptr)
        return false;
    DataManager* registry = DataManager::sharedManager();
    bool ok = true;
    if (const Float* item = std::get_if<Float>(&setting->kind)) {
        storeIfFound(*item->member, registry->getFloatValue(name, ok), ok);
    } else if (const Bool* item = std::get_if<Bool>(&setting->kind)) {
        storeIfFound(*item->member, registry->getBoolValue(name, ok), ok);
    } else if (const Color* item = std::get_if<Color>(&setting->kind)) {
        storeIfFound(*item->member, registry->getColorValue(name, ok), ok);
    } else if (const Enum* item = std::get_if<Enum>(&setting->kind)) {
        const int index = registry->getEnumValue(name, ok);
        if (!ok)
            return false;
        // The chooser wins over member; with neither, the index is dropped but the action still
        // runs.
        if (item->choose)
            item->choose(index);
        else if (item->member)
            *item->member = index;
    }
    // A trigger row leaves ok true, so it only runs its action.
    if (!ok)
        return false;
    if (setting->onChange)
        setting->onChange();
    return true;
}

std::vector<std::string> ViewSettings::panelNames() const {
    std::vector<const Setting*> rows;
    for (const Setting& setting : table)
        if (setting.panelRow > 0)
            rows.push_back(&setting);
    // The stable sort keeps table order among rows with the same panelRow.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Setting* a, const Setting* b) { return a->panelRow < b->panelRow; });
    std::vector<std::string> names;
    for (const Setting* setting : rows)
        names.push_back(fullName(setting->suffix));
    return names;
}

const ViewSettings::Setting* ViewSettings::find(const std::string& suffix) const {
    for (const Setting& setting : table)
        if (setting.suffix == suffix)
            return &setting;
    return nullptr;
}
