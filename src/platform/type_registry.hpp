#pragma once
// Maps the game names used in scene definitions and board files to object types.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object.hpp"

namespace vorlen::platform {

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Object>()>;

    template <class T>
    void add() {
        add(T::typeInfo().name, &T::typeInfo(), [] { return std::make_unique<T>(); });
    }
    void add(std::string name, const TypeInfo* info, Factory factory);
    // Another name for a type (a renamed type that old files still use).
    void alias(std::string alias, std::string_view name);

    bool known(std::string_view name) const;
    const TypeInfo* info(std::string_view name) const;
    std::unique_ptr<Object> make(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    struct Entry {
        const TypeInfo* info;
        Factory factory;
    };
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace vorlen::platform
