/*
 * Keeps a table from names to type information and factories, filled by add() and alias() and read
 * by the lookups. A refused registration leaves the table as it was and appends a message to
 * problems_.
 */
#include "platform/type_registry.hpp"

#include <algorithm>

namespace vorlen::platform {

void TypeRegistry::add(std::string name, const TypeInfo* info, Factory factory) {
    // A null info skips this check, as there is no class name to compare.
    if (info != nullptr && name != info->name) {
        problems_.push_back("the object type registered as " + name + " is the class " +
                            info->name);
        return;
    }
    if (entries_.count(name) != 0) {
        problems_.push_back("the object type " + name + " is registered twice");
        return;
    }
    entries_[std::move(name)] = Entry{info, std::move(factory)};
}

void TypeRegistry::alias(std::string alias, std::string_view name) {
    // The type must be registered before its alias; an unknown name adds nothing. The entry is
    // copied, so a later add() under the alias counts as a duplicate.
    auto it = entries_.find(std::string(name));
    if (it != entries_.end()) entries_[std::move(alias)] = it->second;
}

bool TypeRegistry::known(std::string_view name) const {
    return entries_.count(std::string(name)) != 0;
}

const TypeInfo* TypeRegistry::info(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : it->second.info;
}

std::unique_ptr<Object> TypeRegistry::make(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : it->second.factory();
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace vorlen::platform
