#ifndef MOXVIEW_DATA_USER_H
#define MOXVIEW_DATA_USER_H

#include <string>

// Observer of registry items: told synchronously, with the item's full name, each time one of its
// items is set. The registry never owns its observers.
class DataUser {
public:
    virtual void onDataItemChanged(const std::string& name) = 0;
};

#endif
