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

    // Registers T under the name the game gives it. The name must be the class's own (the
    // one its objects show in dumps), so that renaming a class fails at start-up instead of
    // silently breaking the board files that name it.
    template <class T>
    void add(std::string_view name) {
        add(std::string(name), &T::typeInfo(), [] { return std::make_unique<T>(); });
    }
    // A name registered twice, or a name that is not its type's own, is kept as a problem;
    // the game does not start while there is one.
    void add(std::string name, const TypeInfo* info, Factory factory);
    // Another name for a type (a renamed type that old files still use).
    void alias(std::string alias, std::string_view name);

    bool known(std::string_view name) const;
    const TypeInfo* info(std::string_view name) const;
    std::unique_ptr<Object> make(std::string_view name) const;
    std::vector<std::string> names() const;
    // The registration faults, in the order they were made; empty when the list is sound.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct Entry {
        const TypeInfo* info;
        Factory factory;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> problems_;
};

}  // namespace vorlen::platform
